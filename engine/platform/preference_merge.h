// How a preference store that could not be written puts this run's changes into its file once it can be
// (PreferenceStore::TryAgain): per key, a rule combines the row as this run read it, this run's value and the row
// the file holds now. The store knows nothing of what a key means; the game says which rule each of its keys
// follows. Rules are plain functions, so a value the built-in ones cannot combine (a list kept as text) gets its own.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using PrefValue = std::variant<int, std::string>;  // what one row of the store holds

// One key's three sides, as a rule sees them.
struct MergeInput {
  bool baseRead = false;            // this run read the file's row (at start, or at its last write)
  std::optional<PrefValue> base;    // the row as read then (nullopt: there was none); empty when not read
  std::optional<PrefValue> mine;    // this run's value (nullopt: this run deleted it)
  std::optional<PrefValue> stored;  // the file's row now (nullopt: none)
};

// The row the file is to hold after the merge (nullopt: no row).
using MergeRule = std::function<std::optional<PrefValue>(const MergeInput&)>;

class MergeRules {
 public:
  MergeRules& Set(std::string key, MergeRule rule);   // the rule of key; replaces an earlier one
  const MergeRule* Find(std::string_view key) const;  // nullptr: the key follows Keep()

  // A key without a rule: this run's change is set when this run read the row it replaces; a value computed
  // without the row having been read never replaces a row, so it is written only where the file has none.
  static std::optional<PrefValue> Keep(const MergeInput& input);
  // A counter: the stored value plus what this run added to the value it read (0 when it read none). A counter
  // this run deleted and nobody raised since is deleted. Anything not an integer counts as 0.
  static MergeRule Add();
  // This run's value: the run that changed it last is the later one (a setting chosen, a streak after a game).
  static MergeRule Later();
  // The higher of this run's value and the stored one; a run that lowered the value it read (a reset) sets it.
  static MergeRule Max();

 private:
  std::map<std::string, MergeRule, std::less<>> _rules;
};

}  // namespace engine
