// ResolvedCopy: a single-sampled copy of the window's back buffer. Resolving a multisampled buffer is a
// blit that GL ES only allows into the same rectangle of a target of the very same format, so the copy is
// as large as the framebuffer and takes the window buffer's format (with or without alpha). Reading
// pixels straight from a multisampled window gives one sample per pixel on some drivers (Mesa), not the
// anti-aliased image: screenshots read from here.
#pragma once

#include "engine/render/gl/gl_api.h"

namespace engine::gl {

class ResolvedCopy {
 public:
  ResolvedCopy() = default;
  ~ResolvedCopy();
  ResolvedCopy(const ResolvedCopy&) = delete;
  ResolvedCopy& operator=(const ResolvedCopy&) = delete;

  // Copies a rectangle of the back buffer (x, y, width, height) into the same place of the copy;
  // framebuffer: the back buffer's size. False, with the driver's error logged once, when it cannot.
  // From a multisampled window the rest of the copy may be overwritten too (Chromium's WebGL resolves
  // the whole buffer): what the copy must keep has to be in the back buffer as well.
  bool Resolve(int x, int y, int width, int height, int framebufferWidth, int framebufferHeight);
  GLuint Framebuffer() const { return _framebuffer; }  // to read from
  GLuint Texture() const { return _texture; }          // to draw from
  bool IsBroken() const { return _broken; }            // the driver refused; do without it
  bool Prepare(int width, int height);                 // the copy's texture at this size (Resolve does it too)

 private:
  void Release();
  GLuint _framebuffer = 0;
  GLuint _texture = 0;
  int _width = 0;
  int _height = 0;
  bool _broken = false;
};

}  // namespace engine::gl
