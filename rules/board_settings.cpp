/*
 * Reads the board's settings from the preference store, checking each against its Range; nothing
 * is written back, so a value out of range is clamped and logged again on every read.
 */
#include "rules/board_settings.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/preference_store.h"

int BoardSettings::CodeLength() {
  return Read(kCodeLength);
}
int BoardSettings::NumColors() {
  return Read(kNumColors);
}
int BoardSettings::NumTrials() {
  return Read(kNumTrials);
}

int BoardSettings::Read(const Range& range) {
  const engine::PreferenceStore& prefs = engine::Prefs();
  // A missing key is a normal case and gives the fallback without a warning.
  if (!prefs.HasKey(range.key)) return range.fallback;
  const std::string key(range.key);
  const std::optional<int> stored = prefs.TryGetInt(range.key);
  if (!stored) {
    engine::log::Warning("[BoardSettings] " + key + " holds no integer; using " + std::to_string(range.fallback));
    return range.fallback;
  }
  const int value = *stored;
  if (range.Contains(value)) return value;
  // A CodeLength of 9 becomes 5 and one of 0 becomes 1: the nearest end, not the fallback.
  const int clamped = std::clamp(value, range.min, range.max);
  engine::log::Warning("[BoardSettings] " + key + " " + std::to_string(value) + " is outside " +
                       std::to_string(range.min) + " to " + std::to_string(range.max) + "; using " +
                       std::to_string(clamped));
  return clamped;
}
