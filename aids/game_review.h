// GameReview: a finished game as the look-back screen shows it: per row its guess, its clue, the codes
// left before and after it, the information it gained and whether it could have been the code; and the
// same for the game the solver plays against the same secret. Built from the saved-game record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "localization/languages.h"
#include "rules/save_game.h"
#include "solver/code_space.h"
#include "solver/consistent_set.h"

namespace aids {

struct ReviewLine {
  std::vector<std::int32_t> guess;  // colours, slot 0 first
  int exact = 0;                    // dark pegs
  int misplaced = 0;                // white pegs
  std::size_t codesBefore = 0;
  std::size_t codesAfter = 0;
  double bits = 0.0;
  bool couldBeCode = true;

  friend bool operator==(const ReviewLine&, const ReviewLine&) = default;
};

struct GameReview {
  int codeLength = 0;
  int colours = 0;
  int rows = 0;  // of the board
  bool won = false;
  std::vector<std::int32_t> secret;
  std::vector<ReviewLine> player;  // the rows played
};

// The review of a finished game, or nullopt (logged) when its code is no code of its own board.
std::optional<GameReview> ReviewOf(const SaveGame& game);
// The lines of rows played on space, one per row.
std::vector<ReviewLine> LinesOf(const Tarvo::Solver::CodeSpace& space, const std::vector<Tarvo::Solver::Row>& rows);
// The solver's game for the review's secret, at once (the look-back screen plays it a guess at a time).
std::vector<ReviewLine> SolverLines(const GameReview& review);

// Bits with one decimal in the language's way of writing it ("2.3", "2,3").
std::string FormatBits(double bits, Tarvo::Localization::Languages language);

}  // namespace aids
