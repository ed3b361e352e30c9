// The one shared random generator of the run, seeded from the operating system at start.
// Tests may seed it to replay a run.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine::random {

void Seed(std::uint64_t seed);               // makes the following draws repeatable
int Range(int minInclusive, int maxExclusive);   // uniform; returns minInclusive when the range is empty
float Range(float minInclusive, float maxInclusive);  // uniform in [min, max]
float Value();                                // uniform in [0, 1]
Vec2 InsideUnitCircle();                      // uniform point in the unit disc
Quat Rotation();                              // uniform random rotation

}  // namespace engine::random
