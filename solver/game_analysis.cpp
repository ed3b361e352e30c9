/*
 * Replays a recorded game to measure how far each clue narrows the codes, and plays the solver's
 * own games through BestGuess. SolverGame follows one secret, with the consistent set rebuilt from
 * its rows every turn. SolverRowsForEverySecret walks the whole tree of games in PlayOn, which
 * splits the set by clue and recurses, sharing one row stack and one result table.
 */
#include "solver/game_analysis.h"

#include <array>
#include <cmath>
#include <optional>

namespace Tarvo::Solver {

namespace {

Row Played(const CodeSpace& space, Code guess, Code secret) {
  return Row{guess, space.Score(guess, secret)};
}

bool Wins(const CodeSpace& space, const Row& row) {
  return row.clue.exact == space.Length();
}

// Plays on from rows for every secret still consistent with them and writes the row count that finds each
// one into rowsNeeded.
void PlayOn(std::vector<Row>& rows, const ConsistentSet& consistent, int maxRows, const SearchOptions& options,
            std::vector<int>& rowsNeeded) {
  if (consistent.Empty() || static_cast<int>(rows.size()) >= maxRows) return;
  const std::optional<Code> guess = BestGuess(rows, consistent, options);
  if (!guess) return;
  const CodeSpace& space = consistent.Space();
  std::array<bool, kClueKeys> earned{};
  // Only clues that some remaining secret earns are followed, so no part below starts out empty.
  for (const Code secret : consistent.Codes()) earned[space.ScoreKey(*guess, secret)] = true;
  for (std::uint32_t key = 0; key < kClueKeys; ++key) {
    if (!earned[key]) continue;
    const Row row{*guess, ClueOf(key)};
    if (Wins(space, row)) {
      // A full exact clue fits the guess alone, so its index is the secret; with two rows already
      // played this writes 3.
      rowsNeeded[*guess] = static_cast<int>(rows.size()) + 1;
      continue;
    }
    // A copy, since the guess's other clues still need the undivided set.
    ConsistentSet part = consistent;
    part.Apply(row);
    rows.push_back(row);
    PlayOn(rows, part, maxRows, options, rowsNeeded);
    rows.pop_back();
  }
}

}  // namespace

std::vector<RowReview> ReviewGame(const CodeSpace& space, std::span<const Row> rows) {
  std::vector<RowReview> reviews;
  reviews.reserve(rows.size());
  ConsistentSet consistent(space);
  for (const Row& row : rows) {
    RowReview review;
    review.codesBefore = consistent.Count();
    // Asked before Apply, which drops the guess itself unless its clue is a win.
    review.couldBeCode = consistent.Contains(row.guess);
    consistent.Apply(row);
    review.codesAfter = consistent.Count();
    // Apply only removes codes, so codesBefore is nonzero here too; 1296 codes cut to 81 give
    // log2(16) = 4 bits.
    if (review.codesAfter > 0)
      review.bitsGained = std::log2(static_cast<double>(review.codesBefore) / static_cast<double>(review.codesAfter));
    reviews.push_back(review);
  }
  return reviews;
}

std::vector<Row> SolverGame(const CodeSpace& space, Code secret, int maxRows, SearchOptions options) {
  std::vector<Row> rows;
  while (static_cast<int>(rows.size()) < maxRows) {
    const std::optional<Code> guess = BestGuess(space, rows, options);
    if (!guess) break;  // only when secret is not a code of the space
    rows.push_back(Played(space, *guess, secret));
    if (Wins(space, rows.back())) break;
  }
  return rows;
}

std::vector<int> SolverRowsForEverySecret(const CodeSpace& space, int maxRows, SearchOptions options) {
  std::vector<int> rowsNeeded(space.Size(), 0);
  std::vector<Row> rows;
  PlayOn(rows, ConsistentSet(space), maxRows, options, rowsNeeded);
  return rowsNeeded;
}

}  // namespace Tarvo::Solver
