/*
 * Keeps an enabled label registered with the UiSystem and projects its box through the main camera
 * into a screen rectangle and scale.
 */
#include "engine/ui/world_rich_text_label.h"

#include <glm/geometric.hpp>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

void WorldRichTextLabel::OnEnable() {
  GetRuntime().GetSystem<UiSystem>().AddWorldLabel(*this);
}

void WorldRichTextLabel::OnDisable() {
  if (UiSystem* ui = GetRuntime().FindSystem<UiSystem>()) ui->RemoveWorldLabel(*this);
}

UiFrame WorldRichTextLabel::Placement() const {
  const Camera* camera = Camera::Main();
  if (!camera || size.x <= 0.0f || size.y <= 0.0f) return {};
  const Vec3 position = Owner().Position();
  const Vec3 centre = camera->WorldToScreenPoint(position);
  // A point at or before the near plane has no usable projection.
  if (centre.z <= camera->nearClip) return {};
  // The scale along the camera's own right axis: the same whichever way the label's object turns.
  const float scaleWorld = worldUnitsPerPixel * Owner().LossyScale().x;
  const Vec3 right = camera->Owner().Right();
  // Measured over 100 label pixels: at 0.005 and scale 1 that is 0.5 world units; if it spans 50
  // screen pixels, the scale is 0.5 and a 600x150 box becomes 300x75.
  const Vec3 side = camera->WorldToScreenPoint(position + right * (scaleWorld * 100.0f));
  const float pixelsPerLabelPixel = glm::length(Vec2(side) - Vec2(centre)) / 100.0f;
  // Written negated so that NaN is rejected too.
  if (!(pixelsPerLabelPixel > 0.0f)) return {};
  const Vec2 box = size * pixelsPerLabelPixel;
  return {{centre.x - box.x * pivot.x, centre.y - box.y * pivot.y, box.x, box.y}, Vec2(pixelsPerLabelPixel)};
}

}  // namespace engine::ui
