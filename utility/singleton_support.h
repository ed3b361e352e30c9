// What the three singleton bases share: their log lines, the scene search and the two ways of filling an
// empty registration (finding a placed component, or creating one). Every text is the one the game's logs
// and their readers know, blanks included ("wrong  -", "before  trying").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "utility/type_name.h"

namespace Tarvo::Utility::detail {

void LogAlreadyDestroyed(std::string_view typeName);                     // warning: flag set, live registration
void LogMoreThanOne();                                                   // error: the scene holds several
void LogNotInitialized(std::string_view typeName, bool suggestPattern);  // information, or the warning variant
void LogUsingExisting(std::string_view objectName);                      // information: registered from the scene
void LogDeletingStrays(std::string_view typeName, std::size_t count);    // error: before an auto-creation
std::string AutoCreatedObjectName(std::string_view typeName);            // "Singleton - " + type name

// The live components of type T in the current scene, in creation order; none without a runtime.
template <class T>
std::vector<T*> SceneSearch() {
  if (!engine::Runtime::HasCurrent()) return {};
  return engine::Runtime::Current().FindObjectsOfType<T>();
}

// Registers the first placed component of type T. suggestPattern picks the SingletonPattern wording.
template <class T>
void RegisterFromScene(engine::Ref<T>& registration, bool suggestPattern) {
  const std::vector<T*> found = SceneSearch<T>();
  registration = found.empty() ? engine::Ref<T>() : engine::Ref<T>(found.front());
  if (found.size() > 1) {
    LogMoreThanOne();
  } else if (!registration.IsLive()) {
    LogNotInitialized(TypeName<T>(), suggestPattern);
  } else {
    LogUsingExisting(registration->Owner().Name());
  }
}

// Removes every placed component of type T (the components only, at once) and registers a new one on a
// new scene object. Its creation step runs inside this call.
template <class T>
void RegisterNewObject(engine::Ref<T>& registration) {
  ENGINE_ASSERT(engine::Runtime::HasCurrent(),
                "an auto-created singleton needs a scene: read Instance only while a Runtime exists");
  engine::Runtime& runtime = engine::Runtime::Current();
  const std::vector<T*> found = SceneSearch<T>();
  if (!found.empty()) {
    LogDeletingStrays(TypeName<T>(), found.size());
    std::vector<engine::Ref<T>> strays(found.begin(), found.end());  // a destruction step may remove others
    for (engine::Ref<T>& stray : strays)
      if (T* component = stray.Get()) runtime.DestroyImmediate(*component);
  }
  engine::SceneObject& object = runtime.CreateObject(AutoCreatedObjectName(TypeName<T>()));
  registration = engine::Ref<T>(object.AddComponent<T>());
}

}  // namespace Tarvo::Utility::detail
