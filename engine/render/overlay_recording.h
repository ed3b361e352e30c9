// OverlayRecording: a Canvas2D that keeps a frame's overlay drawing (engine/render/overlay_list.h) instead of
// drawing it, to tell whether a frame's overlays equal the last frame's and to draw them later, all or only
// what reaches a rectangle. The renderer records the overlays, and when they did not change it keeps the last
// frame as shown and draws again only where the 3D image changed (engine/render/gl/renderer.h).
//
// Two recordings are equal when they hold the same calls with the same values and the same textures at the
// same content (Texture::Id and Texture::Revision): they draw the same pixels over the same image.
// A recording points at the textures it was given: replay it in the frame it was recorded in.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/canvas_2d.h"

namespace engine {

class OverlayRecording final : public Canvas2D {
 public:
  void Begin(int width, int height);  // forgets what was recorded; the canvas' size
  bool IsEmpty() const { return _calls.empty(); }
  bool operator==(const OverlayRecording& other) const;

  int Width() const override { return _width; }
  int Height() const override { return _height; }
  void FillRect(Vec4 rect, Color color) override;
  void DrawTexture(Vec4 rect, const Texture& texture, Vec4 uv, Color tint) override;
  void SetScissor(Vec4 rect) override;
  void ClearScissor() override;

  // Makes the calls again on `canvas`, in order.
  void Replay(Canvas2D& canvas) const;
  // Only the quads that may reach `clip` (x, y, width, height in the canvas' pixels), and every scissor
  // change: what lies outside the clip is to be cut off by the canvas itself.
  void Replay(Canvas2D& canvas, Vec4 clip) const;

 private:
  enum class Kind : std::uint8_t { kFill, kTexture, kScissor, kClearScissor };
  struct Call {
    Kind kind = Kind::kFill;
    Vec4 rect{0.0f};  // a quad, or the scissor
    Vec4 uv{0.0f};
    Color color;
    const Texture* texture = nullptr;  // kTexture; compared by the two below
    std::uint64_t textureId = 0;
    std::uint64_t textureRevision = 0;

    bool operator==(const Call& other) const;
  };
  void Play(const Call& call, Canvas2D& canvas) const;

  std::vector<Call> _calls;
  int _width = 0;
  int _height = 0;
};

}  // namespace engine
