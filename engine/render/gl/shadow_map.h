// ShadowMap: the key light's depth texture and its framebuffer. Sampled with hardware depth comparison
// and linear filtering (sampler2DShadow), so every tap is already a 2 × 2 filtered one.
#pragma once

#include "engine/render/gl/gl_api.h"

namespace engine::gl {

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  bool Prepare(int size);  // (re)makes the map at this size; false, logged, if the driver refuses it
  GLuint Framebuffer() const { return _framebuffer; }  // draws into the map's depth
  GLuint Texture() const { return _texture; }
  int Size() const { return _size; }
  int Generation() const { return _generation; }  // grows each time the texture is made anew

 private:
  void Release();
  GLuint _framebuffer = 0;
  GLuint _texture = 0;
  int _size = 0;
  int _generation = 0;
};

}  // namespace engine::gl
