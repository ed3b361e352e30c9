// SphereCollider: a ball around a point of its scene object. Its world radius is radius times the
// largest absolute component of the object's lossy scale, so a squashed object keeps a round collider
// that encloses it.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public ComponentOf<SphereCollider, Collider> {
 public:
  Vec3 center{0.0f};    // in the object's local space
  float radius = 0.5f;  // in the object's local units

  Vec3 WorldCenter() const;             // center in world space
  float WorldRadius() const;            // radius after the object's scale
  Bounds WorldBounds() const override;  // WorldCenter() ± WorldRadius() on every axis

 protected:
  bool IntersectRay(const Ray& unitRay, float maxDistance, float& distance) const override;
};

}  // namespace engine
