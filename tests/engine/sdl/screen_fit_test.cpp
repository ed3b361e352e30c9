// Where the game's portrait screen goes in windows of every shape.
#include <gtest/gtest.h>

#include "engine/sdl/screen_fit.h"

namespace engine::sdl {
namespace {

TEST(ScreenFit, PortraitStaysWholeAndCentredInAnyWindow) {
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

}  // namespace
}  // namespace engine::sdl
