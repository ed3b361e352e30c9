/*
 * Keeps a list of registered colliders, casts rays against it and turns touches into press and
 * release calls. Colliders enter and leave the list through their own creation and destruction
 * steps, and each cast filters it by activity and layer. The input hook first settles the press
 * already held, then looks for a new one, using the same raycast as other callers. The held object
 * and its finger carry over between frames to pair a release with its press.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"

namespace engine {

// [SECTION] registry

void PhysicsSystem::Register(Collider& collider) {
  // A duplicate entry would appear twice in RaycastAll's results.
  ENGINE_ASSERT(std::find(_colliders.begin(), _colliders.end(), &collider) == _colliders.end(),
                "PhysicsSystem::Register: collider registered twice; only its creation step registers it");
  _colliders.push_back(&collider);
}

void PhysicsSystem::Unregister(Collider& collider) {
  // Erasing keeps the order of the rest, on which ties between equal distances depend.
  std::erase(_colliders, &collider);
}

bool PhysicsSystem::Candidate(const Collider& collider, int layerMask) const {
  if (!collider.IsActiveAndEnabled()) return false;
  // Layer 2 gives bit 4, which the default mask ~4 lacks, so that layer is skipped. The layer must
  // stay within 0..31 for the shift to be valid.
  const auto layerBit = std::uint32_t{1} << static_cast<std::uint32_t>(collider.Layer());
  return (static_cast<std::uint32_t>(layerMask) & layerBit) != 0;
}

// [SECTION] raycasts

bool PhysicsSystem::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit) const {
  bool found = false;
  RaycastHit nearest;
  // Each hit shortens the limit for the colliders after it: once one is found at 5, a box entered
  // at 8 is rejected by its own test. One at exactly 5 can still pass, hence the second
  // comparison.
  for (Collider* collider : _colliders) {
    if (!Candidate(*collider, layerMask)) continue;
    RaycastHit candidate;
    // Strictly nearer only: of equal distances the earlier collider stays.
    if (collider->Raycast(ray, found ? nearest.distance : maxDistance, candidate) &&
        (!found || candidate.distance < nearest.distance)) {
      nearest = candidate;
      found = true;
    }
  }
  if (found) hit = nearest;
  return found;
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(const Ray& ray, float maxDistance, int layerMask) const {
  std::vector<RaycastHit> hits;
  for (Collider* collider : _colliders) {
    if (!Candidate(*collider, layerMask)) continue;
    RaycastHit candidate;
    if (collider->Raycast(ray, maxDistance, candidate)) hits.push_back(candidate);
  }
  // A stable sort leaves hits at equal distances in list order, matching the tie rule of the
  // single cast.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

// [SECTION] press and release

void PhysicsSystem::Dispatch(SceneObject& object, bool press) {
  // A handler may add or remove components: the list is taken first, and each is looked up again.
  std::vector<Ref<Component>> targets;
  targets.reserve(static_cast<std::size_t>(object.ComponentCount()));
  for (int i = 0; i < object.ComponentCount(); ++i) targets.emplace_back(&object.GetComponentAt(i));
  for (const Ref<Component>& target : targets) {
    Component* component = target.Get();
    // An earlier handler in this loop may have destroyed or disabled this component, so its state
    // is checked just before its call.
    if (!component || component->_destroyed || !component->IsActiveAndEnabled()) continue;
    if (press) {
      component->OnPress();
    } else {
      component->OnRelease();
    }
  }
}

void PhysicsSystem::DispatchRelease() {
  // The press is cleared before the handlers run, so PressedObject() is already nullptr inside
  // OnRelease().
  _pressing = false;
  SceneObject* object = _pressed.Get();
  _pressed.Reset();
  if (object) Dispatch(*object, false);
}

void PhysicsSystem::OnInput(Runtime& runtime) {
  const Input& input = runtime.GetInput();

  if (_pressing) {
    // The whole touch list: a touch the UI claims later on still ends the press it made.
    const auto& touches = input.AllTouches();
    auto own = std::find_if(touches.begin(), touches.end(),
                            [this](const Touch& touch) { return touch.fingerId == _pressFinger; });
    // Began: the finger was lifted and put down again before its end was seen; the old touch is over.
    if (own == touches.end() || own->phase == TouchPhase::Ended || own->phase == TouchPhase::Cancelled ||
        own->phase == TouchPhase::Began) {
      DispatchRelease();
    }
  }
  // Checked again because the release above may just have ended the press, which lets a new touch
  // press in the same frame.
  if (_pressing) return;

  const std::vector<Touch> touches = input.GameTouches();
  // Only the first touch that began is tried: if its ray hits nothing, a second one from the same
  // frame presses nothing either.
  auto began =
      std::find_if(touches.begin(), touches.end(), [](const Touch& touch) { return touch.phase == TouchPhase::Began; });
  if (began == touches.end()) return;

  Camera* camera = Camera::Main();
  if (!camera) {
    if (!_warnedNoCamera) log::Warning("[PhysicsSystem] A touch began but no camera is active: nothing is pressed");
    _warnedNoCamera = true;
    return;
  }
  RaycastHit hit;
  if (!Raycast(camera->ScreenPointToRay(began->position), physics::kInfinity, physics::kDefaultRaycastLayers, hit))
    return;
  SceneObject& object = hit.collider->Owner();
  // Recorded before the dispatch, so handlers already see this object as pressed, and its release
  // follows even if OnPress() disables the collider.
  _pressing = true;
  _pressFinger = began->fingerId;
  _pressed = &object;
  Dispatch(object, true);
}

// [SECTION] the current runtime's casts

namespace physics {

bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit) {
  return Runtime::Current().GetSystem<PhysicsSystem>().Raycast(ray, maxDistance, layerMask, hit);
}

// Takes the hit before the limits so that those can have defaults, then forwards to the overload
// above.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  return Raycast(ray, maxDistance, layerMask, hit);
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  return Runtime::Current().GetSystem<PhysicsSystem>().RaycastAll(ray, maxDistance, layerMask);
}

}  // namespace physics
}  // namespace engine
