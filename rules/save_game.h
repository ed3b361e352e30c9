// SaveGame: the unfinished game as the turn cycle stores it under the preference "LastGame": the code, one
// Trial per row of the board, the rows played and the colour count, as one compact JSON text with the keys
// in field order. Rows not played yet are written as records with three empty arrays and never read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/trial.h"

struct SaveGame {
  static constexpr std::string_view kPreferenceKey = "LastGame";  // where the turn cycle keeps the text

  std::vector<std::int32_t> saveCode;  // the secret code, slot 0 first
  std::vector<Trial> saveTrial;        // one per row of the board; rows from saveTurn on are empty
  std::int32_t saveTurn = 0;           // rows played
  std::int32_t numTurns = 0;           // never set: always 0
  std::int32_t numColors = 0;          // the colour count; written, not used by a restore

  std::string ToJson() const;  // {"saveCode":[…],"saveTrial":[{"Clues":[…],"TriedCode":[…],"ColorMap":[…]},…],…}
  // The record a text holds, or nullopt (with a warning naming the fault) for a text that is not a game
  // this board can lay out: not JSON, wrong types, too deep, rows that disagree with the code, a code
  // length or row count outside the board's ranges, saveTurn not below the row count, a clue outside 0..2,
  // or a colour index below -1. key names the text's preference in that warning.
  static std::optional<SaveGame> FromJson(std::string_view text, std::string_view key = kPreferenceKey);

  friend bool operator==(const SaveGame&, const SaveGame&) = default;  // field by field
};
