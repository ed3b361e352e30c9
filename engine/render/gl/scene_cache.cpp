#include "engine/render/gl/scene_cache.h"

#include <cmath>

namespace engine::gl {

namespace {

// One triangle that covers the viewport, made from the vertex index: no buffers needed.
const char* const kCopyVertexShader = R"(
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Texel for texel: no filtering, no rounding, the same image as the one captured.
const char* const kCopyFragmentShader = R"(
uniform sampler2D uScene;
out vec4 fragColor;
void main() {
  fragColor = texelFetch(uScene, ivec2(gl_FragCoord.xy), 0);
}
)";

struct PixelArea {
  GLint x, y;
  GLsizei width, height;
};

PixelArea Pixels(Vec4 area) {
  return {static_cast<GLint>(std::lround(area.x)), static_cast<GLint>(std::lround(area.y)),
          static_cast<GLsizei>(std::lround(area.z)), static_cast<GLsizei>(std::lround(area.w))};
}

}  // namespace

SceneCache::~SceneCache() {
  if (IsLoaded() && _vertexArray) DeleteVertexArrays(1, &_vertexArray);
}

bool SceneCache::Holds(std::uint64_t fingerprint, Vec4 area) const {
  return _valid && fingerprint == _fingerprint && area == _area;
}

bool SceneCache::Capture(std::uint64_t fingerprint, Vec4 area, glm::ivec2 framebufferSize) {
  _valid = false;
  if (_failed) return false;
  if (!_program.IsValid()) {
    // Built on the first capture: a frame that never repeats itself never pays for it.
    if (!_program.Build("SceneCopy", kCopyVertexShader, kCopyFragmentShader)) {
      _failed = true;
      return false;
    }
    GenVertexArrays(1, &_vertexArray);
  }
  const PixelArea pixels = Pixels(area);
  if (!_copy.Resolve(pixels.x, pixels.y, pixels.width, pixels.height, framebufferSize.x, framebufferSize.y)) {
    _failed = _copy.IsBroken();
    return false;
  }
  _fingerprint = fingerprint;
  _area = area;
  _valid = true;
  return true;
}

void SceneCache::Draw() {
  const PixelArea pixels = Pixels(_area);
  Viewport(pixels.x, pixels.y, pixels.width, pixels.height);
  Disable(GL_DEPTH_TEST);
  Disable(GL_CULL_FACE);
  Disable(GL_BLEND);
  Disable(GL_SCISSOR_TEST);
  _program.Use();
  _program.Set("uScene", 0);
  ActiveTexture(GL_TEXTURE0);
  BindTexture(GL_TEXTURE_2D, _copy.Texture());
  BindVertexArray(_vertexArray);
  DrawArrays(GL_TRIANGLES, 0, 3);
  BindVertexArray(0);
}

}  // namespace engine::gl
