// SingletonPattern<T, Pattern>: one base for both behaviours, chosen by a policy type of
// utility/singleton_pattern_types.h: AutoCreate as SingletonAutoCreate, PreExisting as a scene search only
// (it warns, and suggests the other policy, when the scene holds none).
//
// A namespace and a class template of one name cannot stand side by side in C++, so the class template
// lives inside the namespace of its policies: Utility::SingletonPattern::SingletonPattern<T,
// Utility::SingletonPattern::AutoCreate>.
//
// It has no creation step: registration happens in Instance() only.
#pragma once

#include <atomic>
#include <mutex>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "utility/singleton_pattern_types.h"
#include "utility/singleton_support.h"
#include "utility/type_name.h"

namespace Tarvo::Utility::SingletonPattern {

template <class T, class Pattern>
class SingletonPattern : public engine::Component {
  static_assert(std::is_base_of_v<Types, Pattern>,
                "SingletonPattern<T, Pattern>: Pattern must be a policy of utility/singleton_pattern_types.h");

 public:
  static T* Instance();           // the registered component, found or created as Pattern says; or nullptr
  static void ResetForTesting();  // test-only: back to the start of a run

 protected:
  SingletonPattern() = default;
  SingletonPattern(const SingletonPattern&) = default;

  void OnDestroy() override;  // base destruction step: sets the flag and clears the registration

 private:
  static inline engine::Ref<T> _instance;
  static inline std::recursive_mutex _lock;
  static inline std::atomic<bool> _applicationIsQuitting{false};
};

template <class T, class Pattern>
T* SingletonPattern<T, Pattern>::Instance() {
  if (_applicationIsQuitting && _instance.IsLive()) {
    detail::LogAlreadyDestroyed(TypeName<T>());
    return nullptr;
  }
  std::lock_guard guard(_lock);
  if (!_instance.IsLive()) {
    if constexpr (std::is_same_v<Pattern, AutoCreate>) {
      detail::RegisterNewObject(_instance);
    } else if constexpr (std::is_same_v<Pattern, PreExisting>) {
      detail::RegisterFromScene(_instance, true);
    }
    // Any other policy type registers nothing.
  }
  return _instance.Get();
}

template <class T, class Pattern>
void SingletonPattern<T, Pattern>::ResetForTesting() {
  std::lock_guard guard(_lock);
  _instance.Reset();
  _applicationIsQuitting = false;
}

template <class T, class Pattern>
void SingletonPattern<T, Pattern>::OnDestroy() {
  _applicationIsQuitting = true;
  _instance.Reset();
}

}  // namespace Tarvo::Utility::SingletonPattern
