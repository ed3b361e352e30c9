// The size of the drawing surface in pixels. The window sets it every frame; headless tests set it
// themselves. Screen space everywhere in the engine: pixels, origin at the bottom-left, y up.
#pragma once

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

 private:
  static inline int _width = 540;
  static inline int _height = 960;
  static inline float _dpi = 160.0f;
};

}  // namespace engine
