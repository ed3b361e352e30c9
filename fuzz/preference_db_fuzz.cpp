// The preference database as found on disk: any bytes open (kept aside when damaged) or leave the session
// unwritten (not read, or read but refusing writes, as a file whose header says it may only be read); a store that
// opened writable saves a row and the next open reads it back, beside every row it had read.
#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "engine/platform/preference_store.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::PreferenceStore::SetOpenRetryTime(std::chrono::milliseconds(0));  // a file it cannot open stays so
  const std::filesystem::path file = fuzz::PutFile("preferences.sqlite3", data, size);
  std::map<std::string, int> ints;
  {
    engine::PreferenceStore store(file);
    if (store.GetAccess() != engine::PreferenceStore::Access::Writable) return 0;
    store.SetInt("FuzzProbe", 7);
    fuzz::Check(store.Save(), "a store that opened saves");
    for (const char* key : {"CodeLength", "NumTrials", "TotalPlayed"})
      if (const std::optional<int> value = store.TryGetInt(key)) ints[key] = *value;
  }
  const engine::PreferenceStore reopened(file);
  fuzz::Check(!reopened.IsUnread(), "a file this process wrote opens");
  fuzz::Check(reopened.GetInt("FuzzProbe") == 7, "a saved row reads back");
  for (const auto& [key, value] : ints) fuzz::Check(reopened.TryGetInt(key) == value, "rows read stay as they were");
  return 0;
}
