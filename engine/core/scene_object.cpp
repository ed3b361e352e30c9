/*
 * Keeps the scene tree: parents own their children and components, and the runtime owns the roots.
 * Local position, rotation and scale are the stored truth; setters mark the object and its
 * descendants dirty, and LocalToWorld() rebuilds a matrix on demand, ancestors first. World
 * setters convert into the parent's space and go through the local ones. Changes of active flag or
 * parent compare the hierarchy state before and after, and refresh the subtree's components only
 * if it differs. Template objects have no runtime, so they send no signals and register no
 * components.
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

// Every component under object re-checks whether it is active and enabled (OnEnable/OnDisable).
void RefreshSubtree(SceneObject& object) {
  // Indexed, with the count read again on each pass, because OnEnable/OnDisable may append
  // components or children and reallocate the vectors.
  for (int i = 0; i < object.ComponentCount(); ++i) object.GetComponentAt(i).RefreshActivity();
  for (int i = 0; i < object.ChildCount(); ++i) RefreshSubtree(*object.GetChild(i));
}

}  // namespace

SceneObject::SceneObject(std::string name, Runtime* runtime) : _name(std::move(name)), _runtime(runtime) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
  ENGINE_ASSERT(layer >= 0 && layer < 32, "SetLayer: layers are 0..31");
  _layer = layer;
}

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* node = this; node; node = node->_parent)
    if (!node->_activeSelf) return false;
  return true;
}

// Under an inactive ancestor the flag still changes, but the hierarchy state stays false, so no
// component is signalled.
void SceneObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  const bool wasActive = ActiveInHierarchy();
  _activeSelf = active;
  SetActiveSignals(wasActive);
}

void SceneObject::SetActiveSignals(bool wasActive) {
  if (!_runtime || wasActive == ActiveInHierarchy()) return;
  RefreshSubtree(*this);
}

bool SceneObject::IsMarkedForRemoval() const {
  for (const SceneObject* node = this; node; node = node->_parent)
    if (node->_markedForRemoval) return true;
  return false;
}

SceneObject* SceneObject::GetChild(int index) const {
  ENGINE_ASSERT(index >= 0 && index < ChildCount(), "GetChild: index out of range; check ChildCount() first");
  return _children[static_cast<std::size_t>(index)].get();
}

// Linear search. Siblings marked for removal still count until the flush, and a template root,
// which has no list to search, yields 0.
int SceneObject::SiblingIndex() const {
  if (_parent) {
    for (int i = 0; i < _parent->ChildCount(); ++i)
      if (_parent->_children[static_cast<std::size_t>(i)].get() == this) return i;
  } else if (_runtime) {
    const auto& roots = _runtime->Roots();
    for (std::size_t i = 0; i < roots.size(); ++i)
      if (roots[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
  for (const SceneObject* node = _parent; node; node = node->_parent)
    if (node == &ancestor) return true;
  return false;
}

// With duplicate names the first in child order wins, even when it is already marked for removal.
SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (const auto& child : _children)
    if (child->_name == name) return child.get();
  return nullptr;
}

// Setting the current parent again is allowed and moves the object to the last place among its
// siblings.
void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  ENGINE_ASSERT(parent != this && (!parent || !parent->IsDescendantOf(*this)),
                "SetParent: an object cannot become a child of itself or of its own descendant");
  ENGINE_ASSERT(!parent || parent->_runtime == _runtime,
                "SetParent: template objects and scene objects cannot be mixed; Instantiate the template");
  ENGINE_ASSERT(parent || _runtime, "SetParent(nullptr) on a template object: a template has one root");
  // World values and active state must be read before the move, since afterwards they would be
  // computed through the new parent.
  const Vec3 worldPosition = Position();
  const Quat worldRotation = Rotation();
  const Vec3 worldScale = LossyScale();
  const bool wasActive = ActiveInHierarchy();

  std::vector<std::unique_ptr<SceneObject>>& from = _parent ? _parent->_children : _runtime->_roots;
  auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
  ENGINE_ASSERT(it != from.end(), "SetParent: object not found among its parent's children");
  // Ownership is held here between the two lists; erasing the entry without moving it out first
  // would delete the object.
  std::unique_ptr<SceneObject> self = std::move(*it);
  from.erase(it);
  std::vector<std::unique_ptr<SceneObject>>& to = parent ? parent->_children : _runtime->_roots;
  to.push_back(std::move(self));
  _parent = parent;
  MarkTransformDirty();

  if (keepWorld) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    const Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1.0f);
    // A world scale of 6 under a parent scale of 2 gives a local 3. On an axis where the parent
    // scale is 0, the world value is stored undivided.
    auto divide = [](float a, float b) { return b == 0.0f ? a : a / b; };
    SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)});
  }
  SetActiveSignals(wasActive);
}

void SceneObject::MarkTransformDirty() {
  // A dirty object's descendants are dirty too, so a dirty object ends the walk.
  if (_worldDirty) return;
  _worldDirty = true;
  for (auto& child : _children) child->MarkTransformDirty();
}

void SceneObject::SetLocalPosition(Vec3 position) {
  _localPosition = position;
  // Clearing the flag makes the call below mark this object and visit its children even if it was
  // dirty already; the walk then stops at children that are dirty.
  _worldDirty = false;
  MarkTransformDirty();
}

void SceneObject::SetLocalRotation(Quat rotation) {
  // Normalizing keeps rounding errors from building up when rotations are multiplied onto each
  // other repeatedly.
  _localRotation = glm::normalize(rotation);
  _worldDirty = false;
  MarkTransformDirty();
}

void SceneObject::SetLocalScale(Vec3 scale) {
  _localScale = scale;
  _worldDirty = false;
  MarkTransformDirty();
}

const Mat4& SceneObject::LocalToWorld() const {
  if (_worldDirty) {
    // Scale applies first, then rotation, then translation: point (1,0,0) with scale 2, 90 degrees
    // about z and position (5,0,0) becomes (2,0,0), (0,2,0), then (5,2,0).
    Mat4 local = glm::translate(Mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                 glm::scale(Mat4(1.0f), _localScale);
    // The recursion cleans every ancestor first, so a clean object never sits below a dirty one.
    // MarkTransformDirty() relies on this to end its walk early.
    _localToWorld = _parent ? _parent->LocalToWorld() * local : local;
    _worldDirty = false;
  }
  return _localToWorld;
}

Mat4 SceneObject::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vec3 SceneObject::Position() const { return Vec3(LocalToWorld()[3]); }

void SceneObject::SetPosition(Vec3 position) {
  SetLocalPosition(_parent ? Vec3(_parent->WorldToLocal() * Vec4(position, 1.0f)) : position);
}

Quat SceneObject::Rotation() const { return _parent ? _parent->Rotation() * _localRotation : _localRotation; }

// World rotation is parent times local, so the inverse of the parent's goes on the left.
void SceneObject::SetRotation(Quat rotation) {
  SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * rotation : rotation);
}

Vec3 SceneObject::LossyScale() const { return _parent ? _parent->LossyScale() * _localScale : _localScale; }

// A Self offset is rotated but not scaled: (0,0,1) moves one world unit forward even at scale 2.
void SceneObject::Translate(Vec3 offset, Space space) {
  SetPosition(Position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void SceneObject::Rotate(Vec3 axis, float angleDegrees, Space space) {
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    SetLocalRotation(_localRotation * AngleAxis(angleDegrees, axis));
  } else {
    SetRotation(AngleAxis(angleDegrees, axis) * Rotation());
  }
}

Vec3 SceneObject::TransformPoint(Vec3 local) const { return Vec3(LocalToWorld() * Vec4(local, 1.0f)); }
Vec3 SceneObject::InverseTransformPoint(Vec3 world) const { return Vec3(WorldToLocal() * Vec4(world, 1.0f)); }
Vec3 SceneObject::TransformDirection(Vec3 local) const { return Rotation() * local; }

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  Component& ref = *component;
  // Owner and list entry are set before the creation step runs, so that step can already look up
  // components on this object.
  ref._owner = this;
  _components.push_back(std::move(component));
  if (_runtime) {
    _runtime->RegisterComponent(ref);
    // During a scene build the creation step waits until all the scene's objects exist.
    if (!_runtime->_building) _runtime->CreateComponents({&ref});
  }
}

void SceneObject::SendMessage(std::string_view method, std::string_view argument) {
  bool handled = false;
  // The handler is called before the `||`, so every handler gets the message, even after one has
  // handled it. Active state is not checked.
  for (std::size_t i = 0; i < _components.size(); ++i)
    if (auto* handler = dynamic_cast<MessageHandler*>(_components[i].get()))
      handled = handler->HandleMessage(method, argument) || handled;
  if (!handled) log::Warning("SendMessage " + std::string(method) + " has no receiver on " + _name);
}

}  // namespace engine
