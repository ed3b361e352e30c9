// SaveGame: the unfinished game as the turn cycle stores it under the preference "LastGame": the code, one
// Trial per row of the board, the rows played and the colour count, as one compact JSON text with the keys
// in field order. Rows not played yet are written as records with three empty arrays and never read.
// The hints the game took follow as "hintsUsed", written only when there were any: a save without the key
// (every save written before hints existed) reads as 0.
//
// The last finished game is kept in the same form under "LastFinishedGame", for a look back at it later;
// there "saveTurn" may be the row count (a game lost in its last row).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/trial.h"

struct SaveGame {
  static constexpr std::string_view kPreferenceKey = "LastGame";  // where the turn cycle keeps the text
  static constexpr std::string_view kLastFinishedKey = "LastFinishedGame";  // the last game that ended

  std::vector<std::int32_t> saveCode;  // the secret code, slot 0 first
  std::vector<Trial> saveTrial;        // one per row of the board; rows from saveTurn on are empty
  std::int32_t saveTurn = 0;           // rows played
  std::int32_t numTurns = 0;           // never set: always 0
  std::int32_t numColors = 0;          // the colour count; written, not used by a restore
  std::int32_t hintsUsed = 0;          // hints taken in this game; "hintsUsed", left out while 0

  std::string ToJson() const;  // {"saveCode":[…],"saveTrial":[{"Clues":[…],"TriedCode":[…],"ColorMap":[…]},…],…}
  // The record a text holds, or nullopt (with a warning naming the fault) for a text that is not a game
  // this board can lay out: not JSON, wrong types, too deep, rows that disagree with the code, a code
  // length or row count outside the board's ranges, saveTurn not below the row count, a clue outside 0..2,
  // or a colour index below -1. key names the text's preference in that warning. Clue pegs that do not follow
  // from a played row's guess and the code are replaced by those that do, with one warning naming key and
  // how many rows were mended; a save the game wrote reads as it was written.
  static std::optional<SaveGame> FromJson(std::string_view text, std::string_view key = kPreferenceKey);
  // The same for a finished game: every row may be played (saveTurn up to the row count, at least 1).
  static std::optional<SaveGame> FinishedFromJson(std::string_view text, std::string_view key = kLastFinishedKey);

  friend bool operator==(const SaveGame&, const SaveGame&) = default;  // field by field

 private:
  static std::optional<SaveGame> Read(std::string_view text, std::string_view key, bool finished);
};
