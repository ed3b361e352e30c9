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
  // The pixels of one density pixel as the game's UI lays out: a 360 × 640 dp design stretched to the screen
  // by its width (portrait phones), or by its height where the screen is wider than 9:16. The game's canvases
  // (1080 reference pixels = 360 dp) and the ad and share surfaces use it alike, whatever the display's density.
  static float PixelsPerDp() {
    return std::min(static_cast<float>(_width) / kDesignWidthDp, static_cast<float>(_height) / kDesignHeightDp);
  }
  static constexpr float kDesignWidthDp = 360.0f;
  static constexpr float kDesignHeightDp = 640.0f;

 private:
  static inline int _width = 540;
  static inline int _height = 960;
  static inline float _dpi = 160.0f;
};

}  // namespace engine
