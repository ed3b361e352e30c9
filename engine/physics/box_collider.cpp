#include "engine/physics/box_collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/scene_object.h"

namespace engine {

Bounds BoxCollider::WorldBounds() const {
  const Mat4& toWorld = Owner().LocalToWorld();
  const Vec3 half = glm::abs(size) * 0.5f;
  Vec3 low(std::numeric_limits<float>::max());
  Vec3 high(std::numeric_limits<float>::lowest());
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
    const Vec3 world(toWorld * Vec4(center + sign * half, 1.0f));
    low = glm::min(low, world);
    high = glm::max(high, world);
  }
  return Bounds::FromMinMax(low, high);
}

bool BoxCollider::IntersectRay(const Ray& unitRay, float maxDistance, float& distance) const {
  const Mat4& toWorld = Owner().LocalToWorld();
  // A box scaled to nothing along some axis cannot be inverted into; it is too thin to be hit.
  if (std::fabs(glm::determinant(glm::mat3(toWorld))) < 1e-12f) return false;
  const Mat4 toLocal = glm::affineInverse(toWorld);
  // The transform is affine, so a point at distance t along the world ray is the point at the same t
  // along the local ray (whose direction is no longer of unit length).
  const Vec3 origin(toLocal * Vec4(unitRay.origin, 1.0f));
  const Vec3 direction(toLocal * Vec4(unitRay.direction, 0.0f));
  const Vec3 half = glm::abs(size) * 0.5f;
  const Vec3 low = center - half;
  const Vec3 high = center + half;

  float enter = 0.0f;  // the ray starts at its origin: a box around the origin is hit at 0
  float leave = maxDistance;
  for (int axis = 0; axis < 3; ++axis) {
    if (direction[axis] == 0.0f) {
      if (origin[axis] < low[axis] || origin[axis] > high[axis]) return false;
      continue;
    }
    const float inverse = 1.0f / direction[axis];
    float slabIn = (low[axis] - origin[axis]) * inverse;
    float slabOut = (high[axis] - origin[axis]) * inverse;
    if (slabIn > slabOut) std::swap(slabIn, slabOut);
    enter = std::max(enter, slabIn);
    leave = std::min(leave, slabOut);
    if (enter > leave) return false;
  }
  distance = enter;
  return true;
}

}  // namespace engine
