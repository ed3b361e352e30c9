/*
 * Builds clips out of keyed curves and works out a curve's value at a given time. The builders
 * check the keys once, on the way in, so sampling can count on at least one key and on ascending
 * times. A caller turns its running time into clip time with LocalTime and then samples each
 * curve; both samplers use Locate to find the two neighbouring keys and the eased weight between
 * them.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/assert.h"

namespace engine {
namespace {

template <class Key>
bool Ascending(const std::vector<Key>& keys) {
  return std::is_sorted(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

float Eased(float u, KeyEase ease) {
  switch (ease) {
    case KeyEase::Linear: return u;
    // A quarter of the way in time is less in value: u = 0.25 gives 0.0625 * 2.5 = 0.156.
    case KeyEase::SmoothStep: return u * u * (3.0f - 2.0f * u);
  }
  return u;
}

// The pair of keys around time and how far between them it lies (eased); clamps outside the keys.
struct Segment {
  std::size_t first;
  std::size_t second;
  float weight;
};

template <class Key>
Segment Locate(const std::vector<Key>& keys, float time) {
  // Needs at least one key: on an empty list this subtraction would wrap round.
  const std::size_t last = keys.size() - 1;
  if (time <= keys.front().time) return {0, 0, 0.0f};
  if (time >= keys.back().time) return {last, last, 0.0f};
  // The first key later than time; time lies strictly inside the keys, so it is neither the first nor past the end.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& key) { return t < key.time; });
  // With keys at 0, 1, 1 and 2, time 1 finds index 3, so the segment starts at the later of the
  // two equal keys. That is how equal times make a jump.
  const auto second = static_cast<std::size_t>(next - keys.begin());
  const Key& a = keys[second - 1];
  const Key& b = keys[second];
  const float span = b.time - a.time;  // > 0: upper_bound skips keys at equal times
  return {second - 1, second, Eased((time - a.time) / span, a.ease)};
}

}  // namespace

Vec3 AnimationCurve::SampleVector(float time) const {
  ENGINE_ASSERT(!vectorKeys.empty(), "AnimationCurve::SampleVector on a curve without vector keys");
  const Segment s = Locate(vectorKeys, time);
  return glm::mix(vectorKeys[s.first].value, vectorKeys[s.second].value, s.weight);
}

Quat AnimationCurve::SampleRotation(float time) const {
  ENGINE_ASSERT(!rotationKeys.empty(), "AnimationCurve::SampleRotation on a curve without rotation keys");
  const Segment s = Locate(rotationKeys, time);
  if (s.first == s.second) return rotationKeys[s.first].value;
  // The weight is already eased by the first key's ease, so slerp only has to interpolate the
  // angle.
  return glm::normalize(glm::slerp(rotationKeys[s.first].value, rotationKeys[s.second].value, s.weight));
}

AnimationClip::AnimationClip(std::string clipName, float lengthSeconds, bool loops)
    : name(std::move(clipName)), length(lengthSeconds), loop(loops) {
  ENGINE_ASSERT(length > 0.0f, "AnimationClip: give the clip a length above 0 s (normalized time divides by it)");
}

AnimationClip& AnimationClip::AddPositionCurve(std::string path, std::vector<Vec3Key> keys) {
  return AddVectorCurve(std::move(path), CurveProperty::LocalPosition, std::move(keys));
}

AnimationClip& AnimationClip::AddScaleCurve(std::string path, std::vector<Vec3Key> keys) {
  return AddVectorCurve(std::move(path), CurveProperty::LocalScale, std::move(keys));
}

AnimationClip& AnimationClip::AddVectorCurve(std::string path, CurveProperty property, std::vector<Vec3Key> keys) {
  ENGINE_ASSERT(!keys.empty(), "AnimationClip: a curve needs at least one key");
  ENGINE_ASSERT(Ascending(keys), "AnimationClip: list a curve's keys in ascending time");
  AnimationCurve curve;
  curve.path = std::move(path);
  curve.property = property;
  curve.vectorKeys = std::move(keys);
  _curves.push_back(std::move(curve));
  return *this;
}

AnimationClip& AnimationClip::AddRotationCurve(std::string path, std::vector<QuatKey> keys) {
  ENGINE_ASSERT(!keys.empty(), "AnimationClip: a curve needs at least one key");
  ENGINE_ASSERT(Ascending(keys), "AnimationClip: list a curve's keys in ascending time");
  // Slerp expects unit quaternions, so the clip's own copy of the keys is normalized here, once.
  for (QuatKey& key : keys) key.value = glm::normalize(key.value);
  AnimationCurve curve;
  curve.path = std::move(path);
  curve.property = CurveProperty::LocalRotation;
  curve.rotationKeys = std::move(keys);
  _curves.push_back(std::move(curve));
  return *this;
}

float AnimationClip::LocalTime(double timeInState) const {
  const double span = static_cast<double>(length);
  if (!loop) return static_cast<float>(std::clamp(timeInState, 0.0, span));
  // fmod keeps the sign of its first argument, so negative times are moved up by one length. For a
  // 2 s clip, 5 gives 1, -0.5 gives 1.5, and exactly 2 gives 0.
  double wrapped = std::fmod(timeInState, span);
  if (wrapped < 0.0) wrapped += span;
  return static_cast<float>(wrapped);
}

}  // namespace engine
