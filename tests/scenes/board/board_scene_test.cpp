// The board scene as built: the valid colours tell apart for every vision, the portrait layout (all 15 rows on a 9:16
// screen, the banner strip free, touch targets 44 dp apart with bounds that do not overlap), and the labels
// with their label components, fitting in every language.
#include <gtest/gtest.h>

#include "engine/platform/ads/ad_layout.h"
#include "engine/render/screen.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text_label.h"
#include "engine/ui/world_rich_text_label.h"
#include "localization/localization.h"
#include "localization/text_getter.h"
#include "localization/text_version_getter.h"
#include "tests/board/board_world.h"
#include "tests/scenes/screen_shapes.h"
#include "tests/utility/colour_science.h"

namespace {

using game::test::BoardWorld;

// [SECTION] colours

using colour_science::DeltaE2000;
using colour_science::Vision;

TEST(BoardColoursTest, DeltaE2000AndTheSimulationsMatchThePublishedValues) {
  // From the CIEDE2000 test data of Sharma, Wu and Dalal (2005).
  EXPECT_NEAR(DeltaE2000(colour_science::Lab{50, 2.6772, -79.7751}, {50, 0, -82.7485}), 2.0425, 1e-4);
  EXPECT_NEAR(DeltaE2000(colour_science::Lab{50, 2.5, 0}, {56, -27, -3}), 31.9030, 1e-4);
  EXPECT_NEAR(DeltaE2000(colour_science::Lab{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}), 1.2644, 1e-4);
  // A dichromat sees white as white and tells pure red from pure green only by lightness.
  for (Vision vision : colour_science::kVisions) {
    const engine::Color white = colour_science::Simulate(engine::Color::White(), vision);
    EXPECT_NEAR(white.r, 1.0f, 0.01f) << colour_science::ToString(vision);
    EXPECT_NEAR(white.b, 1.0f, 0.01f) << colour_science::ToString(vision);
  }
  const engine::Color redAsProtan = colour_science::Simulate({1, 0, 0}, Vision::Protan);
  EXPECT_NEAR(redAsProtan.r, redAsProtan.g, 0.15f);
  EXPECT_LT(redAsProtan.b, 0.1f);
  // Tritan vision keeps red and loses blue's hue towards cyan.
  EXPECT_GT(colour_science::Simulate({1, 0, 0}, Vision::Tritan).r, 0.95f);
}

// Every pair of the eight pin colours stays apart for every vision: 25 for normal vision, 10 under simulated
// protanopia, deuteranopia and tritanopia (lightness carries what the hues lose).
TEST(BoardColoursTest, EveryPairOfValidColoursIsEasyToTellApartForEveryVision) {
  BoardWorld world;
  world.Open();
  const std::vector<engine::Color>& colours = world.Code().ValidColors;
  ASSERT_EQ(colours.size(), 8u);
  for (Vision vision : colour_science::kVisions) {
    const double floor = vision == Vision::Normal ? 25.0 : 10.0;
    for (std::size_t i = 0; i < colours.size(); ++i)
      for (std::size_t j = i + 1; j < colours.size(); ++j) {
        const double distance =
            DeltaE2000(colour_science::Simulate(colours[i], vision), colour_science::Simulate(colours[j], vision));
        EXPECT_GE(distance, floor) << colour_science::ToString(vision) << ": colours " << i << " and " << j;
      }
    const colour_science::NearestPair nearest = colour_science::Nearest(colours, vision);
    std::cout << colour_science::ToString(vision) << ": nearest pair of valid colours " << nearest.first << "-"
              << nearest.second << ", CIEDE2000 " << nearest.distance << "\n";
  }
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

// Every drawn mesh of the board lies on the screen below the banner's strip; what they cover together.
engine::Vec4 ExpectOnScreenBelow(BoardWorld& world, float bannerBottom, float width) {
  engine::Vec4 covered{1e9f, 1e9f, -1e9f, -1e9f};
  for (engine::MeshRenderer* renderer : world.Runtime().FindObjectsOfType<engine::MeshRenderer>()) {
    if (!renderer->mesh) continue;  // a pin's symbol while symbols are off
    const engine::Vec4 rect = Projected(world, *renderer);
    EXPECT_LE(rect.w, bannerBottom) << renderer->Owner().Name();
    EXPECT_GE(rect.x, 0.0f) << renderer->Owner().Name();
    EXPECT_LE(rect.z, width) << renderer->Owner().Name();
    EXPECT_GE(rect.y, 0.0f) << renderer->Owner().Name();
    covered = {std::min(covered.x, rect.x), std::min(covered.y, rect.y), std::max(covered.z, rect.z),
               std::max(covered.w, rect.w)};
  }
  return covered;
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
  const float dp = engine::Screen::PixelsPerDp();  // the UI's scale: 360 dp across these phones
  EXPECT_FLOAT_EQ(dp, static_cast<float>(c.width) / 360.0f);
  const float bannerBottom = engine::ads::AdLayout::Banner(engine::ads::Alignment::TopCenter).y;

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
  // Each target's collider, as it lies on the screen, stands 44 dp or more both ways; the finish key too.
  const auto sizeOf = [&](const engine::Bounds& box) {
    // The corners at the box's middle depth: where the touch ray meets it on average.
    const engine::Vec3 low = box.Min(), high = box.Max();
    const engine::Vec2 a = world.ScreenOf({low.x, low.y, box.center.z}), b = world.ScreenOf({high.x, high.y, box.center.z});
    return engine::Vec2(std::abs(b.x - a.x), std::abs(b.y - a.y)) / dp;
  };
  for (std::size_t i = 0; i < bounds.size(); ++i) {
    const engine::Vec2 size = sizeOf(bounds[i]);
    EXPECT_GE(std::min(size.x, size.y), 44.0f) << area.GetChild(static_cast<int>(i))->Name() << " " << size.x << " x "
                                               << size.y << " dp at " << c.width << "x" << c.height;
  }
  engine::SceneObject* key = world.Runtime().FindObject("Finish Key");
  ASSERT_NE(key, nullptr);
  const engine::Vec2 keySize = sizeOf(key->GetComponent<engine::BoxCollider>()->WorldBounds());
  EXPECT_GE(std::min(keySize.x, keySize.y), 44.0f) << "Finish Key";
}

INSTANTIATE_TEST_SUITE_P(Phones, BoardLayoutOnPhonesTest,
                         testing::Values(ScreenCase{1080, 1920, 480.0f}, ScreenCase{720, 1280, 320.0f},
                                         ScreenCase{540, 960, 240.0f}, ScreenCase{1080, 2340, 480.0f}),
                         [](const testing::TestParamInfo<ScreenCase>& param) {
                           return std::to_string(param.param.width) + "x" + std::to_string(param.param.height);
                         });

// Boards the menu can set up, on portrait phones and on a landscape window: the board is laid out for it and
// framed by the camera, so all of it shows, nothing reaches into the banner's strip, and on the phones the
// end-of-game card leaves row 0 free and covers the guess row.
TEST(BoardLayoutForWhatIsPlayedTest, EveryBoardShowsWholeBelowTheBannerWithRow0AboveTheEndCard) {
  const std::vector<game::test::BoardSettingsRow> boards = {{1, 2, 4}, {1, 8, 15}, {2, 3, 9},  {3, 4, 6},
                                                            {4, 8, 4}, {5, 2, 4},  {5, 8, 12}, {5, 8, 15}};
  const std::vector<ScreenCase> screens = {{1080, 1920, 480.0f}, {1080, 2340, 480.0f}, {1280, 720, 160.0f}};
  for (const ScreenCase& screen : screens)
    for (const game::test::BoardSettingsRow& board : boards) {
      SCOPED_TRACE(std::to_string(board.codeLength) + "x" + std::to_string(board.numColors) + "x" +
                   std::to_string(board.numTrials) + " at " + std::to_string(screen.width) + "x" +
                   std::to_string(screen.height));
      BoardWorld world;
      engine::Screen::SetSize(screen.width, screen.height);
      engine::Screen::SetDpi(screen.dpi);
      world.Open(board);
      world.SetCode(std::vector<std::int32_t>(static_cast<std::size_t>(board.codeLength), board.numColors - 1));
      world.Reveal();
      world.Play(std::vector<int>(static_cast<std::size_t>(board.codeLength), 0));  // a row in play, not the code
      world.Step(30);
      ASSERT_EQ(world.TurnRowCount(), 1);
      const float bannerBottom = engine::ads::AdLayout::Banner(engine::ads::Alignment::TopCenter).y;
      const auto width = static_cast<float>(screen.width), height = static_cast<float>(screen.height);
      const engine::Vec4 covered = ExpectOnScreenBelow(world, bannerBottom, width);
      const float left = covered.x, bottom = covered.y, right = covered.z, top = covered.w;
      // The board fills the screen's width or its height but for its margins (at most 3 % a side).
      EXPECT_TRUE(right - left >= 0.94f * width || top - bottom >= 0.80f * height)
          << "the board covers " << left << "-" << right << " x " << bottom << "-" << top;
      // A landscape window gives the card a third of its height: there it covers row 0 of every board, as it did
      // before the board was laid out for what is played.
      if (screen.width > screen.height) continue;
      world.Overlay().ShowMessageArea(true);
      world.Step();
      const float cardTop = world.Overlay().MessageArea->GetComponent<engine::ui::RectLayout>()->ScreenRect().YMax();
      engine::SceneObject& holes = *world.Field().trialRowFirst->GetChild(0);
      for (int i = 0; i < holes.ChildCount(); ++i)
        EXPECT_GT(Projected(world, *holes.GetChild(i)->GetComponent<engine::MeshRenderer>()).y, cardTop);
      // and it covers the guess row whole, however high the camera has put it, rather than cutting through it.
      engine::SceneObject& guess = *world.Field().guessRow;
      for (int i = 0; i < guess.ChildCount(); ++i)
        EXPECT_LT(Projected(world, *guess.GetChild(i)->GetComponent<engine::MeshRenderer>()).w, cardTop)
            << guess.GetChild(i)->Name();
    }
}

// The upright board on every screen shape (tests/scenes/screen_shapes.h), for the smallest board, two middle
// ones and the largest: all of it on the screen below the banner's strip, the palette pins, guess slots and the
// finish key inside the window with collider bounds that do not overlap, the end card's texts fitting and on
// the screen in all nine languages; and every target 44 dp or more both ways, but where the upright board
// framed to a landscape window's height cannot keep that (skipped, waiting for the sideways board).
class BoardLayoutOnEveryShapeTest : public testing::TestWithParam<shapes::test::ScreenShape> {
 protected:
  struct Target {
    std::string name;
    engine::Bounds bounds;
  };
  static std::vector<Target> Targets(BoardWorld& world) {
    std::vector<Target> targets;
    engine::SceneObject& area = *world.Field().ControlArea;
    for (int i = 0; i < area.ChildCount(); ++i) {
      engine::SceneObject& target = *area.GetChild(i);
      if (!target.ActiveInHierarchy()) continue;
      if (auto* sphere = target.GetComponent<engine::SphereCollider>()) targets.push_back({target.Name(), sphere->WorldBounds()});
      if (auto* box = target.GetComponent<engine::BoxCollider>()) targets.push_back({target.Name(), box->WorldBounds()});
    }
    engine::SceneObject* key = world.Runtime().FindObject("Finish Key");
    if (key) targets.push_back({"Finish Key", key->GetComponent<engine::BoxCollider>()->WorldBounds()});
    return targets;
  }
  // A collider's box on the screen, at its middle depth: where the touch ray meets it on average.
  static engine::Vec4 OnScreen(BoardWorld& world, const engine::Bounds& box) {
    const engine::Vec3 low = box.Min(), high = box.Max();
    const engine::Vec2 a = world.ScreenOf({low.x, low.y, box.center.z}), b = world.ScreenOf({high.x, high.y, box.center.z});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  }
  void Open(BoardWorld& world, const game::test::BoardSettingsRow& board) {
    const shapes::test::ScreenShape& shape = GetParam();
    engine::Screen::SetSize(shape.width, shape.height);
    engine::Screen::SetDpi(shape.dpi);
    world.Open(board);
    world.Step(3);
  }
  static std::string NameOf(const game::test::BoardSettingsRow& board) {
    return std::to_string(board.codeLength) + "x" + std::to_string(board.numColors) + "x" +
           std::to_string(board.numTrials);
  }
  static bool InHintButton(const engine::ui::TextLabel& label) {
    const engine::SceneObject* parent = label.Owner().Parent();
    return parent && parent->Name() == "Hint";
  }
  static constexpr game::test::BoardSettingsRow kBoards[] = {{1, 2, 4}, {3, 4, 6}, {5, 8, 12}, {5, 8, 15}};
};

TEST_P(BoardLayoutOnEveryShapeTest, TheBoardShowsWholeWithTargetsApartAndTheEndCardFitting) {
  const shapes::test::ScreenShape& shape = GetParam();
  const auto width = static_cast<float>(shape.width), height = static_cast<float>(shape.height);
  for (const game::test::BoardSettingsRow& board : kBoards) {
    SCOPED_TRACE(NameOf(board));
    BoardWorld world;
    Open(world, board);
    const float bannerBottom = engine::ads::AdLayout::Banner(engine::ads::Alignment::TopCenter).y;
    EXPECT_NEAR(height - bannerBottom, 50.0f * engine::Screen::PixelsPerDp(), 0.5f);  // the strip: 50 dp
    ExpectOnScreenBelow(world, bannerBottom, width);
    const std::vector<Target> targets = Targets(world);
    EXPECT_EQ(targets.size(), static_cast<std::size_t>(board.codeLength + board.numColors + 1));
    for (std::size_t i = 0; i < targets.size(); ++i) {
      const engine::Vec4 rect = OnScreen(world, targets[i].bounds);
      EXPECT_TRUE(rect.x >= 0.0f && rect.y >= 0.0f && rect.z <= width && rect.w <= bannerBottom) << targets[i].name;
      for (std::size_t j = i + 1; j < targets.size(); ++j)
        EXPECT_FALSE(targets[i].bounds.Intersects(targets[j].bounds)) << targets[i].name << " and " << targets[j].name;
    }
  }
  // The end card with its longest text, in every language: on the screen, over the control area, fitting.
  for (int language = 0; language < Tarvo::Localization::kLanguageCount; ++language) {
    SCOPED_TRACE("language " + std::to_string(language));
    BoardWorld world;
    world.Prefs().SetInt("SELECTED_LANGUAGE", language);
    Open(world, {5, 8, 15});
    for (int result = 0; result < 2; ++result) {
      world.Overlay().ShowMessageArea(true);
      world.Overlay().ShowEndButtons(true);
      if (result == 0) world.Overlay().SetWinText(15);
      if (result == 1) world.Overlay().SetLooseText();
      world.Step(2);
      for (engine::ui::TextLabel* label : world.Runtime().FindObjectsOfType<engine::ui::TextLabel>()) {
        const engine::ui::UiRect rect = label->Placement().rect;
        if (InHintButton(*label)) continue;  // as large as the board's corner: measured with the targets
        EXPECT_TRUE(label->TextFits()) << label->Owner().Name() << " \"" << label->Text() << "\"";
        EXPECT_TRUE(rect.x >= -0.5f && rect.y >= -0.5f && rect.XMax() <= width + 0.5f && rect.YMax() <= height + 0.5f)
            << label->Owner().Name();
      }
    }
  }
}

TEST_P(BoardLayoutOnEveryShapeTest, EveryTargetStands44DpOrMore) {
  const shapes::test::ScreenShape& shape = GetParam();
  if (*shape.boardWaitsFor != '\0') GTEST_SKIP() << "waiting for " << shape.boardWaitsFor;
  for (const game::test::BoardSettingsRow& board : kBoards) {
    SCOPED_TRACE(NameOf(board));
    BoardWorld world;
    Open(world, board);
    const float dp = engine::Screen::PixelsPerDp();
    for (const Target& target : Targets(world)) {
      const engine::Vec4 rect = OnScreen(world, target.bounds);
      const float across = (rect.z - rect.x) / dp, up = (rect.w - rect.y) / dp;
      EXPECT_GE(std::min(across, up), 44.0f) << target.name << " " << across << " x " << up << " dp";
    }
  }
  // The hint button takes the board's corner beside the cover: 44 dp or more, its word fitting in every language.
  for (int language = 0; language < Tarvo::Localization::kLanguageCount; ++language) {
    SCOPED_TRACE("language " + std::to_string(language));
    BoardWorld world;
    world.Prefs().SetInt("SELECTED_LANGUAGE", language);
    Open(world, {5, 8, 15});
    int hints = 0;
    for (engine::ui::TextLabel* label : world.Runtime().FindObjectsOfType<engine::ui::TextLabel>()) {
      if (!InHintButton(*label)) continue;
      ++hints;
      EXPECT_TRUE(label->TextFits()) << label->Text();
      const engine::ui::UiRect button = label->Owner().Parent()->GetComponent<engine::ui::RectLayout>()->ScreenRect();
      EXPECT_GE(std::min(button.width, button.height) / engine::Screen::PixelsPerDp(), 44.0f);
      // Drawn whole: inside its canvas, which the overlay's drawing is cut to.
      const engine::ui::UiRect area = engine::ui::FindCanvas(label->Owner())->ScreenRect();
      EXPECT_TRUE(button.x >= area.x - 0.5f && button.XMax() <= area.XMax() + 0.5f && button.y >= area.y - 0.5f &&
                  button.YMax() <= area.YMax() + 0.5f);
    }
    EXPECT_EQ(hints, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BoardLayoutOnEveryShapeTest, testing::ValuesIn(shapes::test::Shapes()),
                         [](const testing::TestParamInfo<shapes::test::ScreenShape>& p) {
                           return shapes::test::NameOf(p.param);
                         });

// Turning the phone (or resizing the window) mid-game: the next frame frames the board for the new shape, below
// the banner, with the rows played, the guess in progress and the code kept; a pin held through the turn follows
// the finger and lands in the slot it is let go over on the turned screen; and back again.
TEST(BoardTurnedMidGameTest, TheNextFrameRelaysOutAndNothingOfTheGameIsLost) {
  BoardWorld world;
  engine::Screen::SetSize(1170, 2532);  // a 390 x 844 phone at 3 pixels a CSS px
  engine::Screen::SetDpi(480.0f);
  world.Open({4, 6, 10});
  world.SetCode({5, 5, 5, 5});
  world.Reveal();
  world.Play({0, 1, 2, 3});
  world.Drag(world.ScreenOf(world.PalettePin(4)), world.ScreenOf(world.Slot(0)));  // the next guess begun
  ASSERT_EQ(world.TurnRowCount(), 1);
  ASSERT_EQ(world.ColourIn(0), 4);
  const std::vector<std::pair<int, int>> turns = {{2532, 1170}, {1170, 2532}};
  for (int turn = 0; turn < 2; ++turn) {
    const auto [width, height] = turns[static_cast<std::size_t>(turn)];
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    // A pin taken up before the turn and let go over slot 1 after it.
    const int colour = turn == 0 ? 2 : 3;
    world.Down(world.ScreenOf(world.PalettePin(colour)));
    world.Move(world.ScreenOf(world.PalettePin(colour)) + engine::Vec2(0.0f, 40.0f));
    engine::Screen::SetSize(width, height);
    world.Step();  // the frame after the turn frames the board for the new shape
    const engine::Vec2 slot = world.ScreenOf(world.Slot(1));
    world.Move(slot);
    world.Up(slot);
    world.Step();
    ExpectOnScreenBelow(world, engine::ads::AdLayout::Banner(engine::ads::Alignment::TopCenter).y,
                        static_cast<float>(width));
    EXPECT_EQ(world.TurnRowCount(), 1);
    EXPECT_EQ(world.Guess()[0], 4);
    EXPECT_EQ(world.ColourIn(1), colour);
    EXPECT_EQ(world.Code().code, (std::vector<std::int32_t>{5, 5, 5, 5}));
  }
}

// The codes-left line keeps left of the finish key, which comes nearer the first slot with fewer slots: with the
// most colours (the longest counts) for every code length, in every language.
TEST(BoardLayoutForWhatIsPlayedTest, TheCodesLeftLineFitsLeftOfTheFinishKeyInEveryLanguage) {
  for (int length = 1; length <= 5; ++length)
    for (int language = 0; language < Tarvo::Localization::kLanguageCount; ++language) {
      SCOPED_TRACE(std::to_string(length) + " slots, language " + std::to_string(language));
      BoardWorld world;
      world.Prefs().SetInt("SELECTED_LANGUAGE", language);
      world.Open({length, 8, 4});
      world.SetCode(std::vector<std::int32_t>(static_cast<std::size_t>(length), 7));
      world.Reveal();
      world.Play(std::vector<int>(static_cast<std::size_t>(length), 0));
      world.Step(5);
      auto* line = world.Runtime().FindObject("Codes Left")->GetComponent<engine::ui::WorldRichTextLabel>();
      ASSERT_TRUE(line->Owner().ActiveInHierarchy());
      const engine::SceneObject* bezel = world.Runtime().FindObject("Finish Key Bezel");
      EXPECT_TRUE(line->TextFits()) << line->Text();
      EXPECT_LT(line->Placement().rect.XMax(), Projected(world, *bezel->GetComponent<engine::MeshRenderer>()).x);
      EXPECT_GT(line->Placement().rect.x, 0.0f);
    }
}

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
  // The message, the four end buttons (the look back's last), the hint button, the codes-left line, the
  // look-back panel's title and its back button.
  ASSERT_EQ(labels.size(), 9u);
  for (engine::ui::TextLabel* label : labels) {
    // The message is the overlay's to fill (SetWinText, SetLooseText) and the codes-left line the play aids'
    // (a counted text); every other label has its component.
    const bool filledByCode = &label->Owner() == message || label->Owner().Name() == "Codes Left";
    EXPECT_EQ(LabelComponents(label->Owner()), filledByCode ? 0 : 1) << label->Owner().Name();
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
        // A button's label breaks between words, never inside one ("Отправ|ить").
        if (label->Owner().Name() == "Label") {
          const auto words = std::count(label->Text().begin(), label->Text().end(), ' ') + 1;
          EXPECT_LE(label->LineCount(), words) << label->Owner().Parent()->Name() << " in language " << language
                                               << ": " << label->Text();
        }
      }
    }
  }
}

}  // namespace
