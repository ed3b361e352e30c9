/*
 * Replays the UiSystem's draw list on the renderer's 2D canvas whenever the overlay callback runs.
 * Quads go out in list order, so later ones cover earlier ones.
 */
#include "engine/ui/gl/ui_overlay.h"

#include "engine/render/overlay_list.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

std::uint64_t UiOverlay::Install(Runtime& runtime, int order) {
  runtime.GetSystem<UiSystem>();
  // The callback keeps this pointer, so the runtime must outlive the registration. The UiSystem is
  // looked up on each run instead, and nothing is drawn when it is gone.
  Runtime* owner = &runtime;
  return runtime.GetSystem<OverlayList>().Add(order, [owner](Canvas2D& canvas) {
    if (const UiSystem* ui = owner->FindSystem<UiSystem>()) Submit(ui->GetDrawList(), canvas);
  });
}

void UiOverlay::Submit(const DrawList& list, Canvas2D& canvas) {
  const UiRect screen{0.0f, 0.0f, static_cast<float>(canvas.Width()), static_cast<float>(canvas.Height())};
  // The scissor changes only between groups of quads (a scroll list's contents): set it only then, since
  // every change ends the canvas's current batch.
  bool scissored = false;
  UiRect current;
  for (const UiQuad& quad : list.Quads()) {
    // A scissor that covers the canvas cuts nothing and counts as none, which saves a batch break.
    const bool whole = quad.scissor.x <= 0.0f && quad.scissor.y <= 0.0f && quad.scissor.XMax() >= screen.XMax() &&
                       quad.scissor.YMax() >= screen.YMax();
    if (whole && scissored) {
      canvas.ClearScissor();
      scissored = false;
    } else if (!whole && (!scissored || !(quad.scissor == current))) {
      canvas.SetScissor({quad.scissor.x, quad.scissor.y, quad.scissor.width, quad.scissor.height});
      current = quad.scissor;
      scissored = true;
    }
    const Vec4 rect{quad.rect.x, quad.rect.y, quad.rect.width, quad.rect.height};
    // A quad whose texture id is not in the list is skipped.
    if (quad.texture == 0) {
      canvas.FillRect(rect, quad.color);
    } else if (const Texture* texture = list.FindTexture(quad.texture)) {
      canvas.DrawTexture(rect, *texture, {quad.uv.x, quad.uv.y, quad.uv.XMax(), quad.uv.YMax()}, quad.color);
    }
  }
  // Leaves no scissor behind to clip what is drawn on this canvas next.
  if (scissored) canvas.ClearScissor();
}

}  // namespace engine::ui
