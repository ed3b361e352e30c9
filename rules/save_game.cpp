#include "rules/save_game.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "rules/board_settings.h"

namespace {

// [SECTION] writing

void Append(std::string& out, std::int64_t value) {
  // The longest std::int64_t, -9223372036854775808, takes 20 characters, so to_chars cannot run
  // out of room and its error code needs no test.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// Serves both the clue enum and the colour indices; the cast to std::int64_t writes either as a
// plain number. The key goes out unescaped, so it must hold no quote or backslash. Key "Clues"
// with the values 2, 1, 0 gives "Clues":[2,1,0], and an empty vector gives "Clues":[].
template <class T>
void AppendArray(std::string& out, std::string_view key, const std::vector<T>& values) {
  out += '"';
  out += key;
  out += "\":[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ',';
    Append(out, static_cast<std::int64_t>(values[i]));
  }
  out += ']';
}

// [SECTION] reading

// Deeper than the record itself (object, rows, row, arrays) is no save of ours; checked before parsing so
// that no nesting of a damaged text can exhaust the parser or the stack.
constexpr int kMaxDepth = 4;

// Brackets inside strings do not count, hence the tracking of quotes and backslash escapes. A real
// save reaches exactly 4: root object, "saveTrial" array, row object, "Clues" array. Unbalanced or
// mismatched closers are not noticed here; the parser rejects them.
bool NestsTooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

using Json = nlohmann::json;

// The unsigned case comes first because the parser stores non-negative literals as unsigned, and
// is_number_integer() is true for them too. Read as signed, 18446744073709551615 would wrap to -1
// and pass for an empty slot. A number written as 3.0 is a float and gives nullopt.
std::optional<std::int32_t> Int32(const Json& value) {
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
    return static_cast<std::int32_t>(n);
  }
  if (!value.is_number_integer()) return std::nullopt;
  const auto n = value.get<std::int64_t>();
  if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(n);
}

// The 32-bit integers of an array member, each at least minimum; nullopt when missing or not that.
std::optional<std::vector<std::int32_t>> IntArray(const Json& object, const char* key, std::int32_t minimum) {
  const auto member = object.find(key);
  if (member == object.end() || !member->is_array()) return std::nullopt;
  std::vector<std::int32_t> values;
  values.reserve(member->size());
  for (const Json& element : *member) {
    const std::optional<std::int32_t> value = Int32(element);
    // One bad element rejects the whole array: skipping it would shift the later slots.
    if (!value || *value < minimum) return std::nullopt;
    values.push_back(*value);
  }
  return values;
}

// The fallback 0 covers only a missing optional key. A key that is present with a wrong type gives
// nullopt even when it is optional.
std::optional<std::int32_t> IntMember(const Json& object, const char* key, bool required) {
  const auto member = object.find(key);
  if (member == object.end()) return required ? std::nullopt : std::optional<std::int32_t>(0);
  return Int32(*member);
}

// Logs the fault and returns the empty result, so that each check in Read can report and leave in
// one statement.
std::optional<SaveGame> Unreadable(std::string_view key, const std::string& fault) {
  engine::log::Warning("[SaveGame] " + std::string(key) + " is unreadable: " + fault +
                       "; there is no game to continue");
  return std::nullopt;
}

// A row's clue pegs follow from its guess and the code, and the game stores no others: pegs that differ are
// damage (an edited store, the rows of another game) and would show false pegs and count codes that are not
// left. They are worked out again, so the game goes on with the true ones; a save the game wrote is left as it
// is. A code with empty slots is no code to score against: such a save is refused by whoever restores it.
void MendClues(SaveGame& game, std::string_view key) {
  if (std::any_of(game.saveCode.begin(), game.saveCode.end(), [](std::int32_t colour) { return colour < 0; })) return;
  int mended = 0;
  for (std::int32_t row = 0; row < game.saveTurn; ++row) {
    Trial& trial = game.saveTrial[static_cast<std::size_t>(row)];
    std::vector<CluesState> clues = Trial::CluesFor(trial.TriedCode, game.saveCode);
    if (clues == trial.Clues) continue;
    trial.Clues = std::move(clues);
    ++mended;
  }
  if (mended == 0) return;
  engine::log::Warning("[SaveGame] " + std::string(key) + ": the clue pegs of " + std::to_string(mended) + " of its " +
                       std::to_string(game.saveTurn) + " rows do not follow from their guesses and the code; " +
                       "they are worked out again");
}

}  // namespace

