// AnimationClip: keyed local transforms of the objects under an animator, shared by every animator whose
// controller plays it. A curve names its target by a path of child names from the animator's object
// ("" is that object itself, "Lid" a child, "Cover/Lid" a grandchild) and animates one property.
// Sampling holds the first key's value before it and the last key's value after it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class CurveProperty : std::uint8_t { LocalPosition, LocalRotation, LocalScale };

// How the segment that starts at a key runs to the next key.
enum class KeyEase : std::uint8_t {
  Linear,      // constant rate
  SmoothStep,  // starts and ends at rest (3u² − 2u³)
};

struct Vec3Key {
  float time = 0.0f;               // seconds from the clip's start
  Vec3 value{0.0f};                // local position or local scale
  KeyEase ease = KeyEase::Linear;  // of the segment from this key to the next
};

struct QuatKey {
  float time = 0.0f;               // seconds from the clip's start
  Quat value = QuatIdentity();     // local rotation; segments take the shorter way round (slerp)
  KeyEase ease = KeyEase::Linear;  // of the segment from this key to the next
};

// One animated property of one object. Position and scale curves use vectorKeys, rotation curves
// rotationKeys; the other list stays empty.
struct AnimationCurve {
  std::string path;                    // child names from the animator's object, '/' between them
  CurveProperty property = CurveProperty::LocalPosition;
  std::vector<Vec3Key> vectorKeys;     // for LocalPosition and LocalScale
  std::vector<QuatKey> rotationKeys;   // for LocalRotation

  Vec3 SampleVector(float time) const;    // position or scale at time (seconds)
  Quat SampleRotation(float time) const;  // rotation at time (seconds)
};

class AnimationClip {
 public:
  AnimationClip(std::string clipName, float lengthSeconds, bool loops);  // asserts on a length <= 0

  std::string name;   // for log lines
  float length;       // seconds of one play-through; normalized time counts these
  bool loop;          // plays again from the start after each play-through

  // Builders; keys must be given in ascending time (equal times make a jump).
  AnimationClip& AddPositionCurve(std::string path, std::vector<Vec3Key> keys);   // local position
  AnimationClip& AddRotationCurve(std::string path, std::vector<QuatKey> keys);   // local rotation
  AnimationClip& AddScaleCurve(std::string path, std::vector<Vec3Key> keys);      // local scale

  const std::vector<AnimationCurve>& Curves() const { return _curves; }  // in the order added
  // The clip's own time for a time in its state: wraps for a looping clip, holds at the end otherwise.
  float LocalTime(double timeInState) const;

 private:
  AnimationClip& AddVectorCurve(std::string path, CurveProperty property, std::vector<Vec3Key> keys);

  std::vector<AnimationCurve> _curves;
};

using AnimationClipRef = std::shared_ptr<const AnimationClip>;

// A new clip to fill with the builders and hand to AnimatorController::AddState.
inline std::shared_ptr<AnimationClip> MakeClip(std::string name, float length, bool loop) {
  return std::make_shared<AnimationClip>(std::move(name), length, loop);
}

}  // namespace engine
