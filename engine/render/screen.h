// The size of the drawing surface in pixels. The window sets it every frame; headless tests set it
// themselves. Screen space everywhere in the engine: pixels, origin at the bottom-left, y up.
#pragma once

#include <algorithm>

namespace engine {

class Screen {
 public:
  static int Width() { return _width; }     // drawable width in pixels
  static int Height() { return _height; }   // drawable height in pixels
  static float Dpi() { return _dpi; }       // pixels per inch of the display (160 is one dp per pixel)
  static void SetSize(int width, int height) {
    _width = width > 0 ? width : 1;
    _height = height > 0 ? height : 1;
  }
  static void SetDpi(float dpi) { _dpi = dpi > 0.0f ? dpi : 160.0f; }
  // The pixels of one density pixel (dp) as the game's UI lays out: the screen's shorter side is 360 dp, so a
  // phone keeps its sizes held either way, but a dp is never more than 1.5 of the display's density pixels
  // (Dpi() / 160): a tablet or a desktop window past that gets more dp of room instead of larger targets. The
  // game's canvases (3 reference pixels a dp) and the ad and share surfaces use it alike.
  static float PixelsPerDp() {
    const float shorter = static_cast<float>(std::min(_width, _height)) / kDesignWidthDp;
    return std::min(shorter, kMostDensityPixelsPerDp * _dpi / 160.0f);
  }
  static constexpr float kDesignWidthDp = 360.0f;   // dp across the shorter side (more where the cap holds)
  static constexpr float kMostDensityPixelsPerDp = 1.5f;
  static constexpr float kDesignHeightDp = 640.0f;  // the portrait design's height

 private:
  static inline int _width = 540;
  static inline int _height = 960;
  static inline float _dpi = 160.0f;
};

}  // namespace engine
