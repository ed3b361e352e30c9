// Template members of SceneObject and Component (included by scene_object.h).
#pragma once

namespace engine {

// The reference stays valid because only the owning pointer moves. Outside a scene build, the
// creation step has already run when a scene object's call returns.
template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from engine::Component");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *component;
  AttachComponent(std::move(component));
  return ref;
}

// The cast is made at run time, so T may also be an interface such as MessageHandler that does not
// derive from Component.
template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& component : _components)
    if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& component : _components)
    if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
  return found;
}

// Unless inactive ones are included, an inactive child is skipped with its whole subtree.
template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (const auto& child : _children)
    if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  if (!includeInactive && !ActiveInHierarchy()) return found;
  // Own components come first, then each child's subtree in child order.
  for (T* own : GetComponents<T>()) found.push_back(own);
  for (const auto& child : _children)
    for (T* inChild : child->GetComponentsInChildren<T>(includeInactive)) found.push_back(inChild);
  return found;
}

// Not usable in a component's constructor, as AttachComponent() sets the owner only afterwards.
template <class T>
T* Component::GetComponent() const {
  return Owner().GetComponent<T>();
}

}  // namespace engine
