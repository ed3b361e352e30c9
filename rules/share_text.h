// ShareText: a finished game told as text for the share sheet without giving the answer away: which game
// it was, how it ended, and each row's clue pegs as marks, never the code or a colour guessed.
//
//   Vaskor Daily #42            the game: the daily's number, or the settings of the board
//   Cracked in 4/10 💡          the result (rows used of the board's rows), then the hint mark if one was used
//   ●○○··                       one line per row played: right-slot marks, wrong-slot marks, then none
//   ●●○··
//   ●●●○·
//   ●●●●●
//
// Every word comes in as a localised fragment with tokens ("[Number]", "[Slots]", "[Colors]", "[Rows]",
// "[Used]") replaced here, so the text follows the player's language and the layout is tested here.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "rules/trial.h"

struct ShareFragments {
  std::string_view dailyGame;             // the daily's line, with "[Number]"
  std::string_view settingsGame;          // a normal game's line, with "[Slots]", "[Colors]" and "[Rows]"
  std::string_view won;                   // with "[Used]" and "[Rows]"
  std::string_view lost;                  // with "[Used]" and "[Rows]"
  std::string_view hint;                  // appended to the result line, after a space, when a hint was used
  std::string_view rightSlot = "\u25CF";  // ● a peg for a right colour in the right slot
  std::string_view wrongSlot = "\u25CB";  // ○ a peg for a right colour in a wrong slot
  std::string_view none = "\u00B7";       // · no peg
};

struct SharedGame {
  std::optional<int> daily;  // the daily's number, when it was one
  int codeLength = 0;
  int numColors = 0;
  int numRows = 0;  // rows of the board
  bool won = false;
  int hintsUsed = 0;              // hints taken during the game
  std::span<const Trial> played;  // the rows played, first row first; only their clue pegs are read
};

std::string ShareText(const ShareFragments& words, const SharedGame& game);  // lines joined by '\n'
