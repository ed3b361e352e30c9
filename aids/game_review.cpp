/*
 * Turns the saved record of a finished game into the lines of the look-back screen. ReviewOf
 * checks the board and the secret, rebuilds guesses and clues from the stored trials and passes
 * them to LinesOf, which joins each row with the solver's figures for it. SolverLines sends the
 * solver's own game through the same LinesOf, so both games are measured alike.
 */
#include "aids/game_review.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "solver/game_analysis.h"

namespace aids {

namespace {

using Tarvo::Solver::Clue;
using Tarvo::Solver::Code;
using Tarvo::Solver::CodeSpace;
using Tarvo::Solver::Row;

}  // namespace

std::vector<ReviewLine> LinesOf(const CodeSpace& space, const std::vector<Row>& rows) {
  // Matched to the rows by index below, so there must be one review per row, in the same order.
  const std::vector<Tarvo::Solver::RowReview> reviews = Tarvo::Solver::ReviewGame(space, rows);
  std::vector<ReviewLine> lines;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    ReviewLine line;
    line.guess = space.ColoursOf(rows[r].guess);
    line.exact = rows[r].clue.exact;
    line.misplaced = rows[r].clue.misplaced;
    line.codesBefore = reviews[r].codesBefore;
    line.codesAfter = reviews[r].codesAfter;
    line.bits = reviews[r].bitsGained;
    line.couldBeCode = reviews[r].couldBeCode;
    lines.push_back(std::move(line));
  }
  return lines;
}

std::optional<GameReview> ReviewOf(const SaveGame& game) {
  const int length = static_cast<int>(game.saveCode.size());
  const int colours = game.numColors;
  // Checked before a CodeSpace is built, since the sizes come straight from the saved record.
  if (length < CodeSpace::kMinLength || length > CodeSpace::kMaxLength || colours < CodeSpace::kMinColours ||
      colours > CodeSpace::kMaxColours) {
    engine::log::Warning("[GameReview] The finished game's board (" + std::to_string(length) + " slots, " +
                         std::to_string(colours) + " colours) is none of the game's boards");
    return std::nullopt;
  }
  const CodeSpace space(length, colours);
  const std::optional<Code> secret = space.Find(game.saveCode);
  if (!secret) {
    engine::log::Warning("[GameReview] The finished game's code is no code of its board");
    return std::nullopt;
  }
  GameReview review;
  review.codeLength = length;
  review.colours = colours;
  review.rows = static_cast<int>(game.saveTrial.size());
  review.secret = game.saveCode;

  std::vector<Row> rows;
  // The turn count may exceed the stored trials, and the smaller number keeps the index in range:
  // turn 4 with 10 trials gives rows 0 to 3.
  const int played = std::min<int>(game.saveTurn, static_cast<int>(game.saveTrial.size()));
  for (int r = 0; r < played; ++r) {
    const Trial& trial = game.saveTrial[static_cast<std::size_t>(r)];
    const std::optional<Code> guess = space.Find(trial.TriedCode);
    if (!guess) {
      // Only a damaged record holds such a row (a colour the board does not have, an empty slot): nothing to show.
      engine::log::Warning("[GameReview] Row " + std::to_string(r) +
                           " of the finished game holds no guess of its board; it is left out");
      continue;
    }
    Clue clue;
    // Only the number of each state matters, not its position; other states add to neither count.
    for (const CluesState state : trial.Clues) {
      if (state == CluesState::correctColorSlot) ++clue.exact;
      if (state == CluesState::correctColor) ++clue.misplaced;
    }
    rows.push_back({*guess, clue});
    // Any full match wins. A row left out above cannot set this.
    if (clue.exact == length) review.won = true;
  }
  review.player = LinesOf(space, rows);
  return review;
}

std::vector<ReviewLine> SolverLines(const GameReview& review) {
  const CodeSpace space(review.codeLength, review.colours);
  const std::optional<Code> secret = space.Find(review.secret);
  if (!secret) return {};
  // A record without trials has 0 rows; the solver is then given 1.
  return LinesOf(space, Tarvo::Solver::SolverGame(space, *secret, std::max(review.rows, 1)));
}

std::string FormatBits(double bits, Tarvo::Localization::Languages language) {
  char text[32];
  // Infinity and NaN would print as words, so they become 0.0. Otherwise 2.26 is rounded to "2.3",
  // and the comma is put in afterwards for languages other than English.
  std::snprintf(text, sizeof text, "%.1f", std::isfinite(bits) ? bits : 0.0);
  std::string out = text;
  if (language != Tarvo::Localization::Languages::en)
    for (char& c : out)
      if (c == '.') c = ',';
  return out;
}

}  // namespace aids
