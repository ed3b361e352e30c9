// Maths types of the engine: glm vectors and quaternions, and the sRGB colour the game works in.
// World space: x right, y up, z away from the viewer (a camera with no rotation looks along +z).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline Quat QuatIdentity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// Rotation of angleDegrees about axis (normalised here; a zero axis gives no rotation).
inline Quat AngleAxis(float angleDegrees, Vec3 axis) {
  const float length = glm::length(axis);
  if (length <= 0.0f) return QuatIdentity();
  return glm::angleAxis(glm::radians(angleDegrees), axis / length);
}

// Rotation from Euler angles in degrees, applied about z, then x, then y.
inline Quat EulerDegrees(Vec3 degrees) {
  return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) * AngleAxis(degrees.z, {0, 0, 1});
}

// A half-line: origin and a unit direction.
struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};
  Vec3 At(float distance) const { return origin + direction * distance; }
};

// An sRGB-encoded colour with alpha, each channel 0..1, as the game and its materials hold colours.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static Color FromHex(unsigned rgba);   // 0xRRGGBBAA

  Vec4 ToVec4() const { return {r, g, b, a}; }
  friend constexpr Color operator*(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a * f}; }
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

inline Color Color::FromHex(unsigned rgba) {
  auto channel = [rgba](int shift) { return static_cast<float>((rgba >> shift) & 0xFFu) / 255.0f; };
  return {channel(24), channel(16), channel(8), channel(0)};
}

// The sRGB transfer curve, one channel.
inline float LinearToGamma(float linear) {
  if (linear <= 0.0031308f) return linear * 12.92f;
  return 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
}
inline float GammaToLinear(float gamma) {
  if (gamma <= 0.04045f) return gamma / 12.92f;
  return std::pow((gamma + 0.055f) / 1.055f, 2.4f);
}

}  // namespace engine
