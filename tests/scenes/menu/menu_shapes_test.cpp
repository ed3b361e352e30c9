// The menu's panels on every screen shape (tests/scenes/screen_shapes.h), in all nine languages: every control
// and every label inside the window, no two controls overlapping, every label's text fitting its box, the cards
// in the window's middle at most 360 dp wide, and every control 44 dp or more both ways where the portrait card
// fits the shape (the others wait for the wide menu: skipped, with the reason).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/screen.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text_label.h"
#include "localization/languages.h"
#include "screens/landing_controller.h"
#include "tests/scenes/menu/menu_scene_fixture.h"
#include "tests/scenes/screen_shapes.h"

namespace {

using shapes::test::ScreenShape;

using menu::test::kPanels;

class MenuShapesTest : public menu::test::MenuSceneFixture, public testing::WithParamInterface<ScreenShape> {
 protected:
  // The controls drawn now, with the part of their screen rectangles the scroll view they are in shows (those it
  // shows none of are left out: they are scrolled to).
  struct Control {
    std::string name;
    engine::ui::UiRect rect;  // the part shown
    engine::ui::UiRect whole;
  };
  std::vector<Control> ShownControls() {
    std::vector<Control> controls;
    for (engine::ui::Selectable* control : Runtime().FindObjectsOfType<engine::ui::Selectable>()) {
      const engine::ui::UiRect whole = control->Owner().GetComponent<engine::ui::RectLayout>()->ScreenRect();
      const engine::ui::UiRect rect = Shown(control->Owner(), whole);
      if (rect.width > 0.0f && rect.height > 0.0f) controls.push_back({control->Owner().Name(), rect, whole});
    }
    return controls;
  }
  static engine::ui::UiRect Shown(const engine::SceneObject& object, engine::ui::UiRect rect) {
    for (const engine::SceneObject* o = object.Parent(); o; o = o->Parent())
      if (o->GetComponent<engine::ui::ScrollList>()) {
        const engine::ui::UiRect view = o->GetComponent<engine::ui::RectLayout>()->ScreenRect();
        const float x0 = std::max(rect.x, view.x), y0 = std::max(rect.y, view.y);
        const float x1 = std::min(rect.XMax(), view.XMax()), y1 = std::min(rect.YMax(), view.YMax());
        rect = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
      }
    return rect;
  }
  void Open(const ScreenShape& shape, int language) {
    engine::Screen::SetDpi(shape.dpi);
    device.Prefs().SetInt("SELECTED_LANGUAGE", language);
    device.Prefs().SetString("LastGame", "{}");  // the continue button is shown too
    MenuSceneFixture::Open(shape.width, shape.height);
  }
};

bool Inside(const engine::ui::UiRect& rect, float width, float height) {
  constexpr float kSlack = 0.5f;
  return rect.x >= -kSlack && rect.y >= -kSlack && rect.XMax() <= width + kSlack && rect.YMax() <= height + kSlack;
}

float OverlapArea(const engine::ui::UiRect& a, const engine::ui::UiRect& b) {
  const float w = std::min(a.XMax(), b.XMax()) - std::max(a.x, b.x);
  const float h = std::min(a.YMax(), b.YMax()) - std::max(a.y, b.y);
  return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

TEST_P(MenuShapesTest, EveryPanelShowsWholeWithControlsApartAndTextsFittingInEveryLanguage) {
  const ScreenShape& shape = GetParam();
  const auto width = static_cast<float>(shape.width), height = static_cast<float>(shape.height);
  for (int language = 0; language < Tarvo::Localization::kLanguageCount; ++language) {
    SCOPED_TRACE(Tarvo::Localization::ToString(static_cast<Tarvo::Localization::Languages>(language)));
    Open(shape, language);
    const float dp = engine::Screen::PixelsPerDp();
    const float bannerBottom = height - 50.0f * dp;  // the banner's strip (engine/platform/ads/ad_layout.h)
    for (const char* panel : kPanels) {
      Show(panel);
      // The card in the window's middle, 360 dp wide at most.
      const engine::ui::UiRect card = Find(panel).GetComponent<engine::ui::RectLayout>()->ScreenRect();
      EXPECT_LE(card.width, 360.0f * dp + 1.0f) << panel;
      EXPECT_NEAR(card.x + 0.5f * card.width, 0.5f * width, 1.0f) << panel;
      const std::vector<Control> controls = ShownControls();
      EXPECT_FALSE(controls.empty()) << panel;
      for (std::size_t i = 0; i < controls.size(); ++i) {
        EXPECT_TRUE(Inside(controls[i].rect, width, height)) << panel << "/" << controls[i].name;
        EXPECT_LE(controls[i].rect.YMax(), bannerBottom + 0.5f) << panel << "/" << controls[i].name;
        for (std::size_t j = i + 1; j < controls.size(); ++j)
          EXPECT_LE(OverlapArea(controls[i].rect, controls[j].rect), 1.0f)
              << panel << ": " << controls[i].name << " and " << controls[j].name;
      }
      for (engine::ui::TextLabel* label : ShownLabels()) {
        const std::string where = std::string(panel) + "/" + label->Owner().Name() + " \"" + label->Text() + "\"";
        EXPECT_TRUE(label->TextFits()) << where;
        const engine::ui::UiRect shown = Shown(label->Owner(), label->Placement().rect);
        if (shown.width > 0.0f && shown.height > 0.0f) {
          EXPECT_TRUE(Inside(shown, width, height)) << where;
          EXPECT_LE(shown.YMax(), bannerBottom + 0.5f) << where << " reaches into the banner's strip";
        }
      }
    }
  }
}

TEST_P(MenuShapesTest, EveryControlIsALargeTouchTarget) {
  const ScreenShape& shape = GetParam();
  if (*shape.menuWaitsFor != '\0') GTEST_SKIP() << "waiting for " << shape.menuWaitsFor;
  Open(shape, 0);
  const float dp = engine::Screen::PixelsPerDp();
  for (const char* panel : kPanels) {
    Show(panel);
    for (const Control& control : ShownControls())
      EXPECT_GE(std::min(control.whole.width, control.whole.height) / dp, 44.0f)
          << panel << "/" << control.name << ": " << control.whole.width / dp << " x " << control.whole.height / dp
          << " dp";
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuShapesTest, testing::ValuesIn(shapes::test::Shapes()),
                         [](const testing::TestParamInfo<ScreenShape>& p) { return shapes::test::NameOf(p.param); });

}  // namespace
