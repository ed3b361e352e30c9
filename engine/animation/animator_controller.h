// AnimatorController: the state machine an Animator plays (one layer). Shared data: build it once,
// hand it to any number of animators, and leave it alone while they play it (a change restarts them).
//
//   auto lid = std::make_shared<engine::AnimatorController>();
//   lid->AddState("Open", nullptr);
//   lid->AddState("Closing", closeClip);
//   lid->AddTrigger("StartCloseCodeHider");
//   lid->AddTransition({.from = "Open", .to = "Closing", .trigger = "StartCloseCodeHider", .duration = 0.2f});
//
// How an animator runs it is written once in engine/animation/animator.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace engine {

struct AnimatorState {
  std::string name;       // what StateInfo::IsName compares with
  AnimationClipRef clip;  // nullptr: an empty state that holds the pose and counts 1 s per play-through
  float speed = 1.0f;     // multiplies the state's time (and so its normalized time)
};

// What AddTransition takes. from may be AnimatorController::kAnyState.
struct TransitionDesc {
  std::string from{};          // source state's name, or kAnyState
  std::string to{};            // destination state's name
  std::string trigger{};       // declared trigger that must be set; "" for none
  float duration = 0.0f;       // cross-fade in seconds (of animator time); 0 switches at once
  bool hasExitTime = false;    // also wait until the source reaches exitTime
  float exitTime = 1.0f;       // normalized time of the source (for a looping source below 1: each loop)
};

// A transition as the controller keeps it: names resolved to indices.
struct AnimatorTransition {
  int from = -1;          // state index; AnimatorController::kAnyIndex for any state
  int to = 0;             // state index
  int trigger = -1;       // trigger index; -1 for none
  float duration = 0.0f;  // seconds
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalized time
};

class AnimatorController {
 public:
  static constexpr std::string_view kAnyState = "Any State";  // TransitionDesc::from for "from every state"
  static constexpr int kAnyIndex = -1;                        // AnimatorTransition::from for any state

  // Adds a state (the first one added is the default until SetDefaultState); returns its index.
  int AddState(std::string name, AnimationClipRef clip, float speed = 1.0f);
  void SetDefaultState(std::string_view name);      // the state an animator starts in
  int AddTrigger(std::string name);                 // declares a trigger; returns its index
  // Transitions are tried in the order added, those from any state before those from the current one.
  // An any-state transition never starts towards the state that is already current.
  void AddTransition(const TransitionDesc& desc);

  const std::vector<AnimatorState>& States() const { return _states; }            // by index
  const std::vector<AnimatorTransition>& Transitions() const { return _transitions; }  // in the order tried
  const std::vector<std::string>& Triggers() const { return _triggers; }         // by index
  int DefaultState() const { return _defaultState; }   // index; -1 while there is no state
  int FindState(std::string_view name) const;          // index, or -1
  int FindTrigger(std::string_view name) const;        // index, or -1
  std::uint64_t Revision() const { return _revision; } // changes with every edit; animators rebind then

 private:
  std::vector<AnimatorState> _states;
  std::vector<AnimatorTransition> _transitions;
  std::vector<std::string> _triggers;
  int _defaultState = -1;
  std::uint64_t _revision = 0;
};

}  // namespace engine
