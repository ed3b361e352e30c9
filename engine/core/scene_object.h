// SceneObject: a named node of a scene with a transform, an active flag, a layer, children in order
// and components. Objects of a scene are made and removed through the Runtime (engine/core/runtime.h);
// objects of an object template (engine/core/object_template.h) live outside any scene and run nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

enum class Space { Self, World };

class SceneObject final : public Object {
 public:
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  // [SECTION] identity and state
  const std::string& Name() const { return _name; }   // the object's name
  void SetName(std::string name) { _name = std::move(name); }
  int Layer() const { return _layer; }                 // 0..31; colliders are filtered by layer masks
  void SetLayer(int layer);
  bool ActiveSelf() const { return _activeSelf; }      // its own active flag
  bool ActiveInHierarchy() const;                      // active itself and every ancestor active
  void SetActive(bool active);                         // runs OnEnable/OnDisable of what that changes
  bool IsMarkedForRemoval() const;                     // removed (itself or an ancestor) in this frame
  bool IsInScene() const { return _runtime != nullptr; }  // false for objects of a template
  Runtime* GetRuntime() const { return _runtime; }

  // [SECTION] hierarchy
  SceneObject* Parent() const { return _parent; }
  int ChildCount() const { return static_cast<int>(_children.size()); }
  SceneObject* GetChild(int index) const;        // asserts on a bad index, like the scenes expect
  int SiblingIndex() const;                      // position among the parent's children (or roots)
  // Makes this a child of parent (nullptr: a root of its scene), last among its children.
  // keepWorld true keeps world position, rotation and scale; false keeps the local values.
  void SetParent(SceneObject* parent, bool keepWorld = true);
  SceneObject* FindChild(std::string_view name) const;   // direct child by name, or nullptr
  bool IsDescendantOf(const SceneObject& ancestor) const;

  // [SECTION] transform (world values follow the parents; see engine/core/math.h for the axes)
  Vec3 LocalPosition() const { return _localPosition; }
  void SetLocalPosition(Vec3 position);
  Quat LocalRotation() const { return _localRotation; }
  void SetLocalRotation(Quat rotation);
  Vec3 LocalScale() const { return _localScale; }
  void SetLocalScale(Vec3 scale);
  Vec3 Position() const;                 // world position
  void SetPosition(Vec3 position);
  Quat Rotation() const;                 // world rotation
  void SetRotation(Quat rotation);
  Vec3 LossyScale() const;               // world scale, ignoring the skew of rotated parents
  void Translate(Vec3 offset, Space space = Space::Self);
  void Rotate(Vec3 axis, float angleDegrees, Space space = Space::Self);
  const Mat4& LocalToWorld() const;      // cached; recomputed after a change of it or a parent
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const;   // rotation only
  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }

  // [SECTION] components
  template <class T, class... Args>
  T& AddComponent(Args&&... args);          // runs its creation step at once in a running scene
  template <class T>
  T* GetComponent() const;                  // first of type T (or derived), or nullptr
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;  // this object first, then depth-first
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  int ComponentCount() const { return static_cast<int>(_components.size()); }
  Component& GetComponentAt(int index) const { return *_components[static_cast<std::size_t>(index)]; }

  // [SECTION] messages: components handle named messages (platform SDKs deliver events this way)
  void SendMessage(std::string_view method, std::string_view argument = {});  // to every handler here

 private:
  friend class Runtime;
  friend class ObjectTemplate;
  friend class Component;
  SceneObject(std::string name, Runtime* runtime);

  void AttachComponent(std::unique_ptr<Component> component);
  void MarkTransformDirty();
  void SetActiveSignals(bool wasActive);

  std::string _name;
  Runtime* _runtime = nullptr;   // null for template objects
  SceneObject* _parent = nullptr;
  std::vector<std::unique_ptr<SceneObject>> _children;
  std::vector<std::unique_ptr<Component>> _components;
  int _layer = 0;
  bool _activeSelf = true;
  bool _markedForRemoval = false;
  bool _survivesLoad = false;

  Vec3 _localPosition{0.0f};
  Quat _localRotation = QuatIdentity();
  Vec3 _localScale{1.0f};
  mutable Mat4 _localToWorld{1.0f};
  mutable bool _worldDirty = true;
};

// A message handler: components that take named messages derive from this too.
class MessageHandler {
 public:
  virtual ~MessageHandler() = default;
  virtual bool HandleMessage(std::string_view method, std::string_view argument) = 0;  // true if handled
};

}  // namespace engine

#include "engine/core/scene_object_inl.h"
