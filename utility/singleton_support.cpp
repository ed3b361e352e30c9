/*
 * Formats the singleton bases' log lines and the auto-created object's name. The header's
 * templates choose which function to call; nothing here keeps state or touches a registration.
 */
#include "utility/singleton_support.h"

#include "engine/core/log.h"

namespace Tarvo::Utility::detail {

void LogAlreadyDestroyed(std::string_view typeName) {
  // The view is copied into a std::string because operator+ does not join a string and a
  // string_view.
  engine::log::Warning("[Singleton] Instance '" + std::string(typeName) +
                       "' already destroyed on application quit. Won't create again - returning null.");
}

// RegisterFromScene has already registered the first component found, so Instance() still returns
// one after this error.
void LogMoreThanOne() {
  engine::log::Error(
      "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
      "scene might fix it.");
}

// Also reached without a runtime, as the search is then empty. Nothing gets registered, so the
// next Instance() call searches and logs again.
void LogNotInitialized(std::string_view typeName, bool suggestPattern) {
  const std::string name(typeName);
  std::string text = "[Singleton] An instance of " + name +
                     " is trying to be accessed, but it wasn't initialized first. Make sure to add an instance of " +
                     name + " in the scene before  trying to access it.";
  if (suggestPattern) {
    engine::log::Warning(text + " Or change the Pattern Type!");
  } else {
    engine::log::Info(text);
  }
}

void LogUsingExisting(std::string_view objectName) {
  engine::log::Info("[Singleton] Using instance already created: " + std::string(objectName));
}

// The count is taken before any removal.
void LogDeletingStrays(std::string_view typeName, std::size_t count) {
  engine::log::Error("[Singleton] Something went really wrong  - there are Objects of " + std::string(typeName) + "! " +
                     std::to_string(count) + " Object(s) will now be deleted! Then a new one will be created.");
}

std::string AutoCreatedObjectName(std::string_view typeName) {
  return "Singleton - " + std::string(typeName);
}

}  // namespace Tarvo::Utility::detail
