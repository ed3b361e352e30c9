// Canvas2D: what overlay drawing (the UI) may do after the 3D scene: coloured and textured quads in
// pixel space (the engine's screen space: bottom-left origin, y up, engine/render/screen.h) inside an
// optional scissor rectangle. Colours are sRGB with straight alpha and blend over what is drawn.
// The GL renderer implements it; tests may record the calls with a canvas of their own.
#pragma once

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

class Canvas2D {
 public:
  virtual ~Canvas2D() = default;

  virtual int Width() const = 0;   // pixels across (Screen::Width())
  virtual int Height() const = 0;  // pixels up (Screen::Height())

  // rect: x, y, width, height in pixels. uv: u0, v0, u1, v1 of the texture, v0 the first row of its data
  // (so {0, 0, 1, 1} shows the data's first row at the top of the rect).
  virtual void FillRect(Vec4 rect, Color color) = 0;                                     // a plain coloured quad
  virtual void DrawTexture(Vec4 rect, const Texture& texture, Vec4 uv, Color tint) = 0;  // texels × tint

  virtual void SetScissor(Vec4 rect) = 0;  // later quads draw only inside rect, until ClearScissor
  virtual void ClearScissor() = 0;         // later quads draw anywhere on the screen
};

}  // namespace engine
