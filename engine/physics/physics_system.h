// PhysicsSystem: the runtime's colliders, raycasts against them, and press/release dispatch.
// Made with runtime.GetSystem<PhysicsSystem>() (a collider's creation step does it).
//
// Raycasts see the colliders that are active and enabled and whose object's layer bit is set in the
// mask. A collider removed during a frame is still seen until the removal flush, like its object is
// still among its parent's children (engine/core/runtime.h). A ray that starts inside a collider hits
// it at distance 0, at the ray's origin: inside a pin or a button counts as on it. Of hits at the same
// distance the collider created first wins.
//
// Press and release, in the input phase (after the UI, which claims the touches that begin on it):
// - Of this frame's game touches (Input::GameTouches: the UI's are left out), the first that began
//   this frame casts a ray from Camera::Main() through its position, on every layer but
//   kIgnoreRaycastLayer. The nearest hit's object gets OnPress() on each of its active and enabled
//   components, in their order.
// - One press at a time: while a touch holds a press, other touches press nothing.
// - When the pressing touch ends or is cancelled (or its finger began a new touch), the same object's
//   active and enabled components get OnRelease(), wherever the pointer is by then; if the object was
//   removed in the meantime, nothing is called. A release is dispatched before a new press in a frame.
#pragma once

#include <limits>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;

namespace physics {
inline constexpr int kIgnoreRaycastLayer = 2;                               // presses never see this layer
inline constexpr int kAllLayers = -1;                                       // every layer bit set
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);   // what a press casts against
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();  // no distance limit
}  // namespace physics

class PhysicsSystem final : public RuntimeSystem {
 public:
  int Order() const override { return 100; }  // input hook after the UI's, so claimed touches are known
  void OnInput(Runtime& runtime) override;    // press/release dispatch (see above)

  // The nearest hit within maxDistance on the layers of layerMask; false (and hit untouched) if none.
  bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit) const;
  // Every hit within maxDistance on the layers of layerMask, nearest first.
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask) const;

  std::size_t ColliderCount() const { return _colliders.size(); }  // colliders registered now
  SceneObject* PressedObject() const { return _pressed.Get(); }    // holds the current press, or nullptr

 private:
  friend class Collider;
  void Register(Collider& collider);    // from a collider's creation step
  void Unregister(Collider& collider);  // from its destruction step
  bool Candidate(const Collider& collider, int layerMask) const;
  void Dispatch(SceneObject& object, bool press);
  void DispatchRelease();

  std::vector<Collider*> _colliders;  // in creation order
  Ref<SceneObject> _pressed;          // the object that got the current press
  int _pressFinger = 0;               // the finger of that press, while _pressing
  bool _pressing = false;
  bool _warnedNoCamera = false;  // the missing-camera warning is written once
};

namespace physics {
// The same casts through the current runtime's PhysicsSystem.
bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit);  // nearest hit
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
             int layerMask = kDefaultRaycastLayers);  // nearest hit, defaults
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                   int layerMask = kDefaultRaycastLayers);  // every hit, nearest first
}  // namespace physics

}  // namespace engine
