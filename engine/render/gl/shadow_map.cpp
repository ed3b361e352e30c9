/*
 * Owns a square depth texture and the framebuffer that renders into it, and recreates both when
 * another size is asked for. The generation grows with each successful creation, so users can tell
 * that earlier content is gone.
 */
#include "engine/render/gl/shadow_map.h"

#include <string>

#include "engine/core/log.h"

namespace engine::gl {

ShadowMap::~ShadowMap() {
  if (IsLoaded()) Release();
}

void ShadowMap::Release() {
  if (_framebuffer) DeleteFramebuffers(1, &_framebuffer);
  if (_texture) DeleteTextures(1, &_texture);
  _framebuffer = 0;
  _texture = 0;
  _size = 0;
}

// A failure leaves the size at 0, so the next call tries again.
bool ShadowMap::Prepare(int size) {
  if (size == _size && _framebuffer != 0) return true;
  Release();
  GenTextures(1, &_texture);
  BindTexture(GL_TEXTURE_2D, _texture);
  // 16 bits are plenty for the depth range of a fitted map and halve its memory.
  TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  // With comparison on, linear filtering typically blends the results of four comparisons, which
  // softens the edge.
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  // A lookup yields 1, lit, where the reference is no farther than the stored depth.
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  GenFramebuffers(1, &_framebuffer);
  BindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _texture, 0);
  const GLenum none = GL_NONE;
  // There is no colour attachment, so colour output and reading are turned off.
  DrawBuffers(1, &none);
  ReadBuffer(GL_NONE);
  const GLenum status = CheckFramebufferStatus(GL_FRAMEBUFFER);
  BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    log::Error("[Renderer] the shadow map framebuffer is incomplete (status " + std::to_string(status) +
               "); shadows are off");
    Release();
    return false;
  }
  _size = size;
  ++_generation;
  return true;
}

}  // namespace engine::gl
