#include "engine/render/gl/scene_cache.h"

#include <cmath>

namespace engine::gl {

namespace {

// A rectangle (uRect: its corners in clip space) as two triangles made from the vertex index: no buffers.
const char* const kCopyVertexShader = R"(
uniform vec4 uRect;
void main() {
  int i = gl_VertexID;
  vec2 corner = vec2(i == 1 || i == 4 || i == 5 ? 1.0 : 0.0, i == 2 || i == 3 || i == 5 ? 1.0 : 0.0);
  gl_Position = vec4(mix(uRect.xy, uRect.zw, corner), 0.0, 1.0);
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

bool SceneCache::Build() {
  if (_program.IsValid()) return true;
  if (_failed || !_program.Build("SceneCopy", kCopyVertexShader, kCopyFragmentShader)) {
    _failed = true;
    return false;
  }
  GenVertexArrays(1, &_vertexArray);
  return true;
}

void SceneCache::Warm(glm::ivec2 framebufferSize) {
  if (!Build() || !_copy.Prepare(framebufferSize.x, framebufferSize.y)) return;
  // A draw with nothing to cover: the driver readies the program for drawing (a software rasteriser
  // compiles it to machine code here), and no pixel changes.
  const bool valid = _valid;
  const Vec4 area = _area;
  _area = {0.0f, 0.0f, static_cast<float>(framebufferSize.x), static_cast<float>(framebufferSize.y)};
  DrawRects({{0, 0, 0, 0}}, true);
  _area = area;
  _valid = valid;
  // The resolve too: one pixel of a copy that holds no image yet.
  if (!_valid) _copy.Resolve(0, 0, 1, 1, framebufferSize.x, framebufferSize.y);
}

bool SceneCache::Capture(Vec4 area, glm::ivec2 framebufferSize) {
  _valid = false;
  if (!Build()) return false;
  const PixelArea pixels = Pixels(area);
  if (!_copy.Resolve(pixels.x, pixels.y, pixels.width, pixels.height, framebufferSize.x, framebufferSize.y)) {
    _failed = _copy.IsBroken();
    return false;
  }
  _area = area;
  _valid = true;
  return true;
}

bool SceneCache::Begin(Vec4 area, glm::ivec2 framebufferSize) {
  _valid = false;
  if (!Build() || !_copy.Prepare(framebufferSize.x, framebufferSize.y)) return false;
  _area = area;
  _valid = true;
  return true;
}

bool SceneCache::Refresh(const PixelRect& pixels, glm::ivec2 framebufferSize) {
  if (!_valid) return false;
  if (pixels.IsEmpty()) return true;
  if (!_copy.Resolve(pixels.x0, pixels.y0, pixels.x1 - pixels.x0, pixels.y1 - pixels.y0, framebufferSize.x,
                     framebufferSize.y)) {
    _failed = _copy.IsBroken();
    _valid = false;
    return false;
  }
  return true;
}

void SceneCache::Draw() {
  const PixelArea area = Pixels(_area);
  DrawRects({{area.x, area.y, area.x + area.width, area.y + area.height}});
}

void SceneCache::Copy() {
  const PixelArea area = Pixels(_area);
  Disable(GL_SCISSOR_TEST);
  BindFramebuffer(GL_READ_FRAMEBUFFER, _copy.Framebuffer());
  BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  BlitFramebuffer(area.x, area.y, area.x + area.width, area.y + area.height, area.x, area.y, area.x + area.width,
                  area.y + area.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneCache::DrawAround(const PixelRect& hole) {
  const PixelArea area = Pixels(_area);
  const PixelRect all{area.x, area.y, area.x + area.width, area.y + area.height};
  const PixelRect cut = hole.Intersected(all);
  if (cut.IsEmpty()) {
    DrawRects({all});
    return;
  }
  // Below, above, left of and right of the hole.
  DrawRects({{all.x0, all.y0, all.x1, cut.y0},
             {all.x0, cut.y1, all.x1, all.y1},
             {all.x0, cut.y0, cut.x0, cut.y1},
             {cut.x1, cut.y0, all.x1, cut.y1}});
}

void SceneCache::DrawRects(std::initializer_list<PixelRect> rects, bool evenEmpty) {
  const PixelArea area = Pixels(_area);
  Viewport(area.x, area.y, area.width, area.height);
  Disable(GL_DEPTH_TEST);
  Disable(GL_CULL_FACE);
  Disable(GL_BLEND);
  Disable(GL_SCISSOR_TEST);
  _program.Use();
  _program.Set("uScene", 0);
  ActiveTexture(GL_TEXTURE0);
  BindTexture(GL_TEXTURE_2D, _copy.Texture());
  BindVertexArray(_vertexArray);
  const Vec2 origin(static_cast<float>(area.x), static_cast<float>(area.y));
  const Vec2 size(static_cast<float>(area.width), static_cast<float>(area.height));
  for (const PixelRect& rect : rects) {
    if (rect.IsEmpty() && !evenEmpty) continue;
    // Edges on pixel borders: the rectangle covers every sample of its pixels and none of the others.
    const Vec2 low = (Vec2(static_cast<float>(rect.x0), static_cast<float>(rect.y0)) - origin) / size * 2.0f - 1.0f;
    const Vec2 high = (Vec2(static_cast<float>(rect.x1), static_cast<float>(rect.y1)) - origin) / size * 2.0f - 1.0f;
    _program.Set("uRect", Vec4(low, high));
    DrawArrays(GL_TRIANGLES, 0, 6);
  }
  BindVertexArray(0);
}

}  // namespace engine::gl
