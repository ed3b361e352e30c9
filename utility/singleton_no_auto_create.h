// SingletonNoAutoCreate<T>: a component that the scene's author places once; it registers itself at its
// creation step and Instance() returns it, finding it by a scene search when it has not registered yet.
//
//   class TextManager : public engine::ComponentOf<TextManager, Utility::SingletonNoAutoCreate<TextManager>> {
//     static constexpr std::string_view kTypeName = "Tarvo.Localization.TextManager";  // for the log lines
//     void OnCreate() override { SingletonNoAutoCreate::OnCreate(); … }  // the base step first
//   };
//
// Class-wide state per T: the registration (an engine::Ref, so a destroyed component counts as nothing
// registered), a re-entrant lock around Instance() and the "application is quitting" flag that every
// destruction step sets and the next creation step clears.
#pragma once

#include <atomic>
#include <mutex>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "utility/singleton_support.h"
#include "utility/type_name.h"

namespace Tarvo::Utility {

template <class T>
class SingletonNoAutoCreate : public engine::Component {
 public:
  static T* Instance();  // the registered component, else the first one in the scene; nullptr for none

  // Test-only: forgets the registration and the flag, as at the start of a run. Class-wide state would
  // otherwise carry from one test into the next.
  static void ResetForTesting();  // test-only, see above

 protected:
  SingletonNoAutoCreate() = default;
  SingletonNoAutoCreate(const SingletonNoAutoCreate&) = default;  // a copy is a second, unregistered one

  void OnCreate() override;   // base creation step: registers this one, or removes its object if another is live
  void OnDestroy() override;  // base destruction step: sets the flag and clears the registration

 private:
  static inline engine::Ref<T> _instance;
  static inline std::recursive_mutex _lock;
  static inline std::atomic<bool> _applicationIsQuitting{false};
};

template <class T>
T* SingletonNoAutoCreate<T>::Instance() {
  // Tested before the lock, as the flag is only ever set and cleared on the frame-loop thread.
  if (_applicationIsQuitting && _instance.IsLive()) {
    detail::LogAlreadyDestroyed(TypeName<T>());
    return nullptr;
  }
  std::lock_guard guard(_lock);
  if (!_instance.IsLive()) detail::RegisterFromScene(_instance, false);
  return _instance.Get();
}

template <class T>
void SingletonNoAutoCreate<T>::ResetForTesting() {
  std::lock_guard guard(_lock);
  _instance.Reset();
  _applicationIsQuitting = false;
}

template <class T>
void SingletonNoAutoCreate<T>::OnCreate() {
  _applicationIsQuitting = false;
  T* self = static_cast<T*>(this);
  T* registered = _instance.Get();
  if (registered && registered != self) {
    GetRuntime().Destroy(Owner());  // at the end of this frame; its destruction step runs then
    return;
  }
  _instance = engine::Ref<T>(self);
}

template <class T>
void SingletonNoAutoCreate<T>::OnDestroy() {
  _applicationIsQuitting = true;
  _instance.Reset();  // also when another one was registered: the next read finds it by the scene search
}

}  // namespace Tarvo::Utility
