/*
 * Recomputes the smallest vertical field of view that shows the whole area from the camera's
 * present distance and aspect.
 */
#include "board/board_camera_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"

float BoardCameraFit::FieldOfViewFor(engine::Vec2 area, float distance, float aspect) {
  const float byHeight = 2.0f * std::atan(0.5f * area.y / distance);
  const float byWidth = 2.0f * std::atan(0.5f * area.x / (distance * std::max(aspect, 1e-3f)));
  // The larger angle fits both extents: 9 by 16 at distance 10, aspect 0.45, needs 77.3 degrees by
  // height but 90 by width.
  return glm::degrees(std::max(byHeight, byWidth));
}

void BoardCameraFit::Fit() {
  auto* camera = GetComponent<engine::Camera>();
  if (!camera) return;
  const float distance = -Owner().Position().z;  // to the plane z = 0
  // At or past the plane no angle fits, so the old one stays.
  if (distance <= 0.0f) return;
  const float fov = FieldOfViewFor(visibleArea, distance, camera->Aspect());
  if (std::abs(fov - camera->fieldOfView) > 1e-4f) camera->fieldOfView = fov;
}
