// The board scene as built: the valid colours tell apart, the portrait layout (all 15 rows on a 9:16
// screen, the banner strip free, touch targets 44 dp apart with bounds that do not overlap), and the labels
// with their label components, fitting in every language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "localization/localization.h"
#include "localization/text_getter.h"
#include "localization/text_version_getter.h"
#include "tests/board/board_world.h"

namespace {

using game::test::BoardWorld;

// [SECTION] CIEDE2000

struct Lab {
  double l, a, b;
};

Lab ToLab(engine::Color c) {
  const auto linear = [](float v) { return static_cast<double>(engine::GammaToLinear(v)); };
  const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  const auto f = [](double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
  };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Degrees(double radians) {
  return radians * 180.0 / std::numbers::pi;
}
double Radians(double degrees) {
  return degrees * std::numbers::pi / 180.0;
}

double DeltaE2000(Lab p, Lab q) {
  const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b), cMean = 0.5 * (c1 + c2);
  const double g = 0.5 * (1 - std::sqrt(std::pow(cMean, 7) / (std::pow(cMean, 7) + std::pow(25.0, 7))));
  const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
  const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
  const auto hue = [](double b, double a) {
    const double h = Degrees(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
  };
  const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
  double dh = 0;
  if (c1p * c2p != 0) {
    dh = h2 - h1;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double dL = q.l - p.l, dC = c2p - c1p;
  const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(Radians(dh / 2));
  const double lMean = 0.5 * (p.l + q.l), cpMean = 0.5 * (c1p + c2p);
  double hMean = h1 + h2;
  if (c1p * c2p != 0) {
    hMean = std::abs(h1 - h2) > 180 ? (h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2) : (h1 + h2) / 2;
  }
  const double t = 1 - 0.17 * std::cos(Radians(hMean - 30)) + 0.24 * std::cos(Radians(2 * hMean)) +
                   0.32 * std::cos(Radians(3 * hMean + 6)) - 0.20 * std::cos(Radians(4 * hMean - 63));
  const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
  const double rc = 2 * std::sqrt(std::pow(cpMean, 7) / (std::pow(cpMean, 7) + std::pow(25.0, 7)));
  const double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
  const double sc = 1 + 0.045 * cpMean, sh = 1 + 0.015 * cpMean * t;
  const double rt = -std::sin(Radians(2 * dTheta)) * rc;
  return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

TEST(BoardColoursTest, DeltaE2000MatchesThePublishedPairs) {
  // From the CIEDE2000 test data of Sharma, Wu and Dalal (2005).
  EXPECT_NEAR(DeltaE2000({50, 2.6772, -79.7751}, {50, 0, -82.7485}), 2.0425, 1e-4);
  EXPECT_NEAR(DeltaE2000({50, 2.5, 0}, {56, -27, -3}), 31.9030, 1e-4);
  EXPECT_NEAR(DeltaE2000({60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}), 1.2644, 1e-4);
}

TEST(BoardColoursTest, EveryPairOfValidColoursIsEasyToTellApart) {
  BoardWorld world;
  world.Open();
  const std::vector<engine::Color>& colours = world.Code().ValidColors;
  ASSERT_EQ(colours.size(), 8u);
  double nearest = 1e9;
  for (std::size_t i = 0; i < colours.size(); ++i)
    for (std::size_t j = i + 1; j < colours.size(); ++j) {
      const double distance = DeltaE2000(ToLab(colours[i]), ToLab(colours[j]));
      EXPECT_GE(distance, 25.0) << "colours " << i << " and " << j;
      nearest = std::min(nearest, distance);
    }
  std::cout << "nearest pair of valid colours: CIEDE2000 " << nearest << "\n";
}

// [SECTION] layout
//
// 9:16 phones at three densities, and a taller 9:19.5 one, where the camera widens its view to keep the width.

struct ScreenCase {
  int width, height;
  float dpi;
};

class BoardLayoutOnPhonesTest : public testing::TestWithParam<ScreenCase> {};

// The screen rectangle (x0, y0, x1, y1 in pixels) that an object's mesh covers.
engine::Vec4 Projected(BoardWorld& world, const engine::MeshRenderer& renderer) {
  const engine::MeshBounds bounds = renderer.WorldBounds();
  engine::Vec4 rect{1e9f, 1e9f, -1e9f, -1e9f};
  for (int corner = 0; corner < 8; ++corner) {
    const engine::Vec3 p{corner & 1 ? bounds.max.x : bounds.min.x, corner & 2 ? bounds.max.y : bounds.min.y,
                         corner & 4 ? bounds.max.z : bounds.min.z};
    const engine::Vec2 s = world.ScreenOf(p);
    rect = {std::min(rect.x, s.x), std::min(rect.y, s.y), std::max(rect.z, s.x), std::max(rect.w, s.y)};
  }
  return rect;
}

TEST_P(BoardLayoutOnPhonesTest, FifteenRowsShowBelowTheBannerAndTargetsStand44DpApart) {
  const ScreenCase& c = GetParam();
  BoardWorld world;
  engine::Screen::SetSize(c.width, c.height);
  engine::Screen::SetDpi(c.dpi);
  world.Open({5, 8, 15});
  world.SetCode({7, 7, 7, 7, 7});
  world.Reveal();
  for (int row = 0; row < 14; ++row) world.Play({row % 7, (row + 1) % 7, 0, 1, 2});
  world.Step(5);
  const float dp = c.dpi / 160.0f;
  const float bannerBottom = static_cast<float>(c.height) - 50.0f * dp;

  // Nothing of the board reaches into the banner strip, and everything lies on the screen.
  float coverBottom = 1e9f;
  for (engine::MeshRenderer* renderer : world.Runtime().FindObjectsOfType<engine::MeshRenderer>()) {
    const engine::Vec4 rect = Projected(world, *renderer);
    EXPECT_LE(rect.w, bannerBottom) << renderer->Owner().Name();
    EXPECT_GE(rect.x, 0.0f) << renderer->Owner().Name();
    EXPECT_LE(rect.z, static_cast<float>(c.width)) << renderer->Owner().Name();
    EXPECT_GE(rect.y, 0.0f) << renderer->Owner().Name();
    if (renderer->Owner().Name() == "Lid") coverBottom = rect.y;
  }
  // All 15 rows stand below the closed cover: the last one's pins as well.
  world.Play({1, 2, 3, 4, 5});
  ASSERT_EQ(world.TurnRowCount(), 15);
  engine::SceneObject* top = world.TurnRow(14)->GetChild(0);
  for (int i = 0; i < top->ChildCount(); ++i)
    EXPECT_LT(Projected(world, *top->GetChild(i)->GetComponent<engine::MeshRenderer>()).w, coverBottom);

  // Palette pins and guess slots: 44 dp apart centre to centre, with collider bounds that do not touch.
  world.Runtime().LoadScene(kBoardSceneIndex);
  world.Step(3);
  std::vector<engine::Vec2> centres;
  std::vector<engine::Bounds> bounds;
  engine::SceneObject& area = *world.Field().ControlArea;
  for (int i = 0; i < area.ChildCount(); ++i) {
    engine::SceneObject& target = *area.GetChild(i);
    centres.push_back(world.ScreenOf(target));
    if (auto* sphere = target.GetComponent<engine::SphereCollider>()) bounds.push_back(sphere->WorldBounds());
    if (auto* box = target.GetComponent<engine::BoxCollider>()) bounds.push_back(box->WorldBounds());
  }
  ASSERT_EQ(centres.size(), 13u);
  ASSERT_EQ(bounds.size(), 13u);
  float closest = 1e9f;
  for (std::size_t i = 0; i < centres.size(); ++i)
    for (std::size_t j = i + 1; j < centres.size(); ++j) {
      closest = std::min(closest, glm::distance(centres[i], centres[j]) / dp);
      EXPECT_FALSE(bounds[i].Intersects(bounds[j]))
          << area.GetChild(static_cast<int>(i))->Name() << " and " << area.GetChild(static_cast<int>(j))->Name();
    }
  EXPECT_GE(closest, 44.0f);
}

INSTANTIATE_TEST_SUITE_P(Phones, BoardLayoutOnPhonesTest,
                         testing::Values(ScreenCase{1080, 1920, 480.0f}, ScreenCase{720, 1280, 320.0f},
                                         ScreenCase{540, 960, 240.0f}, ScreenCase{1080, 2340, 480.0f}),
                         [](const testing::TestParamInfo<ScreenCase>& param) {
                           return std::to_string(param.param.width) + "x" + std::to_string(param.param.height);
                         });

// [SECTION] labels

int LabelComponents(const engine::SceneObject& object) {
  return (object.GetComponent<Tarvo::Localization::TextGetter>() ? 1 : 0) +
         (object.GetComponent<Tarvo::Localization::TextVersionGetter>() ? 1 : 0) +
         (object.GetComponent<localization>() ? 1 : 0);
}

TEST(BoardLabelsTest, EveryLabelCarriesOneLabelComponentAndFitsInEveryLanguage) {
  BoardWorld world;
  world.Open();
  world.SetCode({3, 0, 5, 5, 1});
  world.Reveal();
  world.Play({3, 0, 5, 5, 1});
  world.Step(130);  // the message and the buttons show
  UIController& ui = world.Overlay();
  const engine::SceneObject* message = ui.MessageArea->GetChild(0);

  std::vector<engine::ui::TextLabel*> labels;
  for (auto* label : world.Runtime().FindObjectsOfType<engine::ui::TextLabel>(true)) labels.push_back(label);
  ASSERT_EQ(labels.size(), 4u);  // the message and the three end buttons
  for (engine::ui::TextLabel* label : labels) {
    // The message is the overlay's to fill (SetWinText, SetLooseText); every other label has its component.
    EXPECT_EQ(LabelComponents(label->Owner()), &label->Owner() == message ? 0 : 1) << label->Owner().Name();
  }
  for (int language = 0; language < Tarvo::Localization::kLanguageCount; ++language) {
    Tarvo::Localization::TextManager::SetSelectedLanguage(static_cast<Tarvo::Localization::Languages>(language));
    for (int result = 0; result < 2; ++result) {
      if (result == 0) ui.SetWinText(15);
      if (result == 1) ui.SetLooseText();
      world.Step();
      for (engine::ui::TextLabel* label : labels) {
        EXPECT_NE(label->Text(), "Undefined") << label->Owner().Name() << " in language " << language;
        EXPECT_TRUE(label->TextFits()) << label->Owner().Name() << " in language " << language << ": " << label->Text();
      }
    }
  }
}

}  // namespace
