/*
 * Fills the tokens of the localised fragments and joins the lines. ShareText picks the daily or
 * the settings line, adds the result, then takes one line per played row from Marks, which reads
 * only the clue pegs.
 */
#include "rules/share_text.h"

#include <cstddef>

namespace {

// Replaces every occurrence. The search resumes behind the inserted value, so a value containing
// the token cannot loop; an empty token would never end.
std::string Replace(std::string text, std::string_view token, std::string_view value) {
  for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
    text.replace(at, token.size(), value);
  return text;
}

std::string Marks(const ShareFragments& words, const Trial& row) {
  // Counted, not copied in order: an edited save may hold the pegs in any order, and their order must
  // never tell which slot matched.
  std::size_t right = 0;
  std::size_t wrong = 0;
  for (const CluesState clue : row.Clues) {
    if (clue == CluesState::correctColorSlot) ++right;
    if (clue == CluesState::correctColor) ++wrong;
  }
  // Five pegs with right 1 and wrong 2 give one right-slot mark, two wrong-slot marks and two none
  // marks.
  std::string line;
  for (std::size_t i = 0; i < row.Clues.size(); ++i)
    line += i < right ? words.rightSlot : i < right + wrong ? words.wrongSlot : words.none;
  return line;
}

}  // namespace

std::string ShareText(const ShareFragments& words, const SharedGame& game) {
  std::string text;
  if (game.daily) {
    text = Replace(std::string(words.dailyGame), "[Number]", std::to_string(*game.daily));
  } else {
    text = Replace(std::string(words.settingsGame), "[Slots]", std::to_string(game.codeLength));
    text = Replace(std::move(text), "[Colors]", std::to_string(game.numColors));
    text = Replace(std::move(text), "[Rows]", std::to_string(game.numRows));
  }
  std::string result =
      Replace(std::string(game.won ? words.won : words.lost), "[Used]", std::to_string(game.played.size()));
  result = Replace(std::move(result), "[Rows]", std::to_string(game.numRows));
  if (game.hintsUsed > 0) result += ' ' + std::string(words.hint);
  text += '\n' + result;
  for (const Trial& row : game.played) text += '\n' + Marks(words, row);
  return text;
}
