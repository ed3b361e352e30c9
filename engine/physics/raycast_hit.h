// RaycastHit: where a ray met a collider.
#pragma once

#include "engine/core/math.h"

namespace engine {

class Collider;

struct RaycastHit {
  Collider* collider = nullptr;  // the collider that was hit; valid until the end of the frame
  Vec3 point{0.0f};              // world point of the hit (the ray's origin when it starts inside)
  float distance = 0.0f;         // along the ray from its origin; 0 when the ray starts inside
};

}  // namespace engine
