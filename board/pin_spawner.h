// PinSpawner: the menu's backdrop of falling, spinning pins. On its first frame it copies pinPrefab poolSize times
// into a disc around itself (as its children, each at a random rotation and a random size); from then on every pin
// falls and spins each frame and is lifted back up once it has dropped below a fixed world height. No pin is made or
// removed after the first frame, so the backdrop costs no allocation while the menu runs.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/fresh.h"
#include "engine/core/math.h"
#include "engine/core/object_template.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

class PinSpawner : public engine::ComponentOf<PinSpawner> {
 public:
  static constexpr float kStartRadius = 10.0f;  // world units around the spawner where pins start (x, y)
  static constexpr float kMinScale = 1.0f;      // smallest random scale factor
  static constexpr float kMaxScale = 5.0f;      // largest random scale factor (both ends can be drawn)
  static constexpr float kFallSpeed = 4.0f;     // world units per second, along -y
  static constexpr float kWrapHeight = -12.0f;  // an absolute world height: a pin below it is lifted
  static constexpr float kWrapLift = 24.0f;     // how far a pin is lifted, along +y
  static constexpr float kSpinDegrees = 90.0f;  // per second, about the pin's own (1, 1, 1) axis

  engine::TemplateRef pinPrefab;  // the pin to copy (set with the scene)
  int poolSize = 16;              // the number of pins; 0 gives an empty backdrop

  const std::vector<engine::Ref<engine::SceneObject>>& Pool() const { return *_pinPool; }  // the pins, in order

 protected:
  void OnFirstFrame() override;  // makes the pool
  void OnFrame() override;       // moves every pin of the pool

 private:
  engine::Fresh<std::vector<engine::Ref<engine::SceneObject>>> _pinPool;
};
