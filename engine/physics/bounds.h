// Bounds: an axis-aligned box in world space, given by its centre and half sizes (extents).
#pragma once

#include "engine/core/math.h"

namespace engine {

struct Bounds {
  Vec3 center{0.0f};   // middle of the box
  Vec3 extents{0.0f};  // half the size along each axis; never negative

  static Bounds FromMinMax(Vec3 min, Vec3 max);  // the box spanning two corners (in any order)

  Vec3 Min() const { return center - extents; }  // the corner with the smallest coordinates
  Vec3 Max() const { return center + extents; }  // the corner with the largest coordinates
  Vec3 Size() const { return extents * 2.0f; }   // full width, height and depth
  bool Contains(Vec3 point) const;               // inside or on a face
  bool Intersects(const Bounds& other) const;    // overlapping or touching
  void Encapsulate(Vec3 point);                  // grows to include point
};

}  // namespace engine
