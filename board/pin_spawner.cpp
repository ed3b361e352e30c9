/*
 * Fills a pool of pins once, then only moves them. OnFirstFrame sizes and fills _pinPool, and
 * OnFrame walks it, scaling fall and spin by the frame time so that speed does not depend on the
 * frame rate.
 */
#include "board/pin_spawner.h"

#include "engine/core/assert.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/platform/motion.h"

void PinSpawner::OnFirstFrame() {
  ENGINE_ASSERT(pinPrefab != nullptr, "PinSpawner needs pinPrefab: set the pin template in the menu scene");
  ENGINE_ASSERT(poolSize >= 0, "PinSpawner.poolSize is negative: set 0 or more pins in the menu scene");

  engine::Runtime& runtime = GetRuntime();
  engine::SceneObject& self = Owner();
  std::vector<engine::Ref<engine::SceneObject>>& pool = *_pinPool;
  pool.assign(static_cast<std::size_t>(poolSize), {});
  for (std::size_t i = 0; i < pool.size(); ++i) {
    const engine::Vec2 disc = engine::random::InsideUnitCircle() * kStartRadius;
    const engine::Vec3 position = self.Position() + engine::Vec3(disc.x, disc.y, 0.0f);
    const engine::Quat rotation = engine::random::Rotation();
    engine::SceneObject& pin = runtime.Instantiate(*pinPrefab, position, rotation, &self);
    pool[i] = pin;
    // The random factor multiplies the template's own scale instead of replacing it.
    pin.SetLocalScale(pin.LocalScale() * engine::random::Range(kMinScale, kMaxScale));
  }
}

void PinSpawner::OnFrame() {
  // Asked every frame, so a change of the setting takes effect at once and the pins resume from
  // where they stopped.
  if (engine::ReduceMotion()) return;  // the pins stand still where they are
  const float delta = GetRuntime().GetClock().DeltaTime();
  const engine::Vec3 fall(0.0f, -kFallSpeed * delta, 0.0f);
  const engine::Vec3 lift(0.0f, kWrapLift, 0.0f);
  const engine::Vec3 spinAxis = glm::normalize(engine::Vec3(1.0f, 1.0f, 1.0f));
  for (const engine::Ref<engine::SceneObject>& ref : *_pinPool) {
    engine::SceneObject* pin = ref.Get();
    if (!pin) continue;  // only a scene unload removes pins, and it takes the spawner with them
    pin->Translate(fall, engine::Space::World);
    // Adding a fixed lift keeps the overshoot: a pin at -12.5 goes to 11.5, so pins hold their
    // vertical distances.
    if (pin->Position().y < kWrapHeight) pin->Translate(lift, engine::Space::World);
    pin->Rotate(spinAxis, kSpinDegrees * delta, engine::Space::Self);
  }
}
