/*
 * Builds axis-aligned boxes from corners and tests them axis by axis, with touching faces counted
 * as inside.
 */
#include "engine/physics/bounds.h"

namespace engine {

Bounds Bounds::FromMinMax(Vec3 min, Vec3 max) {
  const Vec3 low = glm::min(min, max);
  const Vec3 high = glm::max(min, max);
  // Corners at 4 and -2 on an axis give centre 1 and extent 3; sorting them first keeps extents
  // from going negative.
  return {(low + high) * 0.5f, (high - low) * 0.5f};
}

bool Bounds::Contains(Vec3 point) const {
  const Vec3 low = Min();
  const Vec3 high = Max();
  return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y && point.z >= low.z &&
         point.z <= high.z;
}

bool Bounds::Intersects(const Bounds& other) const {
  const Vec3 distance = glm::abs(center - other.center);
  const Vec3 reach = extents + other.extents;
  return distance.x <= reach.x && distance.y <= reach.y && distance.z <= reach.z;
}

void Bounds::Encapsulate(Vec3 point) {
  *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

}  // namespace engine
