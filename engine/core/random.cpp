#include "engine/core/random.h"

#include <cmath>
#include <numbers>
#include <random>

namespace engine::random {
namespace {

std::mt19937_64& Generator() {
  static std::mt19937_64 generator{std::random_device{}()};
  return generator;
}

}  // namespace

void Seed(std::uint64_t seed) { Generator().seed(seed); }

int Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> distribution(minInclusive, maxExclusive - 1);
  return distribution(Generator());
}

float Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // uniform_real_distribution excludes its upper end; nextafter makes the range closed.
  std::uniform_real_distribution<float> distribution(minInclusive, std::nextafter(maxInclusive, INFINITY));
  return distribution(Generator());
}

float Value() { return Range(0.0f, 1.0f); }

Vec2 InsideUnitCircle() {
  // Radius from the square root of a uniform draw gives a uniform density over the disc.
  const float radius = std::sqrt(Value());
  const float angle = Range(0.0f, 2.0f * std::numbers::pi_v<float>);
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

Quat Rotation() {
  // Shoemake's method: uniform over SO(3).
  const float u1 = Value();
  const float u2 = Range(0.0f, 2.0f * std::numbers::pi_v<float>);
  const float u3 = Range(0.0f, 2.0f * std::numbers::pi_v<float>);
  const float a = std::sqrt(1.0f - u1);
  const float b = std::sqrt(u1);
  return glm::normalize(Quat(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

}  // namespace engine::random
