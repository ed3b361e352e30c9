/*
 * Reads the stored hint counts, treating a missing, negative or non-integer value as 0, and raises
 * them by one.
 */
#include "rules/hint_counters.h"

#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/preference_store.h"

int HintCounters::Read(std::string_view key) {
  engine::PreferenceStore& prefs = engine::Prefs();
  if (!prefs.HasKey(key)) return 0;
  const std::optional<int> value = prefs.TryGetInt(key);
  if (!value || *value < 0) {
    engine::log::Warning("[HintCounters] " + std::string(key) + " holds no count; read as 0");
    return 0;
  }
  return *value;
}

void HintCounters::CountHint() {
  engine::PreferenceStore& prefs = engine::Prefs();
  // Because Read() gives 0 for a damaged value, the next hint overwrites it with 1 and counting
  // goes on from there.
  prefs.SetInt(kHintsUsed, Read(kHintsUsed) + 1);
  prefs.Save();
}

void HintCounters::RecordEnd(bool won, int hints) {
  if (won && hints == 0) engine::Prefs().SetInt(kWinsWithoutHint, Read(kWinsWithoutHint) + 1);
}
