// Runtime: the scene, the frame loop, scene loads, deferred removal and timed sequences.
//
// [SECTION] The frame, in this order (written here once; other files refer to it)
//   1. Scene load. A load requested with LoadScene() is applied: every object not marked to survive is
//      destroyed (destruction steps), then the new scene is built. Building makes all its objects and
//      components first and then runs every creation step, in creation order, before any first-frame step.
//   2. Clock. Game time advances by the step times the time scale (engine/core/clock.h).
//   3. Input. Input::BeginFrame() builds this frame's touches and keys; then the systems' input hooks run
//      (the UI first, which claims touches that begin on it; then press/release dispatch to colliders).
//   4. First-frame steps of the components made before this phase began (and active and enabled).
//   5. Per-frame steps of every started, active and enabled component, in creation order.
//   6. The systems' after-frame hooks (the animator).
//   7. Timed sequences: game-time, real-time and one-frame waits that are due resume.
//   8. Render: the systems' render hooks (the renderer and the UI draw here).
//   9. End-of-frame waits resume.
//  10. Removal flush: objects and components removed during the frame get their destruction steps and are
//      deleted; from then on every Ref to them tests as not live.
//
// Objects made during a frame: creation step at once (for a copied tree: after the whole copy exists),
// first-frame step in the next frame's phase 4. Objects removed during a frame stay in place, among
// their parent's children and with their indices, until phase 10; IsMarkedForRemoval() tells them apart.
// A component on an inactive object is created at once but starts only once its object is active.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/object_template.h"
#include "engine/core/scene_object.h"
#include "engine/core/sequence.h"
#include "engine/input/input.h"

namespace engine {

enum class FramePhase { Idle, SceneLoad, Input, FirstFrame, Frame, AfterFrame, Sequences, Render, EndOfFrame, Removal };

// An engine service that hooks into the frame (the UI, physics, the animator, the renderer).
// Systems are made on first use through Runtime::GetSystem<T>() and live as long as the runtime.
class RuntimeSystem {
 public:
  virtual ~RuntimeSystem() = default;
  virtual int Order() const { return 0; }              // lower runs first within each hook
  virtual void OnInput(Runtime&) {}                    // phase 3
  virtual void OnAfterFrame(Runtime&) {}               // phase 6
  virtual void OnRender(Runtime&) {}                   // phase 8
  virtual void OnSceneLoaded(Runtime&, int) {}         // after a scene was built and created
  virtual bool WantsFrame(const Runtime&) const { return false; }  // has work for the next frame (queued events)
};

class Runtime {
 public:
  using SceneBuilder = std::function<void(Runtime&)>;

  Runtime();   // becomes the current runtime (there is one at a time)
  ~Runtime();  // destroys every object, survivors included, with their destruction steps
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();      // asserts when there is none
  static bool HasCurrent();

  // [SECTION] scenes
  void RegisterScene(int index, std::string name, SceneBuilder builder);   // scenes by number
  void LoadScene(int index);               // applied at the start of the next frame
  int ActiveScene() const { return _activeScene; }   // -1 before the first load
  bool IsLoadPending() const { return _pendingScene >= 0; }
  void DontDestroyOnLoad(SceneObject& object);   // survives scene loads (a child becomes a root first)

  // [SECTION] objects
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // Deep copy of original (a live object or a template root): every component's fields, child order,
  // local transforms. keepWorld false: the copy gets the original's local values under parent.
  SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr, bool keepWorld = false);
  SceneObject& Instantiate(const ObjectTemplate& original, SceneObject* parent = nullptr, bool keepWorld = false);
  SceneObject& Instantiate(const ObjectTemplate& original, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
  void Destroy(SceneObject& object);       // deferred to the removal flush
  void Destroy(Component& component);      // deferred to the removal flush
  void DestroyImmediate(Component& component);  // destruction step and deletion now
  const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return _roots; }
  SceneObject* FindObject(std::string_view name) const;   // first live object of that name, depth-first

  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;   // live, in creation order
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;                 // the first of them
  // A scene is being built or components run their creation steps: some components are registered (found
  // by FindObjectsOfType) that have not had their creation and enable steps yet.
  bool IsCreatingComponents() const { return _building || _creating > 0; }

  // [SECTION] the frame
  // One whole frame with this real time step; restSeconds: real time the loop rested before it, drawing
  // nothing (engine/core/clock.h).
  void Step(double seconds, double restSeconds = 0.0);
  FramePhase Phase() const { return _phase; }
  Clock& GetClock() { return _clock; }
  const Clock& GetClock() const { return _clock; }
  Input& GetInput() { return _input; }
  const Input& GetInput() const { return _input; }

