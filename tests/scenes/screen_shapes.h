// The screen shapes the menu and the board are laid out for, from a small phone to 21:9 and 9:21, in CSS pixels
// or desktop window points at one pixel each (160 dpi): where a dp is capped at 1.5 pixels, the tightest case.
// A phone at a higher ratio has the same dp: its shorter side is 360 of them either way.
#pragma once

#include <string>
#include <vector>

namespace shapes::test {

struct ScreenShape {
  int width, height;
  // Where a layout cannot keep 44 dp targets on this shape yet, the layout it waits for; empty: it must.
  const char* menuWaitsFor = "";
  const char* boardWaitsFor = "";
  float dpi = 160.0f;
};

inline constexpr const char* kWideMenu =
    "the two-column wide menu: the portrait card needs 640 dp of height and is scaled down to fit";
inline constexpr const char* kSidewaysBoard =
    "the sideways board: the upright board framed to the window's height has pins under 44 dp";

inline constexpr const char* kUprightWide =
    "an upright board for portrait screens wider than 9:16: framed to the height, its pins are under 44 dp";

inline std::vector<ScreenShape> Shapes() {
  return {
      {320, 480, kWideMenu, kUprightWide},  // 360 × 540 dp: shorter than the main card, too narrow for two columns
      {360, 640},
      {390, 844},
      {844, 390, kWideMenu, kSidewaysBoard},
      {640, 360, kWideMenu, kSidewaysBoard},
      {820, 1180},
      {1180, 820, kWideMenu, kSidewaysBoard},
      {1280, 720, kWideMenu, kSidewaysBoard},
      {1920, 1080},
      {2560, 1440},
      {2520, 1080},  // 21:9
      {1080, 2520},  // 9:21
  };
}

inline std::string NameOf(const ScreenShape& shape) {
  return std::to_string(shape.width) + "x" + std::to_string(shape.height);
}

}  // namespace shapes::test
