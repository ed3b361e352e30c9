// Anchors, offsets, pivots and the canvas scale give the rectangles the screens are designed with.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui::test {
namespace {

void ExpectRect(const UiRect& actual, const UiRect& expected, const std::string& what) {
  // Absorbs the rounding in expected values such as 133.3333, while staying far below a pixel.
  constexpr float kTolerance = 0.01f;
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
  EXPECT_NEAR(actual.width, expected.width, kTolerance) << what;
  EXPECT_NEAR(actual.height, expected.height, kTolerance) << what;
}

class RectLayoutTest : public UiFixture {
 protected:
  // Creates one layout for each way of anchoring. The numbers are in the canvas's reference
  // pixels, 1080 by 1920, with y pointing up. Tests that need a bare canvas don't call it.
  void Build() {
    full = &runtime.CreateObject("full", canvasObject).AddComponent<RectLayout>();
    full->Stretch();
    topBar = &runtime.CreateObject("topBar", canvasObject).AddComponent<RectLayout>();
    // Both anchors lie on the parent's top edge, so the offsets alone give the height: from 150
    // below the edge to the edge itself, y 1770 to 1920.
    topBar->SetAnchors({0, 1}, {1, 1});
    topBar->SetOffsets({0, -150}, {0, 0});
    SceneObject& centredObject = Panel("centred", {0, 100}, {400, 200});
    centred = centredObject.GetComponent<RectLayout>();
    inner = &runtime.CreateObject("inner", &centredObject).AddComponent<RectLayout>();
    // Takes the left half of the centred panel, then insets it by 10 on every side: 340..540
    // becomes 350..530, which is 180 wide.
    inner->SetAnchors({0, 0}, {0.5f, 1});
    inner->SetOffsets({10, 10}, {-10, -10});
    corner = &runtime.CreateObject("corner", canvasObject).AddComponent<RectLayout>();
    corner->SetAnchors({1, 0}, {1, 0});
    // Puts the pivot in the lower right corner, so the position below moves that corner: 1080 - 20
    // = 1060 is the right edge and 960 the left.
    corner->pivot = {1, 0};
    corner->SetSizeDelta({100, 50});
    corner->SetAnchoredPosition({-20, 20});
    bare = &runtime.CreateObject("bare", &centredObject);  // no layout: takes the parent's rectangle
  }
  // The runtime owns the objects; these pointers are null until Build has run.
  RectLayout* full = nullptr;
  RectLayout* topBar = nullptr;
  RectLayout* centred = nullptr;
  RectLayout* inner = nullptr;
  RectLayout* corner = nullptr;
  SceneObject* bare = nullptr;
};

TEST_F(RectLayoutTest, AnchorsAndOffsetsAtTwoPortraitSizes) {
  Build();
  struct Row {
    int width, height;
    UiRect full, topBar, centred, inner, corner;
  };
  // The second screen is half the reference size in both directions, so each rectangle is halved:
  // the 150 pixel bar becomes 75 high and starts at 960 - 75 = 885.
  const Row rows[] = {
      {1080,
       1920,
       {0, 0, 1080, 1920},
       {0, 1770, 1080, 150},
       {340, 960, 400, 200},
       {350, 970, 180, 180},
       {960, 20, 100, 50}},
      {540, 960, {0, 0, 540, 960}, {0, 885, 540, 75}, {170, 480, 200, 100}, {175, 485, 90, 90}, {480, 10, 50, 25}},
  };
  for (const Row& row : rows) {
    // No frame runs between the resize and the checks, so ScreenRect has to answer for the new
    // size right away.
    Screen::SetSize(row.width, row.height);
    const std::string at = std::to_string(row.width) + "x" + std::to_string(row.height);
    ExpectRect(full->ScreenRect(), row.full, "full " + at);
    ExpectRect(topBar->ScreenRect(), row.topBar, "topBar " + at);
    ExpectRect(centred->ScreenRect(), row.centred, "centred " + at);
    ExpectRect(inner->ScreenRect(), row.inner, "inner " + at);
    ExpectRect(corner->ScreenRect(), row.corner, "corner " + at);
    // The object has no RectLayout to ask, so its rectangle comes from FrameOf.
    ExpectRect(FrameOf(*bare).rect, row.centred, "bare " + at);
  }
}

TEST_F(RectLayoutTest, ScaleBlendsWidthAndHeightInLogSpace) {
  struct Row {
    int width, height;
    float match;
    float scale;
  };
  // The scale is (width / 1080)^(1 - match) * (height / 1920)^match. At 1280 by 720 the two ratios
  // are 1.185 and 0.375, which blend to 0.667; a plain average would give 0.78.
  const Row rows[] = {
      {1280, 720, 0.5f, 0.666667f},                                 // sqrt(1280/1080 · 720/1920)
      {1280, 720, 0.0f, 1.185185f},                                 // width only
      {1280, 720, 1.0f, 0.375f},                                    // height only
      {540, 960, 0.5f, 0.5f},       {1080, 2340, 0.5f, 1.103970f},  // a tall phone: sqrt(1 · 2340/1920)
  };
  for (const Row& row : rows) {
    Screen::SetSize(row.width, row.height);
    canvas->matchWidthOrHeight = row.match;
    EXPECT_NEAR(canvas->ScaleFactor(), row.scale, 1e-4f) << row.width << "x" << row.height << " match " << row.match;
  }
  // The landscape window lays out a centred panel with that scale.
  Build();
  Screen::SetSize(1280, 720);
  canvas->matchWidthOrHeight = 0.5f;
  // The scale is 2/3, so 400 by 200 becomes 266.67 by 133.33. The panel's offset of 100 becomes
  // 66.67, the same as half its height, which is why its lower edge lands on 360.
  ExpectRect(centred->ScreenRect(), {640 - 133.3333f, 360 + 66.6667f - 66.6667f, 266.6667f, 133.3333f}, "landscape");
  // In this mode the window's size no longer affects the scale: the panel is 400 wide about x =
  // 640 and so starts at 440.
  canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
  canvas->scaleFactor = 1.0f;
  ExpectRect(centred->ScreenRect(), {440, 360, 400, 200}, "constant pixel size");
}

TEST_F(RectLayoutTest, AnchoredPositionAndSizeDeltaRoundTrip) {
  auto& layout = runtime.CreateObject("r", canvasObject).AddComponent<RectLayout>();
  layout.pivot = {0.25f, 1.0f};
  layout.SetAnchors({0.2f, 0.5f}, {0.6f, 0.5f});
  // Across, the anchors are apart, so -40 means 40 narrower than their span; upwards they
  // coincide, so 300 is the height itself.
  layout.SetSizeDelta({-40, 300});
  layout.SetAnchoredPosition({15, -30});
  EXPECT_EQ(layout.AnchoredPosition(), Vec2(15, -30));
  EXPECT_EQ(layout.SizeDelta(), Vec2(-40, 300));
  // Across, the pivot stays at 216 + 0.25 * 432 + 15 = 339, and a quarter of the new width, 108,
  // lies to its left: 339 - 108 = 231. Upwards, the pivot is the top edge at 930, so a height of
  // 100 puts the bottom at 830.
  layout.SetSizeDelta({0, 100});  // keeps the pivot where it was
  EXPECT_EQ(layout.AnchoredPosition(), Vec2(15, -30));
  // Anchors 0.2..0.6 of 1080 span 216..648; the pivot (its top edge) sits 30 px below the middle.
  ExpectRect(layout.ScreenRect(), {231, 830, 432, 100}, "after resize");
}

TEST_F(RectLayoutTest, LocalScaleShrinksAboutThePivotWithEverythingInside) {
  Build();
  // For the child, half of the scaled width is 140, and 7 taken off both sides leaves 126.
  centred->Owner().SetLocalScale({0.7f, 0.7f, 0.7f});
  // 400×200 about its centre (540, 1060) becomes 280×140.
  ExpectRect(centred->ScreenRect(), {400, 990, 280, 140}, "scaled");
  // The child keeps its anchors in the scaled parent and its 10 px offsets shrink too (7 px).
  ExpectRect(inner->ScreenRect(), {407, 997, 126, 126}, "child of scaled");
}

}  // namespace
}  // namespace engine::ui::test
