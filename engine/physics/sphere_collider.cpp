/*
 * Tests a ray against a sphere in world space, working out centre and radius from the owner's
 * transform on each query, so nothing is cached.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"

namespace engine {

Vec3 SphereCollider::WorldCenter() const {
  return Owner().TransformPoint(center);
}

float SphereCollider::WorldRadius() const {
  const Vec3 scale = glm::abs(Owner().LossyScale());
  return std::fabs(radius) * std::max({scale.x, scale.y, scale.z});
}

Bounds SphereCollider::WorldBounds() const {
  return {WorldCenter(), Vec3(WorldRadius())};
}

bool SphereCollider::IntersectRay(const Ray& unitRay, float maxDistance, float& distance) const {
  const float worldRadius = WorldRadius();
  const Vec3 toOrigin = unitRay.origin - WorldCenter();
  const float c = glm::dot(toOrigin, toOrigin) - worldRadius * worldRadius;
  if (c <= 0.0f) {  // starts inside or on the surface
    distance = 0.0f;
    return true;
  }
  // For a unit direction the hits lie at -b ± sqrt(b * b - c). From 5 units away, aimed at the
  // centre with radius 0.5: b = -5, c = 24.75, discriminant 0.25, entry 4.5.
  const float b = glm::dot(toOrigin, unitRay.direction);
  if (b > 0.0f) return false;  // outside and pointing away
  const float discriminant = b * b - c;
  if (discriminant < 0.0f) return false;
  const float entry = -b - std::sqrt(discriminant);
  if (entry > maxDistance) return false;
  distance = std::max(entry, 0.0f);
  return true;
}

}  // namespace engine
