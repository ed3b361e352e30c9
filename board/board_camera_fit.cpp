#include "board/board_camera_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"

BoardCameraFit::Pose BoardCameraFit::PoseFor(engine::Vec2 frameMin, engine::Vec2 frameMax, float distance,
                                             float aspect, BoardTopStrip strip) {
  aspect = std::max(aspect, 1e-3f);
  engine::Vec2 centre = 0.5f * (frameMin + frameMax);
  const engine::Vec2 half = 0.5f * glm::abs(frameMax - frameMin);
  // The half height the screen must show: the frame's own, or what its width needs on this aspect.
  float halfHeight = std::max(half.y, half.x / aspect);
  const float share = std::clamp(strip.screenFraction, 0.0f, 0.9f);
  const float restTop = std::max(frameMax.y, frameMin.y) - strip.frameHeight;
  if (share > 0.0f && centre.y + halfHeight * (1.0f - 2.0f * share) < restTop) {
    // The screen's strip reaches lower than the frame's: the frame below its strip fills the screen below the
    // screen's, which is wider for its height by 1 / (1 - share); the camera looks that much higher.
    const float restBottom = std::min(frameMax.y, frameMin.y);
    const float restHalf = std::max(0.5f * (restTop - restBottom), half.x * (1.0f - share) / aspect);
    halfHeight = restHalf / (1.0f - share);
    centre.y = 0.5f * (restTop + restBottom) + restHalf * share / (1.0f - share);
  }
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
  const float stripPixels = topStripDp * engine::Screen::PixelsPerDp();
  const BoardTopStrip strip{frameStrip, stripPixels / static_cast<float>(std::max(engine::Screen::Height(), 1))};
  const Pose pose = PoseFor(frameMin, frameMax, distance, camera->Aspect(), strip);
  // Only a change is written: the renderer draws the whole screen again for a moved camera.
  if (glm::distance(pose.position, at) > 1e-5f) Owner().SetPosition(pose.position);
  if (std::abs(pose.fieldOfView - camera->fieldOfView) > 1e-4f) camera->fieldOfView = pose.fieldOfView;
}
