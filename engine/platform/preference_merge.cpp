/*
 * Holds merge rules by key and works out from a key's base, mine and stored values the row to
 * keep, nullopt meaning none. The built-in rules capture nothing, so they carry no state between
 * merges.
 */
#include "engine/platform/preference_merge.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

namespace engine {
namespace {

int IntOr0(const std::optional<PrefValue>& value) {
  const int* number = value ? std::get_if<int>(&*value) : nullptr;
  return number ? *number : 0;
}

bool IsInt(const std::optional<PrefValue>& value) {
  return value && std::holds_alternative<int>(*value);
}

}  // namespace

MergeRules& MergeRules::Set(std::string key, MergeRule rule) {
  _rules.insert_or_assign(std::move(key), std::move(rule));
  return *this;
}

const MergeRule* MergeRules::Find(std::string_view key) const {
  const auto found = _rules.find(key);
  return found == _rules.end() ? nullptr : &found->second;
}

std::optional<PrefValue> MergeRules::Keep(const MergeInput& input) {
  if (input.baseRead || !input.stored) return input.mine;
  return input.stored;
}

MergeRule MergeRules::Add() {
  return [](const MergeInput& input) -> std::optional<PrefValue> {
    const std::int64_t base = input.baseRead ? IntOr0(input.base) : 0;
    // Worked out in 64 bits because the difference of two ints can overflow an int. Base 10, mine
    // 13 and stored 20 give 3 added and 23 merged.
    const std::int64_t added = std::int64_t{IntOr0(input.mine)} - base;
    // A count is never below 0, whatever two runs' resets add up to.
    const std::int64_t merged = std::clamp<std::int64_t>(std::int64_t{IntOr0(input.stored)} + added, 0, INT_MAX);
    // For a counter deleted here after reading 5, stored 5 gives 0 and no row, while stored 8
    // leaves a row of 3.
    if (!input.mine && merged == 0) return std::nullopt;
    return static_cast<int>(merged);
  };
}

MergeRule MergeRules::Later() {
  return [](const MergeInput& input) { return input.mine; };
}

MergeRule MergeRules::Max() {
  return [](const MergeInput& input) -> std::optional<PrefValue> {
    if (!IsInt(input.mine) || !IsInt(input.stored)) return input.mine;
    const int mine = std::get<int>(*input.mine);
    // Must come before the maximum, which would undo a reset: base 50, mine 0 and stored 80 give
    // 0.
    if (input.baseRead && IsInt(input.base) && mine < std::get<int>(*input.base)) return mine;
    return std::max(mine, std::get<int>(*input.stored));
  };
}

}  // namespace engine
