/*
 * Blits rectangles of the window's back buffer into a texture of the framebuffer's size, which can
 * then be sampled or read through its own framebuffer. Resolve() calls Prepare(), which reuses the
 * texture while the size stays the same. A failure in either frees the GL objects and sets
 * _broken, after which Resolve() returns false at once.
 */
#include "engine/render/gl/resolved_copy.h"

#include <string>

#include "engine/core/log.h"

namespace engine::gl {

namespace {
constexpr GLenum kBackLeft = 0x0402;  // desktop GL's name for the back buffer (GL ES says GL_BACK)
}  // namespace

ResolvedCopy::~ResolvedCopy() {
  if (IsLoaded()) Release();
}

// The size is zeroed too, so the next Prepare() builds new objects.
void ResolvedCopy::Release() {
  if (_framebuffer) DeleteFramebuffers(1, &_framebuffer);
  if (_texture) DeleteTextures(1, &_texture);
  _framebuffer = 0;
  _texture = 0;
  _width = 0;
  _height = 0;
}

bool ResolvedCopy::Prepare(int width, int height) {
  // A new size drops the old image; the new texels are undefined until a Resolve() fills them.
  if (width == _width && height == _height && _framebuffer != 0) return true;
  Release();
  GLint alphaBits = 0;
  BindFramebuffer(GL_FRAMEBUFFER, 0);
  GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, IsEs() ? GL_BACK : kBackLeft,
                                      GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
  const bool alpha = alphaBits > 0;
  GenTextures(1, &_texture);
  BindTexture(GL_TEXTURE_2D, _texture);
  TexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_RGBA8 : GL_RGB8, width, height, 0, alpha ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE,
             nullptr);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  GenFramebuffers(1, &_framebuffer);
  BindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture, 0);
  const bool complete = CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    log::Info("[Renderer] no framebuffer for a copy of the window's image");
    Release();
    _broken = true;
    return false;
  }
  _width = width;
  _height = height;
  return true;
}

bool ResolvedCopy::Resolve(int x, int y, int width, int height, int framebufferWidth, int framebufferHeight) {
  if (_broken || width <= 0 || height <= 0 || !Prepare(framebufferWidth, framebufferHeight)) return false;
  // Errors left by earlier calls are drained, or the check below would blame the blit for them.
  while (GetError() != GL_NO_ERROR) {
  }
  BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  BindFramebuffer(GL_DRAW_FRAMEBUFFER, _framebuffer);
  // Source and target rectangles match, as a multisampled resolve requires in GL ES.
  BlitFramebuffer(x, y, x + width, y + height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (const GLenum error = GetError(); error != GL_NO_ERROR) {
    log::Info("[Renderer] the driver cannot copy the window's image (GL error " + std::to_string(error) + ")");
    Release();
    _broken = true;
    return false;
  }
  return true;
}

}  // namespace engine::gl
