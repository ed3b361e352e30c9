// Animator: steps, triggers, state queries, evaluation (time, transitions), pose (sampling, blending,
// writing). How it runs is written in animator.h.
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_system.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

// Frame steps are floats summed in doubles: a duration of n steps must end on the n-th, not the n+1-th.
constexpr double kTimeEpsilon = 1e-6;

// Whether a source moving from normalized time `before` to `now` has reached the exit time.
// A looping source with an exit time inside one play-through reaches it once per loop.
bool ExitReached(double before, double now, float exitTime, bool loop) {
  const double exit = static_cast<double>(exitTime);
  // Past one play-through, or without a loop, the exit time is a plain threshold on the total
  // normalized time and stays reached once passed.
  if (!loop || exit >= 1.0) return now + kTimeEpsilon >= exit;
  // Finds the latest loop whose exit point now has reached, then asks whether before was still
  // short of it. With exit 0.75, a move from 1.7 to 1.8 gives loop 1 and the point 1.75, so it
  // counts; the next move, 1.8 to 1.9, finds the same point already behind it. Before the first
  // exit point loopIndex is -1.
  const double loopIndex = std::floor(now - exit + kTimeEpsilon);
  return loopIndex >= 0.0 && before < loopIndex + exit - kTimeEpsilon;
}

// Walks down one name at a time: "Cover/Lid" looks up "Cover", then "Lid" below it. An empty path
// returns root itself, while an empty name inside a path, as in "a//b", finds nothing.
SceneObject* FindByPath(SceneObject& root, std::string_view path) {
  SceneObject* node = &root;
  while (!path.empty() && node) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    node = name.empty() ? nullptr : node->FindChild(name);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (slash != std::string_view::npos && path.empty()) node = nullptr;  // a trailing '/' names nothing
  }
  return node;
}

// A state without a clip counts as 1 s long, so its normalized time equals its seconds and
// Normalized has a divisor above 0.
float ClipLength(const AnimatorState& state) { return state.clip ? state.clip->length : 1.0f; }

// Every property other than LocalPosition is written as scale here, so rotations must go through
// the overload below.
void Apply(SceneObject& target, CurveProperty property, Vec3 value) {
  // Unchanged values are not written: a frozen or finished clip leaves the transform caches alone.
  if (property == CurveProperty::LocalPosition) {
    if (target.LocalPosition() != value) target.SetLocalPosition(value);
  } else if (target.LocalScale() != value) {
    target.SetLocalScale(value);
  }
}

void Apply(SceneObject& target, Quat value) {
  if (target.LocalRotation() != value) target.SetLocalRotation(value);
}

}  // namespace

// [SECTION] steps

void Animator::OnCreate() { GetRuntime().GetSystem<AnimationSystem>().Register(*this); }

// AnimationSystem skips an animator until this flag is set.
void Animator::OnFirstFrame() { _started = true; }

void Animator::OnDestroy() {
  if (auto* system = GetRuntime().FindSystem<AnimationSystem>()) system->Unregister(*this);
}

// [SECTION] triggers

void Animator::SetTrigger(std::string_view name) {
  // Binding comes first so that a trigger set before the first evaluation survives. If it were
  // left to Evaluate, binding a new controller there would clear the flag again.
  if (!SyncController()) {
    WarnOnce("[Animator] SetTrigger(\"" + std::string(name) + "\") on \"" + Owner().Name() +
             "\" without a controller; ignored");
    return;
  }
  Playback& play = *_play;
  const int index = play.bound->FindTrigger(name);
  if (index < 0) {
    WarnOnce("[Animator] Unknown trigger \"" + std::string(name) + "\" on \"" + Owner().Name() + "\"; ignored");
    return;
  }
  // The flag stays up until a transition that uses it starts, ResetTrigger lowers it or another
  // controller is bound.
  play.triggers[static_cast<std::size_t>(index)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  if (!SyncController()) return;  // nothing can be set without a controller
  Playback& play = *_play;
  const int index = play.bound->FindTrigger(name);
  if (index < 0) {
    WarnOnce("[Animator] Unknown trigger \"" + std::string(name) + "\" on \"" + Owner().Name() + "\"; ignored");
    return;
  }
  play.triggers[static_cast<std::size_t>(index)] = 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const Playback& play = *_play;
  // A query does not bind anything. After a controller swap the flags still belong to the old one,
  // so every trigger reads as not set until the next sync.
  if (!play.bound || play.bound != controller) return false;
  const int index = play.bound->FindTrigger(name);
  return index >= 0 && play.triggers[static_cast<std::size_t>(index)] != 0;
}

// [SECTION] state queries

bool Animator::ControlsLayer(int layer) const {
  if (layer == 0) return true;
  WarnOnce("[Animator] \"" + Owner().Name() + "\" has layer 0 only; other layers read as an empty state, never in transition");
  return false;
}

Animator::StateInfo Animator::InfoOf(int state, double time) const {
  const AnimatorState& desc = _play->bound->States()[static_cast<std::size_t>(state)];
  StateInfo info;
  info.name = desc.name;
  info.length = ClipLength(desc);
  info.loop = desc.clip && desc.clip->loop;
  // Not wrapped: a looping 2 s clip that has run for 5 s reports 2.5, so the whole part counts
  // finished loops.
  info.normalizedTime = static_cast<float>(Normalized(state, time));
  return info;
}

Animator::StateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (!ControlsLayer(layer) || !controller || controller->States().empty()) return {};
  const Playback& play = *_play;
  // The stored state index is only meaningful for the revision it was bound to, hence both
  // comparisons.
  if (play.bound != controller || play.boundRevision != controller->Revision()) {
    // Not evaluated with this controller yet: it will start in the default state at time 0.
    const AnimatorState& desc = controller->States()[static_cast<std::size_t>(controller->DefaultState())];
    return {desc.name, 0.0f, ClipLength(desc), desc.clip && desc.clip->loop};
  }
  return InfoOf(play.state, play.time);
}

