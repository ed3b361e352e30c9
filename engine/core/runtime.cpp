/*
 * Drives a running game: it owns the scene objects and the systems, and Step takes them through
 * one frame in a fixed order of phases. Work that would upset a running phase is put off: scene
 * loads wait for the next Step, Destroy for FlushRemovals, and new components for the next
 * first-frame phase. Each coroutine sequence has a record in which its current wait is stored, and
 * ResumeSequences compares that wait with the clock. SecondsToNextFrame reads the same records to
 * tell how long nothing needs to run.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"

namespace engine {

// [SECTION] timed sequence records

}  // namespace engine

namespace engine::detail {

// The record of one started sequence. root owns the coroutine, while leaf only points at the one
// to resume next. While running is set the sequence's code is on the call stack, so others may set
// stopped but must leave root in place.
struct SequenceRun {
  SequenceId id = 0;
  Runtime* runtime = nullptr;
  ObjectId owner = 0;
  Sequence root;
  coro::coroutine_handle<> leaf;          // the innermost sequence that waits
  detail::WaitKind wait = detail::WaitKind::None;
  double until = 0.0;                    // game or real time at which a seconds wait is due
  std::uint64_t issuedFrame = 0;         // frame in which the wait was issued
  std::uint64_t endFrame = 0;            // frame whose end-of-frame phase resumes an EndOfFrame wait
  bool handOff = false;                  // the leaf suspended to pass control to the new leaf
  bool running = false;
  bool stopped = false;
};

}  // namespace engine::detail

namespace engine {
namespace {

Runtime* g_current = nullptr;
thread_local detail::SequenceRun* g_running = nullptr;  // the record of the sequence being resumed

// A wait of exactly n frame steps is due on the n-th frame: waits are given as floats (0.1f is
// 0.1000000015), so the tolerance must cover float rounding, not only the sum of double steps.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

namespace detail {

SequenceRun* CurrentRun() { return g_running; }

// Only notes the next leaf and resumes nothing. The loop in ResumeLeaf does that once the current
// coroutine has suspended, so a long chain of nested sequences does not deepen the call stack.
void HandOff(SequenceRun* run, coro::coroutine_handle<> next) {
  ENGINE_ASSERT(run, "a sequence awaited outside a running sequence: start it with Component::StartSequence");
  run->leaf = next;
  run->handOff = true;
}

// Resumes the run's leaf and then each sequence control is handed to, until one waits or the root ends.
void ResumeLeaf(SequenceRun* run) {
  do {
    run->handOff = false;
    run->leaf.resume();
  } while (run->handOff);
}

// Finds the record through g_running, which StartSequence and ResumeSequences set around each
// resume. Due times are stored as absolute values: a game wait of 2 seconds issued at Time() 5
// gives until = 7.
void SetWait(coro::coroutine_handle<> leaf, WaitKind kind, double seconds) {
  SequenceRun* run = g_running;
  ENGINE_ASSERT(run, "co_await of a wait outside a sequence: start the sequence with Component::StartSequence");
  const Clock& clock = run->runtime->GetClock();
  run->leaf = leaf;
  run->wait = kind;
  run->issuedFrame = clock.FrameCount();
  switch (kind) {
    case WaitKind::GameSeconds: run->until = clock.Time() + seconds; break;
    case WaitKind::RealSeconds: run->until = clock.UnscaledTime() + seconds; break;
    case WaitKind::EndOfFrame:
      // A wait issued in an earlier phase of frame 7 resumes at the end of frame 7; one issued
      // during the end-of-frame phase itself gets 8, so a loop on this wait turns once per frame.
      run->endFrame = clock.FrameCount() + (run->runtime->Phase() == FramePhase::EndOfFrame ? 1u : 0u);
      break;
    case WaitKind::NextFrame:
    case WaitKind::None: break;
  }
}

}  // namespace detail

// [SECTION] construction

Runtime::Runtime() {
  ENGINE_ASSERT(!g_current, "a second Runtime while one exists: there is one runtime at a time");
  g_current = this;
}

Runtime::~Runtime() {
  // Everything goes, survivors included, with its destruction steps; then the systems.
  std::vector<ObjectId> roots;
  for (const auto& root : _roots) roots.push_back(root->Id());
  for (ObjectId id : roots)
    if (auto* object = static_cast<SceneObject*>(Object::Find(id))) DestroyTree(*object);
  FlushRemovals();
  _runs.clear();
  _systems.clear();
  _systemsByType.clear();
  g_current = nullptr;
}

Runtime& Runtime::Current() {
  ENGINE_ASSERT(g_current, "no Runtime exists: make one (the app and every scene test own one)");
  return *g_current;
}

bool Runtime::HasCurrent() { return g_current != nullptr; }

// [SECTION] scenes

void Runtime::RegisterScene(int index, std::string name, SceneBuilder builder) {
  _scenes[index] = {std::move(name), std::move(builder)};
}

// Of several calls before the next Step the last one wins: LoadScene(2) followed by LoadScene(3)
// loads just 3.
void Runtime::LoadScene(int index) { _pendingScene = index; }

void Runtime::ApplySceneLoad() {
  const int index = _pendingScene;
  // Reset first, so a LoadScene made by a destruction step or by the builder is kept for the next
  // frame.
  _pendingScene = -1;
  auto scene = _scenes.find(index);
  if (scene == _scenes.end()) {
    log::Error("[Runtime] Scene " + std::to_string(index) + " is not registered; staying in the current scene");
    return;
  }
  // Ids, because destruction steps may change _roots or remove another root before its turn.
  std::vector<ObjectId> doomed;
  for (const auto& root : _roots)
    if (!root->_survivesLoad) doomed.push_back(root->Id());
  for (ObjectId id : doomed)
    if (auto* object = static_cast<SceneObject*>(Object::Find(id))) DestroyTree(*object);
  FlushRemovals();

  _activeScene = index;
  // While this is set, registered components queue in _pendingCreation, so their OnCreate runs
  // after the builder has finished and can find objects built later than their own.
  _building = true;
  scene->second.builder(*this);
  _building = false;
  std::vector<Component*> made = std::move(_pendingCreation);
  _pendingCreation.clear();
  CreateComponents(made);
  ForEachSystem([&](RuntimeSystem& system) { system.OnSceneLoaded(*this, index); });
}

void Runtime::DontDestroyOnLoad(SceneObject& object) {
  ENGINE_ASSERT(object.IsInScene(), "DontDestroyOnLoad: only objects of the scene can survive loads");
  // ApplySceneLoad checks the flag on roots alone, so a child must become a root to survive; its
  // own children then survive with it.
  if (object.Parent()) object.SetParent(nullptr, true);
  object._survivesLoad = true;
}

// [SECTION] objects

SceneObject& Runtime::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), this));
  SceneObject& ref = *object;
  _roots.push_back(std::move(object));
  if (parent) ref.SetParent(parent, false);
  return ref;
}

// Copies one object, its components and then its children by recursion. Originals and copies are
// paired in map and new components listed in created, parents before children. Registration and
// creation are left to Instantiate, which needs the whole tree first.
SceneObject& Runtime::CopyTree(const SceneObject& original, SceneObject* parent, CopyMap& map,
                               std::vector<Component*>& created) {
  auto copy = std::unique_ptr<SceneObject>(new SceneObject(original._name, this));
  SceneObject& ref = *copy;
  map.Add(original, ref);
  ref._layer = original._layer;
  ref._activeSelf = original._activeSelf;
  ref._localPosition = original._localPosition;
  ref._localRotation = original._localRotation;
  ref._localScale = original._localScale;
  ref._parent = parent;
  if (parent) {
    parent->_children.push_back(std::move(copy));
  } else {
    _roots.push_back(std::move(copy));
  }
  for (const auto& component : original._components) {
    std::unique_ptr<Component> clone = component->Clone();
    clone->_owner = &ref;
    map.Add(*component, *clone);
    created.push_back(clone.get());
    ref._components.push_back(std::move(clone));
  }
  for (const auto& child : original._children) CopyTree(*child, &ref, map, created);
  return ref;
}

SceneObject& Runtime::Instantiate(const SceneObject& original, SceneObject* parent, bool keepWorld) {
  CopyMap map;
  std::vector<Component*> created;
  SceneObject& copy = CopyTree(original, nullptr, map, created);
  // The copy is a root at this point and holds only local values. With the original at local x 2
  // under an unrotated, unscaled parent at x 10, its world x is 12, so the world values are set
  // explicitly.
  if (keepWorld && original.Parent()) {
    copy.SetPosition(original.Position());
    copy.SetRotation(original.Rotation());
    copy.SetLocalScale(original.LossyScale());
  }
  if (parent) copy.SetParent(parent, keepWorld);
  // Needs the full map, since a component may refer to an object copied after it. It also comes
  // before creation, so OnCreate sees references that already name the copies.
  for (Component* component : created) component->RemapReferences(map);
  for (Component* component : created) RegisterComponent(*component);
  if (_building) {
    _pendingCreation.insert(_pendingCreation.end(), created.begin(), created.end());
  } else {
    CreateComponents(created);
  }
  return copy;
}

SceneObject& Runtime::Instantiate(const ObjectTemplate& original, SceneObject* parent, bool keepWorld) {
  return Instantiate(original.Root(), parent, keepWorld);
}

SceneObject& Runtime::Instantiate(const ObjectTemplate& original, Vec3 position, Quat rotation, SceneObject* parent) {
  SceneObject& copy = Instantiate(original.Root(), nullptr, false);
  copy.SetPosition(position);
  copy.SetRotation(rotation);
  if (parent) copy.SetParent(parent, true);
  return copy;
}

void Runtime::RegisterComponent(Component& component) {
  _components.push_back(&component);
  // The next first-frame phase raises _phaseCounter to this value. A component registered during
  // that phase, with the counter at 5, gets 6 and so waits for the following frame.
  component._startPhase = _phaseCounter + 1;
  if (_building) _pendingCreation.push_back(&component);
}

void Runtime::CreateComponents(const std::vector<Component*>& components) {
  struct Creating {
    int& depth;
    explicit Creating(int& d) : depth(d) { ++depth; }
    ~Creating() { --depth; }
    Creating(const Creating&) = delete;
    Creating& operator=(const Creating&) = delete;
  } creating(_creating);
  // Ids, not pointers: a creation step may remove a component made in the same batch.
  std::vector<ObjectId> ids;
  ids.reserve(components.size());
  for (Component* component : components) ids.push_back(component->Id());
  for (ObjectId id : ids) {
    auto* component = static_cast<Component*>(Object::Find(id));
    // A component instantiated while building is queued by both RegisterComponent and Instantiate;
    // the _created test lets only its first entry act.
    if (!component || component->_created || component->_destroyed) continue;
    component->_created = true;
    component->OnCreate();
    component->RefreshActivity();
  }
}

void Runtime::Destroy(SceneObject& object) {
  ENGINE_ASSERT(object.IsInScene(), "Destroy: template objects are not removed; drop the template instead");
  if (object._markedForRemoval) return;
  object._markedForRemoval = true;
  _removals.push_back(object.Id());
}

void Runtime::Destroy(Component& component) {
  if (component._markedForRemoval) return;
  component._markedForRemoval = true;
  _removals.push_back(component.Id());
}

void Runtime::DestroyImmediate(Component& component) {
  ENGINE_ASSERT(component.IsInScene(), "DestroyImmediate: the component is not part of a scene");
  DestroyComponentNow(component);
  SceneObject& owner = component.Owner();
  auto it = std::find_if(owner._components.begin(), owner._components.end(),
                         [&](const auto& c) { return c.get() == &component; });
  if (it != owner._components.end()) owner._components.erase(it);
}

SceneObject* Runtime::FindObject(std::string_view name) const {
  std::vector<SceneObject*> stack;
  // Pushed in reverse so that the first root is popped first. The search is depth first in sibling
  // order: with roots A and B, everything under A is checked before B.
  for (auto it = _roots.rbegin(); it != _roots.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    SceneObject* object = stack.back();
    stack.pop_back();
    // Skips the whole subtree, because the children will go with this object even though they may
    // carry no mark themselves.
    if (object->_markedForRemoval) continue;
    if (object->_name == name) return object;
    for (auto it = object->_children.rbegin(); it != object->_children.rend(); ++it) stack.push_back(it->get());
  }
  return nullptr;
}

// [SECTION] removal

void Runtime::DestroyComponentNow(Component& component) {
  if (component._destroyed) return;
  if (component._enableSignalled) {
    component._enableSignalled = false;
    component.OnDisable();
  }
  const bool created = component._created;
  component._destroyed = true;
  if (created) component.OnDestroy();
  // Comes after OnDestroy, so a sequence started in that step is stopped too.
  StopSequences(component);
  auto it = std::find(_components.begin(), _components.end(), &component);
  // The slot is emptied, not erased: the first-frame and frame loops walk _components by index and
  // would miss an entry if later ones moved down. FlushRemovals closes the gaps.
  if (it != _components.end()) {
    *it = nullptr;
    ++_deletedComponents;
  }
}

void Runtime::DestroyTree(SceneObject& object) {
  // Destruction steps parent first, then children in order; deletion after all of them ran.
  std::vector<SceneObject*> nodes{&object};
  // Uses an index because push_back may move the vector. The walk goes level by level: A with
  // children B and C, and D under B, gives A, B, C, D.
  for (std::size_t i = 0; i < nodes.size(); ++i)
    for (const auto& child : nodes[i]->_children) nodes.push_back(child.get());
  for (SceneObject* node : nodes) {
    node->_markedForRemoval = true;
    for (const auto& component : node->_components) DestroyComponentNow(*component);
  }
  EraseObject(object);
}

void Runtime::EraseObject(SceneObject& object) {
  auto& siblings = object._parent ? object._parent->_children : _roots;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
  if (it != siblings.end()) siblings.erase(it);  // deletes the subtree; its Refs now test as not live
}

void Runtime::FlushRemovals() {
  // Destruction steps may queue further removals, so this repeats until none are left. Each batch
  // is moved out first because those steps push to _removals while it is being walked.
  while (!_removals.empty()) {
    std::vector<ObjectId> batch = std::move(_removals);
    _removals.clear();
    for (ObjectId id : batch) {
      Object* target = Object::Find(id);
      if (!target) continue;  // went with an ancestor
      if (auto* object = dynamic_cast<SceneObject*>(target)) {
        DestroyTree(*object);
      } else if (auto* component = dynamic_cast<Component*>(target)) {
        DestroyImmediate(*component);
      }
    }
  }
  if (_deletedComponents > 0) {
    std::erase(_components, nullptr);
    _deletedComponents = 0;
  }
  std::erase_if(_runs, [](const auto& run) { return !run->running && (run->stopped || run->root.IsDone()); });
}

// [SECTION] the frame

void Runtime::Step(double seconds, double restSeconds) {
  ENGINE_ASSERT(_phase == FramePhase::Idle, "Runtime::Step called from inside a frame");
  _clock.BeginFrame(seconds, restSeconds);
  _frameStartedAt = _clock.UnscaledTime();
  // Requests made before this frame are used up here; those made by the phases below count for the
  // next one.
  _frameRequested = false;
  _frameDueAt = std::numeric_limits<double>::infinity();
  _phase = FramePhase::SceneLoad;
  if (_pendingScene >= 0) ApplySceneLoad();
  _phase = FramePhase::Input;
  _input.BeginFrame();
  ForEachSystem([&](RuntimeSystem& system) { system.OnInput(*this); });
  _phase = FramePhase::FirstFrame;
  RunFirstFrameSteps();
  _phase = FramePhase::Frame;
  RunFrameSteps();
  _phase = FramePhase::AfterFrame;
  ForEachSystem([&](RuntimeSystem& system) { system.OnAfterFrame(*this); });
  _phase = FramePhase::Sequences;
  // Waits due now resume before OnRender, so rendering sees what they change; EndOfFrame waits
  // resume after it, in the second call.
  ResumeSequences(false);
  _phase = FramePhase::Render;
  ForEachSystem([&](RuntimeSystem& system) { system.OnRender(*this); });
  _phase = FramePhase::EndOfFrame;
  ResumeSequences(true);
  _phase = FramePhase::Removal;
  FlushRemovals();
  _phase = FramePhase::Idle;
}

void Runtime::RunFirstFrameSteps() {
  ++_phaseCounter;
  // Fixed before the loop, so components added by OnFirstFrame lie beyond count and wait for the
  // next frame. An index stays usable when adding moves the vector.
  const std::size_t count = _components.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = _components[i];
    if (!component || component->_started || component->_destroyed || !component->_created) continue;
    // An inactive component keeps _started false and is tried again each frame, so OnFirstFrame is
    // put off until it is active.
    if (component->_startPhase > _phaseCounter || !component->IsActiveAndEnabled()) continue;
    component->_started = true;
    component->OnFirstFrame();
  }
}

void Runtime::RunFrameSteps() {
  const std::size_t count = _components.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = _components[i];
    if (!component || !component->_started || component->_destroyed) continue;
    if (!component->IsActiveAndEnabled()) continue;
    component->OnFrame();
  }
}

// [SECTION] frames wanted

void Runtime::RequestFrameAt(double unscaledTime) {
  // Keeps the earliest request: asking for 12.0 and then 15.0 leaves 12.0.
  _frameDueAt = std::min(_frameDueAt, unscaledTime);
}

// Gives 0 when something needs a frame at once, infinity when nothing does, and otherwise the
// seconds from the start of the last frame to the earliest due time.
double Runtime::SecondsToNextFrame() const {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  if (_clock.FrameCount() == 0 || _frameRequested || _pendingScene >= 0 || !_input.AllTouches().empty()) return 0.0;
  for (const auto& system : _systems)
    if (system->WantsFrame(*this)) return 0.0;
  double due = _frameDueAt;
  const double scale = static_cast<double>(_clock.TimeScale());
  for (const auto& run : _runs) {
    if (run->stopped || run->root.IsDone()) continue;
    switch (run->wait) {
      case detail::WaitKind::NextFrame:
      case detail::WaitKind::EndOfFrame: return 0.0;
      // Converts game time to real time. With the last frame started at 20, Time() at 4, until at
      // 5 and a scale of 0.5, the missing game second takes 2 real ones, so due is 22.
      case detail::WaitKind::GameSeconds:
        // Game time stands still at a time scale of 0: only a frame that changes the scale can make it due.
        if (scale > 0.0) due = std::min(due, _frameStartedAt + (run->until - _clock.Time()) / scale);
        break;
      case detail::WaitKind::RealSeconds: due = std::min(due, run->until); break;
      case detail::WaitKind::None: break;
    }
  }
  if (due == kNever) return kNever;
  return std::max(due - _frameStartedAt, 0.0);
}

// [SECTION] timed sequences

SequenceId Runtime::StartSequence(Component& owner, Sequence sequence) {
  ENGINE_ASSERT(sequence.IsValid(), "StartSequence: the sequence was already started or moved from");
  auto run = std::make_unique<detail::SequenceRun>();
  run->id = ++_nextSequenceId;
  run->runtime = this;
  run->owner = owner.Id();
  run->root = std::move(sequence);
  run->leaf = run->root.Handle();
  detail::SequenceRun* record = run.get();
  _runs.push_back(std::move(run));

  detail::SequenceRun* saved = g_running;
  g_running = record;
  record->running = true;
  // Runs the sequence up to its first wait before StartSequence returns; one without waits has
  // finished by then.
  detail::ResumeLeaf(record);
  record->running = false;
  g_running = saved;
  const SequenceId id = record->id;
  if (record->root.IsDone() || record->stopped) {
    // Copied out first, since the promise holding it is destroyed when root is replaced.
    auto failure = record->root.Handle() ? record->root.Handle().promise().failure : nullptr;
    record->stopped = true;
    record->root = Sequence{};
    if (failure) std::rethrow_exception(failure);
  }
  return id;
}

void Runtime::ResumeSequences(bool endOfFrame) {
  const std::uint64_t frame = _clock.FrameCount();
  // Sequences started during this pass lie beyond count, as StartSequence has already run them to
  // their first wait. Records are separate heap objects, so run stays valid when _runs grows.
  const std::size_t count = _runs.size();
  for (std::size_t i = 0; i < count; ++i) {
    detail::SequenceRun* run = _runs[i].get();
    if (run->stopped || run->running || run->root.IsDone()) continue;
    if (!Object::Find(run->owner)) {
      run->stopped = true;
      run->root = Sequence{};
      continue;
    }
    bool due = false;
    switch (run->wait) {
      case detail::WaitKind::EndOfFrame: due = endOfFrame && run->endFrame <= frame; break;
      case detail::WaitKind::GameSeconds:
        // The frame test makes each timed wait last into a later frame: a wait of 0 seconds issued
        // in frame 7 resumes in frame 8, although until was reached at once.
        due = !endOfFrame && frame > run->issuedFrame && _clock.Time() + kTimeEpsilon >= run->until;
        break;
      case detail::WaitKind::RealSeconds:
        due = !endOfFrame && frame > run->issuedFrame && _clock.UnscaledTime() + kTimeEpsilon >= run->until;
        break;
      case detail::WaitKind::NextFrame: due = !endOfFrame && frame > run->issuedFrame; break;
      case detail::WaitKind::None: break;
    }
    if (!due) continue;
    detail::SequenceRun* saved = g_running;
    g_running = run;
    run->running = true;
    // Cleared before resuming, because the coroutine may store its next wait through SetWait
    // during the call.
    run->wait = detail::WaitKind::None;
    detail::ResumeLeaf(run);
    run->running = false;
    g_running = saved;
    if (run->root.IsDone() || run->stopped) {
      auto failure = run->root.Handle() ? run->root.Handle().promise().failure : nullptr;
      run->stopped = true;
      run->root = Sequence{};
      if (failure) std::rethrow_exception(failure);
    }
  }
  std::erase_if(_runs, [](const auto& run) { return !run->running && run->stopped; });
}

void Runtime::StopSequence(SequenceId id) {
  for (auto& run : _runs) {
    if (run->id != id || run->stopped) continue;
    run->stopped = true;
    if (!run->running) run->root = Sequence{};  // a running one is destroyed once it suspends
  }
}

void Runtime::StopSequences(const Component& owner) {
  for (auto& run : _runs) {
    if (run->owner != owner.Id() || run->stopped) continue;
    run->stopped = true;
    if (!run->running) run->root = Sequence{};
  }
}

int Runtime::RunningSequenceCount(const Component& owner) const {
  int count = 0;
  for (const auto& run : _runs)
    if (run->owner == owner.Id() && !run->stopped && !run->root.IsDone()) ++count;
  return count;
}

// [SECTION] systems

RuntimeSystem& Runtime::AddSystem(std::type_index type, std::unique_ptr<RuntimeSystem> system) {
  RuntimeSystem& ref = *system;
  // upper_bound places a system behind those of equal Order(), so equals run in the order they
  // were added: Y with 10 joining X with 10 and Z with 20 gives X, Y, Z.
  auto position = std::upper_bound(_systems.begin(), _systems.end(), ref.Order(),
                                   [](int order, const auto& other) { return order < other->Order(); });
  _systems.insert(position, std::move(system));
  _systemsByType[type] = &ref;
  return ref;
}

// Walks a copied list, so a hook may add a system without upsetting the loop; the new system is
// first called in the next pass.
template <class Hook>
void Runtime::ForEachSystem(Hook hook) {
  std::vector<RuntimeSystem*> systems;
  systems.reserve(_systems.size());
  for (const auto& system : _systems) systems.push_back(system.get());
  for (RuntimeSystem* system : systems) hook(*system);
}

}  // namespace engine
