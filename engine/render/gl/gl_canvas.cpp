/*
 * Draws overlay quads over the finished scene, gathering neighbours that share a texture into one
 * call. Begin builds the GL objects when first needed and sets the overlay state; FillRect and
 * DrawTexture queue quads through AddQuad; Flush draws the queue when the texture or scissor
 * changes, when it is full, and at End. Quads leave in the order they came, so later ones cover
 * earlier ones. If the program cannot be built, Begin returns false and the drawing calls do
 * nothing.
 */
#include "engine/render/gl/gl_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/gl/shader_sources.h"

namespace engine::gl {

namespace {

// Clamping comes first so that out-of-range colours cannot wrap around in the byte: 1.2 gives 255,
// and 0.5 gives 127.5, rounded to 128.
std::uint8_t ToByte(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

const void* Offset(std::size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

}  // namespace

GlCanvas::~GlCanvas() {
  if (!IsLoaded()) return;
  if (_vertexArray) DeleteVertexArrays(1, &_vertexArray);
  if (_vertexBuffer) DeleteBuffers(1, &_vertexBuffer);
  if (_indexBuffer) DeleteBuffers(1, &_indexBuffer);
}

bool GlCanvas::Prepare() {
  // Either outcome is remembered, so a program that fails to build is not tried again every frame.
  if (_prepared || _failed) return _prepared;
  // Built on first use: a frame without overlays never pays for this program.
  if (!_program.Build("Canvas", kCanvasVertexShader, kCanvasFragmentShader)) {
    _failed = true;
    return false;
  }
  GenVertexArrays(1, &_vertexArray);
  GenBuffers(1, &_vertexBuffer);
  GenBuffers(1, &_indexBuffer);
  BindVertexArray(_vertexArray);
  std::vector<std::uint16_t> indices;
  indices.reserve(kMaxQuads * 6);
  for (std::size_t quad = 0; quad < kMaxQuads; ++quad) {
    // Quad 1 starts at vertex 4 and gets the indices 4, 5, 6, 4, 6, 7. Sixteen-bit indices end at
    // 65535, so kMaxQuads must not exceed 16384.
    const auto base = static_cast<std::uint16_t>(quad * 4);
    for (int corner : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<std::uint16_t>(base + corner));
  }
  // The vertex array records this binding, so it must be bound while the index buffer is. That is
  // why Flush can draw without binding the indices again.
  BindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
  BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
             GL_STATIC_DRAW);
  BindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
  constexpr auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
  EnableVertexAttribArray(0);
  VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(QuadVertex, x)));
  EnableVertexAttribArray(1);
  VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(QuadVertex, u)));
  EnableVertexAttribArray(2);
  VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(QuadVertex, color)));
  BindVertexArray(0);
  _prepared = true;
  return true;
}

bool GlCanvas::Begin(Vec4 area, const PixelRect* clip) {
  _area = area;
  _clipped = clip != nullptr;
  _clip = clip ? *clip : PixelRect{};
  _drawCalls = 0;
  _vertices.clear();
  _texture = 0;
  _coverage = false;
  _scissored = false;
  if (!Prepare()) return false;
  Viewport(static_cast<GLint>(area.x), static_cast<GLint>(area.y), static_cast<GLsizei>(area.z),
           static_cast<GLsizei>(area.w));
  Disable(GL_DEPTH_TEST);
  DepthMask(GL_FALSE);
  Disable(GL_CULL_FACE);
  Enable(GL_BLEND);
  // Alpha has its own factors so that drawing over an opaque target keeps it opaque: source alpha
  // 0.5 over 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  Enable(GL_SCISSOR_TEST);
  ApplyScissor();
  _program.Use();
  _program.Set("uScreenSize", Vec2(area.z, area.w));
  _program.Set("uTexture", 0);
  _program.Set("uCoverage", 0);
  _programCoverage = false;
  ActiveTexture(GL_TEXTURE0);
  return true;
}

void GlCanvas::End() {
  if (!_prepared) return;
  Flush();
  Disable(GL_BLEND);
  Disable(GL_SCISSOR_TEST);
  // Depth writes must come back on because the mask also blocks depth clears. Depth testing and
  // face culling stay off for whatever draws next.
  DepthMask(GL_TRUE);
  BindVertexArray(0);
}

