/*
 * Builds the state machine as append-only lists in which a state or trigger is known by its
 * position. States and triggers have to be added before a transition that names them, because
 * AddTransition turns names into indices on the spot. Nothing is ever removed, so an index stays
 * valid for the controller's life, and each change raises the revision that animators watch.
 */
#include "engine/animation/animator_controller.h"

#include "engine/core/assert.h"

namespace engine {

int AnimatorController::AddState(std::string name, AnimationClipRef clip, float speed) {
  ENGINE_ASSERT(!name.empty(), "AnimatorController::AddState: give the state a name");
  ENGINE_ASSERT(FindState(name) < 0, "AnimatorController::AddState: state names must be unique");
  // A state with this name could not be picked as a transition's source, since AddTransition reads
  // the name as the wildcard.
  ENGINE_ASSERT(name != kAnyState, "AnimatorController::AddState: \"Any State\" is reserved for transitions");
  ENGINE_ASSERT(!clip || clip->length > 0.0f, "AnimatorController::AddState: the clip's length must be above 0 s");
  _states.push_back({std::move(name), std::move(clip), speed});
  if (_defaultState < 0) _defaultState = 0;
  ++_revision;
  return static_cast<int>(_states.size()) - 1;
}

// Choosing the state that is already the default still raises the revision, so animators playing
// the controller restart.
void AnimatorController::SetDefaultState(std::string_view name) {
  const int index = FindState(name);
  ENGINE_ASSERT(index >= 0, "AnimatorController::SetDefaultState: add the state with AddState first");
  _defaultState = index;
  ++_revision;
}

int AnimatorController::AddTrigger(std::string name) {
  ENGINE_ASSERT(!name.empty(), "AnimatorController::AddTrigger: give the trigger a name");
  // Declaring a name twice gives the first index back and leaves the revision alone, so animators
  // are not restarted.
  if (const int existing = FindTrigger(name); existing >= 0) return existing;
  _triggers.push_back(std::move(name));
  ++_revision;
  return static_cast<int>(_triggers.size()) - 1;
}

void AnimatorController::AddTransition(const TransitionDesc& desc) {
  AnimatorTransition transition;
  // kAnyIndex is -1, the same value FindState gives for an unknown name, so the wildcard is
  // settled before the lookup and its assert.
  if (desc.from == kAnyState) {
    transition.from = kAnyIndex;
  } else {
    transition.from = FindState(desc.from);
    ENGINE_ASSERT(transition.from >= 0, "AnimatorController::AddTransition: add the source state first (or use kAnyState)");
  }
  transition.to = FindState(desc.to);
  ENGINE_ASSERT(transition.to >= 0, "AnimatorController::AddTransition: add the destination state first");
  // An empty trigger name keeps index -1, which the check below accepts only together with an exit
  // time.
  if (!desc.trigger.empty()) {
    transition.trigger = FindTrigger(desc.trigger);
    ENGINE_ASSERT(transition.trigger >= 0, "AnimatorController::AddTransition: declare the trigger with AddTrigger first");
  }
  ENGINE_ASSERT(transition.trigger >= 0 || desc.hasExitTime,
                "AnimatorController::AddTransition: give the transition a trigger or an exit time, or it fires at once");
  ENGINE_ASSERT(desc.duration >= 0.0f, "AnimatorController::AddTransition: the duration is in seconds, 0 or more");
  ENGINE_ASSERT(!desc.hasExitTime || desc.exitTime >= 0.0f,
                "AnimatorController::AddTransition: the exit time is a normalized time, 0 or more");
  transition.duration = desc.duration;
  transition.hasExitTime = desc.hasExitTime;
  transition.exitTime = desc.exitTime;
  _transitions.push_back(transition);
  ++_revision;
}

int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < _states.size(); ++i)
    if (_states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindTrigger(std::string_view name) const {
  for (std::size_t i = 0; i < _triggers.size(); ++i)
    if (_triggers[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
