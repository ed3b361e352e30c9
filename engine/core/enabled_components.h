// EnabledComponents<T>: a runtime's active and enabled components of one type, in creation order, kept as they
// change rather than searched for. A component joins at its enable step and leaves at its disable step (a
// removal and a scene load run one), so First() is the first active and enabled one without a search. While
// components are being made (Runtime::IsCreatingComponents) a new one has had no steps yet: First() then looks
// the scene up as it holds it, so a scene builder, or a creation step, already finds one made in its batch.
//
// The component type calls Join from its OnEnable and Leave from its OnDisable (both final, so a type derived
// from it cannot skip them); Camera::Main() and Light::Main() are First().
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/runtime.h"

namespace engine {

template <class T>
class EnabledComponents final : public RuntimeSystem {
 public:
  // The first active and enabled T of the current runtime, in creation order; nullptr when there is none.
  static T* First() {
    if (!Runtime::HasCurrent()) return nullptr;
    const Runtime& runtime = Runtime::Current();
    if (runtime.IsCreatingComponents()) {
      // FindObjectsOfType leaves out inactive objects, not disabled components.
      for (T* component : runtime.FindObjectsOfType<T>())
        if (component->Enabled()) return component;
      return nullptr;
    }
    const auto* enabled = runtime.FindSystem<EnabledComponents>();
    return enabled && !enabled->_components.empty() ? enabled->_components.front() : nullptr;
  }

  static void Join(T& component) {
    // Object ids grow in the order objects are made and the runtime registers components in that order too,
    // so sorting by id is the runtime's creation order (the order FindObjectsOfType walks).
    std::vector<T*>& components = component.GetRuntime().template GetSystem<EnabledComponents>()._components;
    components.insert(std::upper_bound(components.begin(), components.end(), &component, MadeEarlier), &component);
  }

  static void Leave(T& component) {
    if (auto* enabled = component.GetRuntime().template FindSystem<EnabledComponents>())
      std::erase(enabled->_components, &component);
  }

 private:
  static bool MadeEarlier(const T* a, const T* b) { return a->Id() < b->Id(); }

  std::vector<T*> _components;
};

}  // namespace engine