std::string SaveGame::ToJson() const {
  std::string out;
  // Only an estimate that saves reallocations; a longer text still fits.
  out.reserve(64 + saveTrial.size() * 96);
  out += '{';
  AppendArray(out, "saveCode", saveCode);
  out += ",\"saveTrial\":[";
  for (std::size_t row = 0; row < saveTrial.size(); ++row) {
    if (row > 0) out += ',';
    // A row not played yet carries no data, whatever the array holds there.
    static const Trial kUnplayed;
    // With saveTurn 2 on a 10-row board, rows 0 and 1 are written with their data and the other 8
    // with empty arrays. Comparing as std::int64_t avoids a signed to unsigned conversion, so a
    // negative saveTurn would count no row as played.
    const Trial& trial = static_cast<std::int64_t>(row) < saveTurn ? saveTrial[row] : kUnplayed;
    out += '{';
    AppendArray(out, "Clues", trial.Clues);
    out += ',';
    AppendArray(out, "TriedCode", trial.TriedCode);
    out += ',';
    AppendArray(out, "ColorMap", trial.ColorMap);
    out += '}';
  }
  out += "],\"saveTurn\":";
  Append(out, saveTurn);
  out += ",\"numTurns\":";
  Append(out, numTurns);
  out += ",\"numColors\":";
  Append(out, numColors);
  if (hintsUsed != 0) {
    out += ",\"hintsUsed\":";
    Append(out, hintsUsed);
  }
  out += '}';
  return out;
}

std::optional<SaveGame> SaveGame::FromJson(std::string_view text, std::string_view key) {
  return Read(text, key, false);
}

std::optional<SaveGame> SaveGame::FinishedFromJson(std::string_view text, std::string_view key) {
  return Read(text, key, true);
}

std::optional<SaveGame> SaveGame::Read(std::string_view text, std::string_view key, bool finished) {
  if (NestsTooDeep(text)) return Unreadable(key, "nested too deep");
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) return Unreadable(key, "not JSON");
  if (!root.is_object()) return Unreadable(key, "not a JSON object");

  SaveGame game;
  std::optional<std::vector<std::int32_t>> code = IntArray(root, "saveCode", -1);
  if (!code) return Unreadable(key, "\"saveCode\" is no array of colour indices");
  if (!BoardSettings::kCodeLength.Contains(static_cast<int>(code->size())))
    return Unreadable(key, "code length " + std::to_string(code->size()) + " is outside 1 to 5");
  game.saveCode = std::move(*code);

  const std::optional<std::int32_t> turn = IntMember(root, "saveTurn", true);
  const std::optional<std::int32_t> turns = IntMember(root, "numTurns", false);
  const std::optional<std::int32_t> colours = IntMember(root, "numColors", false);
  const std::optional<std::int32_t> hints = IntMember(root, "hintsUsed", false);
  if (!turn || !turns || !colours) return Unreadable(key, "\"saveTurn\", \"numTurns\" or \"numColors\" is no integer");
  if (hints && *hints >= 0) {
    game.hintsUsed = *hints;
  } else {
    // Only a count for the statistics: the game itself is sound and goes on.
    engine::log::Warning("[SaveGame] " + std::string(key) + " holds no count of hints; read as 0");
  }
  game.saveTurn = *turn;
  game.numTurns = *turns;
  game.numColors = *colours;

  const auto rows = root.find("saveTrial");
  if (rows == root.end() || !rows->is_array()) return Unreadable(key, "\"saveTrial\" is no array");
  if (!BoardSettings::kNumTrials.Contains(static_cast<int>(rows->size())))
    return Unreadable(key, "row count " + std::to_string(rows->size()) + " is outside 4 to 15");
  const auto rowCount = static_cast<std::int32_t>(rows->size());
  if (finished ? game.saveTurn < 1 || game.saveTurn > rowCount : game.saveTurn < 0 || game.saveTurn >= rowCount)
    return Unreadable(key, "\"saveTurn\" " + std::to_string(game.saveTurn) + " is not a row of the board");

  game.saveTrial.resize(rows->size());
  std::optional<std::size_t> mapLength;
  for (std::size_t row = 0; row < rows->size(); ++row) {
    const Json& element = (*rows)[row];
    const std::string where = "row " + std::to_string(row);
    if (static_cast<std::int32_t>(row) >= game.saveTurn) {
      if (!element.is_object() && !element.is_null()) return Unreadable(key, where + " is no record");
      continue;  // not played yet: stays an empty Trial
    }
    if (!element.is_object()) return Unreadable(key, where + " is no record");
    std::optional<std::vector<std::int32_t>> clues = IntArray(element, "Clues", 0);
    std::optional<std::vector<std::int32_t>> tried = IntArray(element, "TriedCode", -1);
    std::optional<std::vector<std::int32_t>> map = IntArray(element, "ColorMap", 0);
    if (!clues || !tried || !map) return Unreadable(key, where + " has no three arrays of the right values");
    if (clues->size() != game.saveCode.size() || tried->size() != game.saveCode.size())
      return Unreadable(key, where + " does not match the code length");
    if (mapLength && *mapLength != map->size()) return Unreadable(key, where + " has a colour map of another length");
    mapLength = map->size();
    Trial& trial = game.saveTrial[row];
    for (const std::int32_t clue : *clues) {
      if (clue > static_cast<std::int32_t>(CluesState::correctColorSlot))
        return Unreadable(key, where + " has a clue outside 0 to 2");
      trial.Clues.push_back(static_cast<CluesState>(clue));
    }
    trial.TriedCode = std::move(*tried);
    trial.ColorMap = std::move(*map);
  }
  MendClues(game, key);
  return game;
}
