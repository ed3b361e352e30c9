// Component: a behaviour attached to a scene object. The steps below are called by the runtime in the
// frame order written down in engine/core/runtime.h; this header does not restate it.
//
// Writing a component: derive from ComponentOf<YourType> (which supplies the copy used when a scene
// object is copied), give it public fields for what the scene sets and Fresh<T> (engine/core/fresh.h)
// fields for private run-time state, and override the steps you need.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace engine {

class SceneObject;
class Runtime;
class CopyMap;

class Component : public Object {
 public:
  ~Component() override;

  SceneObject& Owner() const;          // the scene object this component is attached to
  Runtime& GetRuntime() const;         // the runtime that runs it (asserts for template objects)
  bool Enabled() const { return _enabled; }   // the component's own switch
  void SetEnabled(bool enabled);               // runs OnEnable/OnDisable when that changes anything
  bool IsActiveAndEnabled() const;             // enabled and its object active in the hierarchy
  bool IsInScene() const;                      // attached to a live scene object, not a template
  bool HasStarted() const { return _started; } // its first-frame step has run

  template <class T>
  T* GetComponent() const;  // first component of type T on the same scene object, or nullptr

  // Timed sequences owned by this component. Starting one runs it at once, inside this call, up to its
  // first wait. All of them end when this component is removed or StopAllSequences() is called.
  SequenceId StartSequence(Sequence sequence);
  void StopSequence(SequenceId id);   // ends one; unknown or finished ids are ignored
  void StopAllSequences();            // ends every sequence this component started
  int RunningSequenceCount() const;   // sequences still waiting
  void RefreshActivity();             // runs OnEnable/OnDisable if active-and-enabled changed (engine use)

 protected:
  Component() = default;
  Component(const Component& other);   // copies the derived fields only; run-time state starts fresh
  Component& operator=(const Component&) = delete;

  // Steps. A component need not override any of them.
  virtual void OnCreate() {}       // creation step: when the component is made (for a scene: after all are made)
  virtual void OnEnable() {}       // it became enabled and active in the hierarchy
  virtual void OnFirstFrame() {}   // first-frame step: before its first per-frame step
  virtual void OnFrame() {}        // per-frame step
  virtual void OnDisable() {}      // it stopped being enabled and active in the hierarchy
  virtual void OnDestroy() {}      // destruction step: at the removal flush, or at a scene load
  virtual void OnPress() {}        // a pointer press on this object's collider
  virtual void OnRelease() {}      // the release that belongs to that press

  // A copy of this component with all its fields (ComponentOf provides it).
  virtual std::unique_ptr<Component> Clone() const = 0;
  // After a scene object tree was copied: point references into the original tree at the copy.
  virtual void RemapReferences(const CopyMap& map) { (void)map; }

 private:
  friend class Runtime;
  friend class SceneObject;
  friend class PhysicsSystem;

  SceneObject* _owner = nullptr;
  bool _enabled = true;
  bool _created = false;        // OnCreate has run
  bool _started = false;        // OnFirstFrame has run
  bool _enableSignalled = false; // OnEnable ran last (not OnDisable)
  bool _destroyed = false;      // OnDestroy has run
  bool _markedForRemoval = false;
  std::uint64_t _startPhase = 0; // the first-frame phase from which it may start
};

// CRTP helper: the copy of a component is a copy of all its fields.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
 protected:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace engine