void GlCanvas::ApplyScissor() const {
  // Always inside the screen area, so overlays never paint the bars of a pillar-boxed window.
  Vec4 rect(0.0f, 0.0f, _area.z, _area.w);
  if (_scissored) {
    // Both edges are clamped, not the size: x = -10 with width 30 becomes 0 to 20. Using x0 as the
    // lower limit for x1 keeps the width from going negative.
    const float x0 = std::clamp(_scissor.x, 0.0f, _area.z);
    const float y0 = std::clamp(_scissor.y, 0.0f, _area.w);
    const float x1 = std::clamp(_scissor.x + _scissor.z, x0, _area.z);
    const float y1 = std::clamp(_scissor.y + _scissor.w, y0, _area.w);
    rect = {x0, y0, x1 - x0, y1 - y0};
  }
  const auto x = static_cast<int>(std::lround(_area.x + rect.x));
  const auto y = static_cast<int>(std::lround(_area.y + rect.y));
  PixelRect box{x, y, x + static_cast<int>(std::lround(rect.z)), y + static_cast<int>(std::lround(rect.w))};
  if (_clipped) box = box.Intersected(_clip);
  // Rectangles that do not meet can leave a negative size, which glScissor rejects, keeping the
  // previous rectangle in force.
  if (box.IsEmpty()) box = {};
  Scissor(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
}

void GlCanvas::AddQuad(Vec4 rect, Vec4 uv, Color color, GLuint texture, bool coverage) {
  if (!_prepared || rect.z <= 0.0f || rect.w <= 0.0f) return;
  // The queue holds quads of one texture only, and fullness is checked before adding, so it never
  // outgrows the index buffer.
  if (texture != _texture || _vertices.size() >= kMaxQuads * 4) {
    Flush();
    _texture = texture;
    _coverage = coverage;
  }
  const std::uint8_t c[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  const float x0 = rect.x;
  const float y0 = rect.y;
  const float x1 = rect.x + rect.z;
  const float y1 = rect.y + rect.w;
  // The data's first row (v0) belongs at the top of the rect; screen y grows upwards.
  _vertices.push_back({x0, y1, uv.x, uv.y, {c[0], c[1], c[2], c[3]}});
  _vertices.push_back({x0, y0, uv.x, uv.w, {c[0], c[1], c[2], c[3]}});
  _vertices.push_back({x1, y0, uv.z, uv.w, {c[0], c[1], c[2], c[3]}});
  _vertices.push_back({x1, y1, uv.z, uv.y, {c[0], c[1], c[2], c[3]}});
}

void GlCanvas::FillRect(Vec4 rect, Color color) {
  if (!_prepared) return;
  AddQuad(rect, {0.0f, 0.0f, 1.0f, 1.0f}, color, _textures.White(), false);
}

void GlCanvas::DrawTexture(Vec4 rect, const Texture& texture, Vec4 uv, Color tint) {
  if (!_prepared) return;
  const GLuint name = _textures.Get(texture);
  AddQuad(rect, uv, tint, name, texture.Format() == TextureFormat::R8);
}

void GlCanvas::SetScissor(Vec4 rect) {
  // Waiting quads were queued under the old rectangle and must be drawn before it changes.
  Flush();
  _scissored = true;
  _scissor = rect;
  if (_prepared) ApplyScissor();
}

void GlCanvas::ClearScissor() {
  Flush();
  _scissored = false;
  if (_prepared) ApplyScissor();
}

void GlCanvas::Flush() {
  if (_vertices.empty()) return;
  BindVertexArray(_vertexArray);
  BindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
  BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(QuadVertex)), _vertices.data(),
             GL_STREAM_DRAW);
  BindTexture(GL_TEXTURE_2D, _texture);
  // One-channel textures are read as coverage in the shader: texture swizzles are not in every GL ES.
  if (_coverage != _programCoverage) {
    _program.Set("uCoverage", _coverage ? 1 : 0);
    _programCoverage = _coverage;
  }
  // Four vertices make six indices, so 3 quads are 12 vertices and 18 indices. Vertices are
  // uploaded from the start each time, so the fixed index pattern fits every batch.
  DrawElements(GL_TRIANGLES, static_cast<GLsizei>(_vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
  ++_drawCalls;
  _vertices.clear();
}

}  // namespace engine::gl
