// UiOverlay: draws the UiSystem's draw list (engine/ui/draw_list.h) through the renderer's 2D overlay API
// (engine/render/canvas_2d.h), as one of the overlay callbacks run after the 3D scene
// (engine/render/overlay_list.h). The UiSystem builds its list in the render phase before the renderer
// draws (its Order() is lower), so each frame shows that frame's UI.
//
//   engine::ui::UiOverlay::Install(runtime);   // once, after the renderer exists
#pragma once

#include <cstdint>

#include "engine/core/runtime.h"
#include "engine/render/canvas_2d.h"
#include "engine/ui/draw_list.h"

namespace engine::ui {

class UiOverlay {
 public:
  static constexpr int kOrder = 1000;  // above other overlays (debug text draws below the UI)

  static std::uint64_t Install(Runtime& runtime, int order = kOrder);  // registers; returns the overlay token
  static void Submit(const DrawList& list, Canvas2D& canvas);          // the quads, in order, with their scissors
};

}  // namespace engine::ui
