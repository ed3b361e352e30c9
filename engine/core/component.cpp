/*
 * Links a component to its scene object and, through that, to the runtime, and turns changes in
 * its activity into OnEnable and OnDisable calls. The sequence methods go through GetRuntime, so
 * they need an attached component whose owner has a runtime.
 */
#include "engine/core/component.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace engine {

// The owner pointer and the run-time flags keep their defaults, so a copy starts unattached and
// not yet created.
Component::Component(const Component& other) : Object(other), _enabled(other._enabled) {}

Component::~Component() = default;

SceneObject& Component::Owner() const {
  ENGINE_ASSERT(_owner, "Component::Owner: the component is not attached; use SceneObject::AddComponent");
  return *_owner;
}

Runtime& Component::GetRuntime() const {
  Runtime* runtime = Owner().GetRuntime();
  ENGINE_ASSERT(runtime, "Component::GetRuntime on a template object: instantiate the template first");
  return *runtime;
}

bool Component::IsInScene() const { return _owner && _owner->IsInScene(); }

bool Component::IsActiveAndEnabled() const { return _enabled && _owner && _owner->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  _enabled = enabled;
  RefreshActivity();
}

void Component::RefreshActivity() {
  if (!_created || _destroyed || !IsInScene()) return;
  const bool active = IsActiveAndEnabled();
  if (active == _enableSignalled) return;
  // Stored before the callback: if OnEnable calls SetEnabled(false), the nested call sees the
  // change and runs OnDisable at once.
  _enableSignalled = active;
  if (active) {
    OnEnable();
  } else {
    OnDisable();
  }
}

SequenceId Component::StartSequence(Sequence sequence) { return GetRuntime().StartSequence(*this, std::move(sequence)); }
void Component::StopSequence(SequenceId id) { GetRuntime().StopSequence(id); }
void Component::StopAllSequences() { GetRuntime().StopSequences(*this); }
int Component::RunningSequenceCount() const { return GetRuntime().RunningSequenceCount(*this); }

}  // namespace engine
