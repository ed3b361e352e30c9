// BoxCollider: a box in its scene object's local space, turned, scaled and moved with the object (and
// its parents), so a rotated or unevenly scaled box is tested as the shape it really is.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
 public:
  Vec3 center{0.0f};  // in the object's local space
  Vec3 size{1.0f};    // full size along the local axes

  Bounds WorldBounds() const override;  // the axis-aligned box around the 8 transformed corners

 protected:
  bool IntersectRay(const Ray& unitRay, float maxDistance, float& distance) const override;
};

}  // namespace engine