Animator::StateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  // A running transition also guarantees that the controller is bound at its current revision and
  // that next is a valid index.
  if (!IsInTransition(layer)) return {};
  return InfoOf(_play->next, _play->nextTime);
}

bool Animator::IsInTransition(int layer) const {
  if (!ControlsLayer(layer)) return false;
  const Playback& play = *_play;
  return controller && play.bound == controller && play.boundRevision == controller->Revision() &&
         play.transition >= 0;
}

// [SECTION] evaluation

bool Animator::SyncController() {
  if (!controller) return false;
  Playback& play = *_play;
  if (play.bound == controller && play.boundRevision == controller->Revision()) return true;
  ENGINE_ASSERT(!controller->States().empty(), "Animator: the controller has no state; add one with AddState");
  // Must be read before bound is overwritten below. Another controller has its own trigger
  // indices, so the old flags are dropped in that case.
  const bool edited = play.bound == controller;
  if (!edited) play.triggers.clear();
  play.triggers.resize(controller->Triggers().size(), 0);  // an edit only appends triggers: set ones stay set
  play.bound = controller;
  play.boundRevision = controller->Revision();
  play.resolved = false;
  play.entered = false;
  // An edit to the bound controller also restarts playback in the default state and ends any
  // blend; only the trigger flags carry over.
  play.state = controller->DefaultState();
  play.time = 0.0;
  play.transition = -1;
  play.next = -1;
  play.nextTime = 0.0;
  play.elapsed = 0.0;
  return true;
}

// Gives each distinct pair of path and property in the controller's clips one binding, then fills
// a table that tells which curve of each state drives which binding. WritePose can then go through
// the bindings without comparing paths.
void Animator::ResolveTargets() {
  Playback& play = *_play;
  const auto& states = play.bound->States();
  play.bindings.clear();
  // Returns an index rather than a reference, because adding a binding may move the others in
  // memory.
  auto bindingOf = [&play](const AnimationCurve& curve) {
    for (std::size_t i = 0; i < play.bindings.size(); ++i)
      if (play.bindings[i].property == curve.property && play.bindings[i].path == curve.path) return i;
    play.bindings.push_back({curve.path, curve.property, {}, Vec3(0.0f), QuatIdentity()});
    return play.bindings.size() - 1;
  };
  // All bindings are collected before the table is laid out, since their number is the width of
  // its rows.
  for (const AnimatorState& state : states)
    if (state.clip)
      for (const AnimationCurve& curve : state.clip->Curves()) bindingOf(curve);

  const std::size_t count = play.bindings.size();
  // One row per state, one column per binding, -1 where the state has no such curve. With 3
  // bindings, state 1 and binding 2 meet at 1 * 3 + 2 = 5.
  play.curveOf.assign(states.size() * count, -1);
  for (std::size_t s = 0; s < states.size(); ++s) {
    if (!states[s].clip) continue;
    const auto& curves = states[s].clip->Curves();
    // If a clip has two curves for the same path and property, the later one wins.
    for (std::size_t c = 0; c < curves.size(); ++c) play.curveOf[s * count + bindingOf(curves[c])] = static_cast<int>(c);
  }

  // The views point into the bindings' own paths, which is fine because the list no longer grows
  // from here on.
  std::set<std::string_view> missing;  // one warning per path, however many properties it has
  for (Binding& binding : play.bindings) {
    SceneObject* target = FindByPath(Owner(), binding.path);
    binding.target = target;
    // The binding stays in the list without a target so that the table's columns keep their
    // positions; the pose code passes over it.
    if (!target) {
      if (missing.insert(binding.path).second)
        log::Warning("[Animator] \"" + Owner().Name() + "\" has no object at \"" + binding.path +
                     "\"; its curves are skipped");
      continue;
    }
    binding.heldVector = binding.property == CurveProperty::LocalScale ? target->LocalScale() : target->LocalPosition();
    binding.heldRotation = target->LocalRotation();
  }
  play.resolved = true;
}

