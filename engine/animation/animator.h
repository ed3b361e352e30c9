// Animator: plays an AnimatorController on the objects under its scene object (one layer, layer 0).
//
// [SECTION] How it runs
// - Evaluation happens in the after-frame phase (phase 6 of engine/core/runtime.h), through the
//   AnimationSystem, for every animator that has had its first-frame step and is active and enabled.
//   It advances by the game clock's DeltaTime times `speed`: a time scale of 0 freezes time and pose.
// - The first evaluation (in the frame the animator starts) enters the default state at time 0, resolves
//   the curves' target paths and then tries the transitions, so a trigger set in a creation step is
//   consumed there. A state's time counts from the evaluation that entered it.
// - Normalized time = time in state / clip length (1 s for an empty state): the number of play-throughs.
//   It keeps growing past 1 for a clip that does not loop, and the state stays current until a
//   transition leaves it.
// - A trigger stays set until a transition that needs it starts. At most one transition starts per
//   evaluation; while one runs, no other starts. During a transition the current state is still the
//   source; the destination starts at normalized time 0, both advance, and the pose is the source's
//   blended towards the destination's by elapsed / duration (positions and scales linearly, rotations by
//   slerp). The destination becomes current when the duration has passed.
// - Only animated properties are written. In a blend, a property that one side does not animate keeps
//   the value it had when the transition started; an empty state writes nothing and so holds the pose.
// - Target paths are resolved once per controller (or controller edit); a path that names no object is
//   warned about once and its curves are skipped. A target destroyed later is skipped silently.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/fresh.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {

class AnimationSystem;

class Animator : public ComponentOf<Animator> {
 public:
  struct StateInfo {
    std::string name;            // the state's name ("" when there is none)
    float normalizedTime = 0.0f; // play-throughs of the state's clip since it was entered
    float length = 0.0f;         // seconds of one play-through (1 for an empty state)
    bool loop = false;           // whether the clip loops
    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }  // compares the name
  };

  std::shared_ptr<AnimatorController> controller;  // what it plays; a new one restarts it in the default state
  float speed = 1.0f;                              // multiplies the game's DeltaTime for this animator

  void SetTrigger(std::string_view name);     // stays set until a transition consumes it
  void ResetTrigger(std::string_view name);   // clears it unconsumed
  bool IsTriggerSet(std::string_view name) const;  // whether it is set and not yet consumed
  StateInfo GetCurrentAnimatorStateInfo(int layer) const;  // layer 0 only; the source during a transition
  StateInfo GetNextAnimatorStateInfo(int layer) const;     // the destination during a transition, else empty
  bool IsInTransition(int layer) const;                    // layer 0 only

 protected:
  void OnCreate() override;      // registers with the runtime's AnimationSystem
  void OnFirstFrame() override;  // evaluation starts in this frame
  void OnDestroy() override;     // unregisters

 private:
  friend class AnimationSystem;

  // One animated property of one target object, shared by every clip of the controller that animates it.
  struct Binding {
    std::string path;
    CurveProperty property = CurveProperty::LocalPosition;
    Ref<SceneObject> target;     // not live when the path named no object or the object is gone
    Vec3 heldVector{0.0f};       // the value at the start of the current transition
    Quat heldRotation = QuatIdentity();
  };
  struct Playback {
    std::shared_ptr<AnimatorController> bound;  // the controller the fields below belong to
    std::uint64_t boundRevision = 0;
    bool resolved = false;       // paths resolved for `bound`
    bool entered = false;        // the default state has been entered
    std::vector<char> triggers;  // by trigger index of `bound`
    std::vector<Binding> bindings;
    std::vector<int> curveOf;    // [state * bindings + binding]: curve index in the state's clip, or -1
    int state = -1;
    double time = 0.0;           // seconds in the current state (scaled by its speed)
    int transition = -1;         // running transition, or -1
    int next = -1;               // its destination
    double nextTime = 0.0;
    double elapsed = 0.0;        // seconds of the running transition
  };

  void Evaluate(float deltaTime);   // the AnimationSystem's, once per frame
  bool SyncController();            // rebinds to `controller` when it changed; false when there is none
  void ResolveTargets();
  void Advance(double step);
  int FindTransition(double before, double now) const;
  void StartTransition(int index);
  void WritePose();
  void SnapshotHeld();
  double Normalized(int state, double time) const;
  StateInfo InfoOf(int state, double time) const;
  bool ControlsLayer(int layer) const;  // warns once for any other layer than 0
  void WarnOnce(const std::string& text) const;

  Fresh<Playback> _play;
  Fresh<bool> _started = false;
  mutable Fresh<std::set<std::string, std::less<>>> _warned;  // warnings already written
};

}  // namespace engine
