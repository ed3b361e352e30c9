// A finished game looked back on: what each row left and learnt, and the game the solver plays for the same
// secret.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "solver/code_space.h"
#include "solver/consistent_set.h"
#include "solver/guess_search.h"

namespace Tarvo::Solver {

struct RowReview {
  std::size_t codesBefore = 0;  // codes consistent with the rows above
  std::size_t codesAfter = 0;   // with this row as well
  double bitsGained = 0.0;      // log2(codesBefore / codesAfter); 0 once no code is left
  bool couldBeCode = false;     // the guess agreed with every row above

  friend bool operator==(const RowReview&, const RowReview&) = default;
};

std::vector<RowReview> ReviewGame(const CodeSpace& space, std::span<const Row> rows);  // one entry per row

// The solver's rows against secret, up to and including the one that finds it, at most maxRows.
std::vector<Row> SolverGame(const CodeSpace& space, Code secret, int maxRows, SearchOptions options = {});

// For every secret of the space, the rows the solver needs to find it (0: not within maxRows). The same
// games as SolverGame, played together: the rows before a guess decide it, so each position is solved once.
std::vector<int> SolverRowsForEverySecret(const CodeSpace& space, int maxRows, SearchOptions options = {});

}  // namespace Tarvo::Solver
