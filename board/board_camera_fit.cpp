#include "board/board_camera_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"

BoardCameraFit::Pose BoardCameraFit::PoseFor(engine::Vec2 frameMin, engine::Vec2 frameMax, float distance,
                                             float aspect) {
  const engine::Vec2 centre = 0.5f * (frameMin + frameMax);
  const engine::Vec2 half = 0.5f * glm::abs(frameMax - frameMin);
  // The half height the screen must show: the frame's own, or what its width needs on this aspect.
  const float halfHeight = std::max(half.y, half.x / std::max(aspect, 1e-3f));
  return {{centre.x, centre.y, -distance}, glm::degrees(2.0f * std::atan(halfHeight / distance))};
}

void BoardCameraFit::SetFrame(engine::Vec2 min, engine::Vec2 max) {
  frameMin = min;
  frameMax = max;
  Fit();
}

void BoardCameraFit::Fit() {
  auto* camera = GetComponent<engine::Camera>();
  if (!camera) return;
  const engine::Vec3 at = Owner().Position();
  const float distance = -at.z;  // to the plane z = 0
  if (distance <= 0.0f) return;
  const Pose pose = PoseFor(frameMin, frameMax, distance, camera->Aspect());
  // Only a change is written: the renderer draws the whole screen again for a moved camera.
  if (glm::distance(pose.position, at) > 1e-5f) Owner().SetPosition(pose.position);
  if (std::abs(pose.fieldOfView - camera->fieldOfView) > 1e-4f) camera->fieldOfView = pose.fieldOfView;
}
