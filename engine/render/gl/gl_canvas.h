// GlCanvas: the renderer's Canvas2D. Quads are collected into one vertex stream and drawn in as few calls
// as the texture and scissor changes allow; drawing stays inside the game's screen area.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/canvas_2d.h"
#include "engine/render/gl/gpu_texture_cache.h"
#include "engine/render/gl/shader_program.h"
#include "engine/render/redraw_plan.h"

namespace engine::gl {

class GlCanvas final : public Canvas2D {
 public:
  explicit GlCanvas(GpuTextureCache& textures) : _textures(textures) {}
  ~GlCanvas() override;
  GlCanvas(const GlCanvas&) = delete;
  GlCanvas& operator=(const GlCanvas&) = delete;

  // Starts a canvas over the screen area `area` (x, y, width, height in framebuffer pixels); false if
  // the program cannot be built (then nothing is drawn). With `clip` (framebuffer pixels) it draws only
  // inside it: every scissor is cut down to it.
  bool Begin(Vec4 area, const PixelRect* clip = nullptr);
  void End();                                           // draws what is left and restores the GL state it changed
  std::size_t DrawCalls() const { return _drawCalls; }  // since Begin

  int Width() const override { return static_cast<int>(_area.z); }
  int Height() const override { return static_cast<int>(_area.w); }
  void FillRect(Vec4 rect, Color color) override;
  void DrawTexture(Vec4 rect, const Texture& texture, Vec4 uv, Color tint) override;
  void SetScissor(Vec4 rect) override;
  void ClearScissor() override;

 private:
  struct QuadVertex {
    float x, y, u, v;
    std::uint8_t color[4];
  };
  static constexpr std::size_t kMaxQuads = 8192;  // per draw call; 16-bit indices

  bool Prepare();
  void AddQuad(Vec4 rect, Vec4 uv, Color color, GLuint texture, bool coverage);
  void Flush();
  void ApplyScissor() const;

  GpuTextureCache& _textures;
  ShaderProgram _program;
  bool _prepared = false;
  bool _failed = false;
  GLuint _vertexArray = 0;
  GLuint _vertexBuffer = 0;
  GLuint _indexBuffer = 0;
  std::vector<QuadVertex> _vertices;
  GLuint _texture = 0;             // of the quads collected so far
  bool _coverage = false;          // that texture has one channel: coverage of white
  bool _programCoverage = false;   // what the program's uCoverage says now
  Vec4 _area{0.0f};
  bool _scissored = false;
  Vec4 _scissor{0.0f};
  bool _clipped = false;
  PixelRect _clip;
  std::size_t _drawCalls = 0;
};

}  // namespace engine::gl
