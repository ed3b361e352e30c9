#include "board/input_helper.h"

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"

std::vector<engine::Touch> InputHelper::GetTouches() {
  return engine::GameInput().GameTouches();
}

const engine::Camera* InputHelper::TouchCamera() {
  static const engine::Runtime* runtime = nullptr;
  static std::uint64_t frame = 0;
  static engine::Ref<engine::Camera> camera;
  const engine::Runtime& current = engine::GetRuntime();
  const std::uint64_t now = current.GetClock().FrameCount();
  if (&current != runtime || now != frame || !camera.IsLive()) {
    runtime = &current;
    frame = now;
    camera = engine::Ref<engine::Camera>(engine::Camera::Main());
  }
  return camera.Get();
}
