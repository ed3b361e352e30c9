// OverlayList: the ordered drawing callbacks that run after the 3D scene, once a frame, in the render
// phase (engine/core/runtime.h, phase 8). The UI registers here; the renderer calls Draw with its canvas.
// Callbacks run in ascending order, those with equal order in the order they were added. A callback may
// add or remove callbacks (itself included) while they run: one added first runs in the next frame, one
// removed runs no more, not even later in this frame.
// The renderer records what the callbacks draw and draws it once they all ran (engine/render/overlay_recording.h):
// a texture a callback draws must live until the render phase is over.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/canvas_2d.h"

namespace engine {

class OverlayList : public RuntimeSystem {
 public:
  using Callback = std::function<void(Canvas2D&)>;
  using Token = std::uint64_t;

  Token Add(int order, Callback callback);  // returns the token to remove it with
  void Remove(Token token);                 // unknown tokens are ignored
  bool IsEmpty() const;                     // nothing to draw
  void Draw(Canvas2D& canvas);              // the renderer's: runs every callback in order

 private:
  struct Entry {
    Token token;
    int order;
    Callback callback;
  };
  std::vector<Entry> _entries;  // kept sorted by order, then by token
  Token _nextToken = 0;
  int _drawing = 0;
};

}  // namespace engine
