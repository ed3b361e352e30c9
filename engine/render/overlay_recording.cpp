/*
 * Stores canvas calls as plain values in one list, so that a frame can be compared with another
 * and played back later. The drawing methods only append, so Begin has to run before each new
 * frame or the old calls stay in front. Both Replay methods pass calls to Play in recorded order,
 * which keeps overlapping quads and scissor changes in effect as they were.
 */
#include "engine/render/overlay_recording.h"

namespace engine {

void OverlayRecording::Begin(int width, int height) {
  _calls.clear();
  _width = width;
  _height = height;
}

// Leaves the texture pointer out, so comparing never reads a texture, which may be gone by then.
bool OverlayRecording::Call::operator==(const Call& other) const {
  return kind == other.kind && rect == other.rect && uv == other.uv && color == other.color &&
         textureId == other.textureId && textureRevision == other.textureRevision;
}

bool OverlayRecording::operator==(const OverlayRecording& other) const {
  return _width == other._width && _height == other._height && _calls == other._calls;
}

void OverlayRecording::FillRect(Vec4 rect, Color color) {
  Call call;
  call.kind = Kind::kFill;
  call.rect = rect;
  call.color = color;
  _calls.push_back(call);
}

void OverlayRecording::DrawTexture(Vec4 rect, const Texture& texture, Vec4 uv, Color tint) {
  Call call;
  call.kind = Kind::kTexture;
  call.rect = rect;
  call.uv = uv;
  call.color = tint;
  call.texture = &texture;
  // Copied now, because a later change to the texture would otherwise alter what this call
  // compares as.
  call.textureId = texture.Id();
  call.textureRevision = texture.Revision();
  _calls.push_back(call);
}

void OverlayRecording::SetScissor(Vec4 rect) {
  Call call;
  call.kind = Kind::kScissor;
  call.rect = rect;
  _calls.push_back(call);
}

void OverlayRecording::ClearScissor() {
  Call call;
  call.kind = Kind::kClearScissor;
  _calls.push_back(call);
}

void OverlayRecording::Play(const Call& call, Canvas2D& canvas) const {
  switch (call.kind) {
    case Kind::kFill: canvas.FillRect(call.rect, call.color); break;
    case Kind::kTexture: canvas.DrawTexture(call.rect, *call.texture, call.uv, call.color); break;
    case Kind::kScissor: canvas.SetScissor(call.rect); break;
    case Kind::kClearScissor: canvas.ClearScissor(); break;
  }
}

void OverlayRecording::Replay(Canvas2D& canvas) const {
  for (const Call& call : _calls) Play(call, canvas);
}

void OverlayRecording::Replay(Canvas2D& canvas, Vec4 clip) const {
  // A pixel more on each side: a quad reaches the pixels whose centres it covers.
  const float x0 = clip.x - 1.0f, y0 = clip.y - 1.0f, x1 = clip.x + clip.z + 1.0f, y1 = clip.y + clip.w + 1.0f;
  for (const Call& call : _calls) {
    // Scissor changes are never skipped: without a ClearScissor, later quads would stay cut by an
    // old rectangle.
    const bool quad = call.kind == Kind::kFill || call.kind == Kind::kTexture;
    // With clip (10, 10, 20, 20) the bounds are 9 and 31: a quad starting at x = 31 or ending at x
    // = 9 is skipped, one starting at 30.5 is played.
    if (quad && (call.rect.x >= x1 || call.rect.y >= y1 || call.rect.x + call.rect.z <= x0 ||
                 call.rect.y + call.rect.w <= y0))
      continue;
    Play(call, canvas);
  }
}

}  // namespace engine
