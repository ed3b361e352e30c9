/*
 * Reads counters with 0 as the fallback. Count words each fault with owner and key and passes it
 * to ReportOnce, which remembers logged texts in one shared set.
 */
#include "rules/stored_value.h"

#include <optional>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/preference_store.h"

namespace {

// std::less<> lets contains() take a string_view without building a std::string.
std::set<std::string, std::less<>>& Reported() {
  static std::set<std::string, std::less<>> texts;
  return texts;
}

}  // namespace

namespace stored {

int Count(std::string_view owner, std::string_view key) {
  const engine::PreferenceStore& prefs = engine::Prefs();
  // A missing key is no fault, so nothing is reported.
  if (!prefs.HasKey(key)) return 0;
  const std::optional<int> value = prefs.TryGetInt(key);
  if (!value) {
    ReportOnce("[" + std::string(owner) + "] " + std::string(key) + " holds no integer; read as 0");
    return 0;
  }
  if (*value < 0) {
    ReportOnce("[" + std::string(owner) + "] " + std::string(key) + " holds " + std::to_string(*value) + "; read as 0");
    return 0;
  }
  return *value;
}

void ReportOnce(std::string_view text) {
  if (Reported().contains(text)) return;
  Reported().emplace(text);
  engine::log::Warning(text);
}

void ForgetReportsForTesting() {
  Reported().clear();
}

}  // namespace stored