  template <class T>
  T& GetSystem();                          // made on first use
  template <class T>
  T* FindSystem() const;                   // nullptr when not made yet

  // [SECTION] frames wanted
  // A loop may rest while nothing changes (engine/core/frame_pacer.h). What animates asks for the next
  // frame, in every frame it runs; what changes at a time of its own names that time. Requests hold for
  // the next frame only: ask again in each frame while it holds.
  void RequestFrame() { _frameRequested = true; }
  void RequestFrameAt(double unscaledTime);  // a frame once the unscaled clock reaches this
  // Real seconds from the start of the last frame until the next one is wanted: 0 at once (a request, a
  // scene load, a held touch, a sequence waiting for a frame), the time until the earliest timed wait or
  // RequestFrameAt is due, or infinity when only input can change anything.
  double SecondsToNextFrame() const;

  // [SECTION] timed sequences (Component::StartSequence is the way in)
  SequenceId StartSequence(Component& owner, Sequence sequence);
  void StopSequence(SequenceId id);
  void StopSequences(const Component& owner);
  int RunningSequenceCount(const Component& owner) const;

 private:
  friend class SceneObject;
  friend class Component;
  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };

  void ApplySceneLoad();
  void RegisterComponent(Component& component);
  void CreateComponents(const std::vector<Component*>& components);
  void RunFirstFrameSteps();
  void RunFrameSteps();
  void ResumeSequences(bool endOfFrame);
  void FlushRemovals();
  void DestroyTree(SceneObject& object);
  void DestroyComponentNow(Component& component);
  void EraseObject(SceneObject& object);
  SceneObject& CopyTree(const SceneObject& original, SceneObject* parent, CopyMap& map,
                        std::vector<Component*>& created);
  RuntimeSystem& AddSystem(std::type_index type, std::unique_ptr<RuntimeSystem> system);
  template <class Hook>
  void ForEachSystem(Hook hook);

  Clock _clock;
  Input _input;
  FramePhase _phase = FramePhase::Idle;
  std::uint64_t _phaseCounter = 0;     // counts first-frame phases; components may start from _startPhase on
  std::map<int, SceneEntry> _scenes;
  int _activeScene = -1;
  int _pendingScene = -1;
  bool _building = false;
  int _creating = 0;                          // CreateComponents calls under way (one may start another)
  std::vector<Component*> _pendingCreation;   // made while a scene is being built
  std::vector<std::unique_ptr<SceneObject>> _roots;
  std::vector<Component*> _components;        // in creation order; nullptr where one was deleted
  std::size_t _deletedComponents = 0;
  std::vector<ObjectId> _removals;            // objects and components queued for the flush
  std::vector<std::unique_ptr<RuntimeSystem>> _systems;
  std::map<std::type_index, RuntimeSystem*> _systemsByType;

  std::vector<std::unique_ptr<detail::SequenceRun>> _runs;
  SequenceId _nextSequenceId = 0;
  bool _frameRequested = false;
  double _frameDueAt = 0.0;  // unscaled time of the earliest RequestFrameAt of this frame; infinity: none
  double _frameStartedAt = 0.0;  // unscaled time at the start of the last frame
};

// Shorthands for game code: the current runtime's services.
inline Runtime& GetRuntime() { return Runtime::Current(); }
inline Clock& GameClock() { return Runtime::Current().GetClock(); }
inline Input& GameInput() { return Runtime::Current().GetInput(); }
inline void LoadScene(int index) { Runtime::Current().LoadScene(index); }
inline void Destroy(SceneObject& object) { Runtime::Current().Destroy(object); }
inline void Destroy(Component& component) { Runtime::Current().Destroy(component); }

// [SECTION] template members

template <class T>
std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> found;
  for (Component* component : _components) {
    if (!component || component->_destroyed) continue;
    if (!includeInactive && !component->Owner().ActiveInHierarchy()) continue;
    if (auto* typed = dynamic_cast<T*>(component)) found.push_back(typed);
  }
  return found;
}

template <class T>
T* Runtime::FindObjectOfType(bool includeInactive) const {
  for (Component* component : _components) {
    if (!component || component->_destroyed) continue;
    if (!includeInactive && !component->Owner().ActiveInHierarchy()) continue;
    if (auto* typed = dynamic_cast<T*>(component)) return typed;
  }
  return nullptr;
}

template <class T>
T& Runtime::GetSystem() {
  if (T* existing = FindSystem<T>()) return *existing;
  return static_cast<T&>(AddSystem(std::type_index(typeid(T)), std::make_unique<T>()));
}

template <class T>
T* Runtime::FindSystem() const {
  auto it = _systemsByType.find(std::type_index(typeid(T)));
  return it == _systemsByType.end() ? nullptr : static_cast<T*>(it->second);
}

}  // namespace engine
