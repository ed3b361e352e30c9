// Where the game's screen goes in windows of every shape, and the unit it is laid out in there.
#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "engine/sdl/screen_fit.h"

namespace engine::sdl {
namespace {

TEST(ScreenFit, TheScreenStaysWholeAndCentredInAnyWindow) {
  struct Row {
    glm::ivec2 drawable;
    float maxAspect;
    Vec4 area;
  };
  const Row rows[] = {
      {{540, 960}, kPortraitAspect, {0, 0, 540, 960}},      // the game's own shape
      {{1080, 2340}, kPortraitAspect, {0, 0, 1080, 2340}},  // a taller phone uses all of it
      {{960, 540}, kPortraitAspect, {328, 0, 304, 540}},    // landscape: bars left and right
      {{1920, 1080}, kPortraitAspect, {656, 0, 608, 1080}},
      {{800, 800}, kPortraitAspect, {175, 0, 450, 800}},
      // The game's own limit: every window from 9:21 to 21:9 is the screen whole, a wider one gets bars.
      {{1080, 2520}, kWidestAspect, {0, 0, 1080, 2520}},
      {{844, 390}, kWidestAspect, {0, 0, 844, 390}},
      {{1920, 1080}, kWidestAspect, {0, 0, 1920, 1080}},
      {{2520, 1080}, kWidestAspect, {0, 0, 2520, 1080}},
      {{3840, 1080}, kWidestAspect, {660, 0, 2520, 1080}},
      {{960, 540}, 0.0f, {0, 0, 960, 540}},     // no limit: the whole window
      {{0, 0}, kPortraitAspect, {0, 0, 1, 1}},  // a minimised window still gives a size
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FitScreen(row.drawable, row.maxAspect), row.area) << row.drawable.x << " x " << row.drawable.y;
    const Vec4 area = FitScreen(row.drawable, row.maxAspect);
    if (row.maxAspect > 0.0f && row.drawable.y > 0) {
      EXPECT_LE(area.z / area.w, row.maxAspect + 0.01f);
    }
  }
}

// One dp: the screen's shorter side is 360 of them, either way up, but a dp is never more than 1.5 of the
// display's density pixels (dpi / 160): past that a larger screen has more dp.
TEST(ScreenUnit, TheShorterSideIs360DpUpToOneAndAHalfDensityPixels) {
  struct Row {
    int width, height;
    float dpi;
    float pixelsPerDp;
  };
  const Row rows[] = {
      {1080, 1920, 480.0f, 3.0f},   // a 9:16 phone at 3 density pixels: 360 dp across
      {1920, 1080, 480.0f, 3.0f},   // held sideways: the same size
      {1080, 2400, 420.0f, 3.0f},   // a tall one
      {540, 960, 160.0f, 1.5f},     // 360 dp across at 1.5 density pixels: just at the cap
      {320, 480, 160.0f, 320.0f / 360.0f},
      {820, 1180, 160.0f, 1.5f},    // a tablet at one pixel a CSS px: capped, 547 × 787 dp
      {1640, 2360, 320.0f, 3.0f},   // the same at a ratio of 2
      {1280, 720, 100.0f, 0.9375f}, // a desktop window on a 100 dpi display: 1365 × 768 dp
      {2560, 1440, 160.0f, 1.5f},
  };
  for (const Row& row : rows) {
    Screen::SetSize(row.width, row.height);
    Screen::SetDpi(row.dpi);
    EXPECT_FLOAT_EQ(Screen::PixelsPerDp(), row.pixelsPerDp) << row.width << " x " << row.height << " at " << row.dpi;
  }
  Screen::SetSize(540, 960);
  Screen::SetDpi(160.0f);
}

// The desktop's density: what the display reports where that is believable, else one density pixel a window
// point (the drawable's pixels per point on a scaled display).
TEST(ScreenUnit, TheDisplaysDensityFallsBackToOnePixelAPoint) {
  struct Row {
    std::optional<float> reported;
    glm::ivec2 drawable, window;
    DisplayDensity density;
  };
  const Row rows[] = {
      {100.0f, {1280, 720}, {1280, 720}, {100.0f, true}},
      {240.0f, {2560, 1440}, {1280, 720}, {240.0f, true}},
      {std::nullopt, {1280, 720}, {1280, 720}, {160.0f, false}},  // the system could not tell
      {std::nullopt, {2560, 1440}, {1280, 720}, {320.0f, false}}, // a display scaled by 2
      {0.0f, {1280, 720}, {1280, 720}, {160.0f, false}},          // a display with no size on record
      {25400.0f, {1280, 720}, {1280, 720}, {160.0f, false}},      // a size of 1 mm on record
      {std::nullopt, {0, 0}, {0, 0}, {160.0f, false}},            // a minimised window
  };
  for (const Row& row : rows) {
    const DisplayDensity density = ReadDisplayDensity(row.reported, row.drawable, row.window);
    EXPECT_FLOAT_EQ(density.dpi, row.density.dpi) << row.reported.value_or(-1.0f);
    EXPECT_EQ(density.reported, row.density.reported) << row.reported.value_or(-1.0f);
  }
}

}  // namespace
}  // namespace engine::sdl