// One step per frame, in a fixed order: bind, resolve targets, move time on, perhaps start a
// transition, write the pose. Since the pose comes last, a transition without duration already
// shows its new state in this frame.
void Animator::Evaluate(float deltaTime) {
  if (!SyncController()) return;
  Playback& play = *_play;
  if (!play.resolved) ResolveTargets();
  double before = 0.0;
  double now = 0.0;
  if (!play.entered) {
    play.entered = true;  // entered at time 0 in this evaluation; time counts from the next one
  } else {
    // Has to be taken before Advance changes the time, as ExitReached compares the two ends of the
    // step.
    before = Normalized(play.state, play.time);
    const int stateBefore = play.state;
    Advance(static_cast<double>(deltaTime) * static_cast<double>(speed));
    now = Normalized(play.state, play.time);
    // The new state already has time on it from the blend. Without this, before would come from
    // the old state's clock and could make a looping state seem to cross its exit time.
    if (play.state != stateBefore) before = now;  // a state just entered has crossed no exit time yet
  }
  // A running blend is not interrupted: triggers set meanwhile stay set and are looked at once it
  // has ended.
  if (play.transition < 0) {
    const int found = FindTransition(before, now);
    if (found >= 0) StartTransition(found);
  }
  WritePose();
}

void Animator::Advance(double step) {
  Playback& play = *_play;
  const auto& states = play.bound->States();
  auto speedOf = [&states](int state) { return static_cast<double>(states[static_cast<std::size_t>(state)].speed); };
  play.time = std::max(0.0, play.time + step * speedOf(play.state));  // a negative speed rewinds to the start
  if (play.transition < 0) return;
  play.nextTime = std::max(0.0, play.nextTime + step * speedOf(play.next));
  // The blend's clock follows the animator's speed but not the speeds of the two states, so a slow
  // state does not stretch the blend.
  play.elapsed = std::max(0.0, play.elapsed + step);
  const AnimatorTransition& transition = play.bound->Transitions()[static_cast<std::size_t>(play.transition)];
  if (play.elapsed + kTimeEpsilon < static_cast<double>(transition.duration)) return;
  play.state = play.next;
  // The destination keeps the time it gathered while blending: after a 0.25 s blend at speed 1 it
  // goes on from about 0.25 s, so the motion does not jump back.
  play.time = play.nextTime;
  play.transition = -1;
  play.next = -1;
}

double Animator::Normalized(int state, double time) const {
  return time / static_cast<double>(ClipLength(_play->bound->States()[static_cast<std::size_t>(state)]));
}

int Animator::FindTransition(double before, double now) const {
  const Playback& play = *_play;
  const auto& transitions = play.bound->Transitions();
  const AnimatorState& current = play.bound->States()[static_cast<std::size_t>(play.state)];
  const bool loop = current.clip && current.clip->loop;
  // Transitions from any state are tried before those of the current state, and within each group
  // the lowest index wins.
  for (const bool fromAny : {true, false}) {
    for (std::size_t i = 0; i < transitions.size(); ++i) {
      const AnimatorTransition& t = transitions[i];
      if (fromAny ? t.from != AnimatorController::kAnyIndex : t.from != play.state) continue;
      // Without this, a transition from any state that has no trigger would restart its own target
      // again and again.
      if (fromAny && t.to == play.state) continue;
      // Trigger and exit time must both hold when both are given, so a trigger raised early waits,
      // still set, for the exit time. A negative trigger index means no trigger is needed.
      if (t.trigger >= 0 && play.triggers[static_cast<std::size_t>(t.trigger)] == 0) continue;
      if (t.hasExitTime && !ExitReached(before, now, t.exitTime, loop)) continue;
      return static_cast<int>(i);
    }
  }
  return -1;
}

