// SingletonAutoCreate<T>: Instance() creates the component on a new scene object named "Singleton - " +
// the type name when none is registered, after removing any that were placed in the scene.
//
// It has no creation step, so nothing clears the flag that a destruction step sets: once a component of
// T was destroyed, Instance() returns nullptr for the rest of the run. A T's own creation step must not
// read T::Instance() (the lock is held while it runs and the registration is not made yet).
#pragma once

#include <atomic>
#include <mutex>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "utility/singleton_support.h"

namespace Tarvo::Utility {

template <class T>
class SingletonAutoCreate : public engine::Component {
 public:
  static T* Instance();           // the registered component, created when needed; nullptr once quitting
  static void ResetForTesting();  // test-only: back to the start of a run

 protected:
  SingletonAutoCreate() = default;
  SingletonAutoCreate(const SingletonAutoCreate&) = default;

  void OnDestroy() override;  // base destruction step: sets the flag and clears the registration

 private:
  static inline engine::Ref<T> _instance;
  static inline std::recursive_mutex _lock;
  static inline std::atomic<bool> _applicationIsQuitting{false};
};

template <class T>
T* SingletonAutoCreate<T>::Instance() {
  if (_applicationIsQuitting) return nullptr;
  std::lock_guard guard(_lock);
  if (!_instance.IsLive()) detail::RegisterNewObject(_instance);
  return _instance.Get();
}

template <class T>
void SingletonAutoCreate<T>::ResetForTesting() {
  std::lock_guard guard(_lock);
  _instance.Reset();
  _applicationIsQuitting = false;
}

template <class T>
void SingletonAutoCreate<T>::OnDestroy() {
  _applicationIsQuitting = true;
  _instance.Reset();
}

}  // namespace Tarvo::Utility
