// SceneCache: the last 3D image, kept so that a frame whose scene did not change (a board at rest) is
// drawn by copying it back instead of drawing every mesh again. On a software rasteriser with
// multisampling the mesh pass dominates a frame; the copy costs one full-screen triangle.
//
// Capture() resolves the screen area of the window's back buffer (engine/render/gl/resolved_copy.h);
// Draw() writes it back texel for texel. A driver that refuses the resolve turns the cache off (logged
// once) and every frame is drawn in full.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/gl/resolved_copy.h"
#include "engine/render/gl/shader_program.h"

namespace engine::gl {

class SceneCache {
 public:
  SceneCache() = default;
  ~SceneCache();
  SceneCache(const SceneCache&) = delete;
  SceneCache& operator=(const SceneCache&) = delete;

  bool Holds(std::uint64_t fingerprint, Vec4 area) const;  // the image of exactly this scene and area
  // From the back buffer (framebufferSize: its size); false: not kept.
  bool Capture(std::uint64_t fingerprint, Vec4 area, glm::ivec2 framebufferSize);
  void Draw();                           // into the back buffer, where it was taken
  void Invalidate() { _valid = false; }  // forgets the image (the next frame is drawn)

 private:
  ResolvedCopy _copy;
  GLuint _vertexArray = 0;
  ShaderProgram _program;
  Vec4 _area{0.0f};
  std::uint64_t _fingerprint = 0;
  bool _valid = false;
  bool _failed = false;
};

}  // namespace engine::gl
