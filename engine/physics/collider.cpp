/*
 * Turns a raycast on any shape into a unit-direction test done by the subclass, and ties each
 * collider's registration with the physics system to its creation and destruction steps.
 */
#include "engine/physics/collider.h"

#include "engine/core/assert.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_system.h"

namespace engine {

int Collider::Layer() const {
  return Owner().Layer();
}

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) {
  const float length = glm::length(ray.direction);
  ENGINE_ASSERT(length > 0.0f, "Collider::Raycast: the ray has no direction; give it a non-zero direction");
  if (!(maxDistance >= 0.0f)) return false;  // also rejects NaN
  // With a unit direction the shape's distance is in world units: direction (0, 0, 2) becomes (0,
  // 0, 1).
  const Ray unitRay{ray.origin, ray.direction / length};
  float distance = 0.0f;
  if (!IntersectRay(unitRay, maxDistance, distance)) return false;
  // Filled only after a hit, so a miss leaves the caller's data alone.
  hit.collider = this;
  hit.distance = distance;
  hit.point = unitRay.At(distance);
  return true;
}

void Collider::OnCreate() {
  GetRuntime().GetSystem<PhysicsSystem>().Register(*this);
}

void Collider::OnDestroy() {
  // FindSystem: at shut-down the system must not be made again just to be left.
  if (auto* system = GetRuntime().FindSystem<PhysicsSystem>()) system->Unregister(*this);
}

}  // namespace engine