void Animator::StartTransition(int index) {
  Playback& play = *_play;
  const AnimatorTransition& transition = play.bound->Transitions()[static_cast<std::size_t>(index)];
  // Only the trigger of the transition taken is used up; others that are set stay so.
  if (transition.trigger >= 0) play.triggers[static_cast<std::size_t>(transition.trigger)] = 0;
  // Switching at once also keeps a duration of 0 out of WritePose, which divides by it.
  if (transition.duration <= 0.0f) {
    play.state = transition.to;
    play.time = 0.0;
    return;
  }
  // Taken before this frame's pose is written, so it holds what the targets show now. Where only
  // one of the two states has a curve for a binding, this value stands in for the other side.
  SnapshotHeld();
  play.transition = index;
  play.next = transition.to;
  play.nextTime = 0.0;
  play.elapsed = 0.0;
}

// [SECTION] pose

void Animator::SnapshotHeld() {
  for (Binding& binding : _play->bindings) {
    SceneObject* target = binding.target.Get();
    if (!target) continue;
    binding.heldVector = binding.property == CurveProperty::LocalScale ? target->LocalScale() : target->LocalPosition();
    binding.heldRotation = target->LocalRotation();
  }
}

void Animator::WritePose() {
  Playback& play = *_play;
  const auto& states = play.bound->States();
  const std::size_t count = play.bindings.size();
  const AnimatorState& source = states[static_cast<std::size_t>(play.state)];
  // Start of this state's row in curveOf; adding a binding's index gives its entry.
  const std::size_t sourceRow = static_cast<std::size_t>(play.state) * count;
  const float sourceTime = source.clip ? source.clip->LocalTime(play.time) : 0.0f;

  if (play.transition < 0) {
    if (!source.clip) return;  // an empty state holds the pose
    const auto& curves = source.clip->Curves();
    for (std::size_t b = 0; b < count; ++b) {
      const int curve = play.curveOf[sourceRow + b];
      // Properties that this state does not animate keep whatever value they have.
      if (curve < 0) continue;
      SceneObject* target = play.bindings[b].target.Get();
      // The target may have gone since the bindings were resolved, so it is looked up again on
      // each write.
      if (!target) continue;
      const AnimationCurve& sampled = curves[static_cast<std::size_t>(curve)];
      if (sampled.property == CurveProperty::LocalRotation) {
        Apply(*target, sampled.SampleRotation(sourceTime));
      } else {
        Apply(*target, sampled.property, sampled.SampleVector(sourceTime));
      }
    }
    return;
  }

  const AnimatorState& destination = states[static_cast<std::size_t>(play.next)];
  const std::size_t destinationRow = static_cast<std::size_t>(play.next) * count;
  const float destinationTime = destination.clip ? destination.clip->LocalTime(play.nextTime) : 0.0f;
  const float duration = play.bound->Transitions()[static_cast<std::size_t>(play.transition)].duration;
  // For a 0.25 s blend, 0.1 s elapsed gives a weight of 0.4. In the frame that starts the blend it
  // is 0, so the source still shows in full.
  const float weight = std::clamp(static_cast<float>(play.elapsed / static_cast<double>(duration)), 0.0f, 1.0f);
  for (std::size_t b = 0; b < count; ++b) {
    const int from = play.curveOf[sourceRow + b];
    const int to = play.curveOf[destinationRow + b];
    if (from < 0 && to < 0) continue;
    const Binding& binding = play.bindings[b];
    SceneObject* target = binding.target.Get();
    if (!target) continue;
    if (binding.property == CurveProperty::LocalRotation) {
      // A side without a curve uses the held rotation: a property that only the destination
      // animates leaves from the pose at the blend's start, and one that only the source animates
      // moves back towards it.
      const Quat a = from >= 0 ? source.clip->Curves()[static_cast<std::size_t>(from)].SampleRotation(sourceTime)
                               : binding.heldRotation;
      const Quat z = to >= 0 ? destination.clip->Curves()[static_cast<std::size_t>(to)].SampleRotation(destinationTime)
                             : binding.heldRotation;
      Apply(*target, glm::normalize(glm::slerp(a, z, weight)));
    } else {
      const Vec3 a = from >= 0 ? source.clip->Curves()[static_cast<std::size_t>(from)].SampleVector(sourceTime)
                               : binding.heldVector;
      const Vec3 z = to >= 0 ? destination.clip->Curves()[static_cast<std::size_t>(to)].SampleVector(destinationTime)
                             : binding.heldVector;
      Apply(*target, binding.property, glm::mix(a, z, weight));
    }
  }
}

void Animator::WarnOnce(const std::string& text) const {
  // insert reports true only for a text not seen before. The whole text is the key, so two unknown
  // trigger names on one animator each get their own warning.
  if (_warned->insert(text).second) log::Warning(text);
}

}  // namespace engine
