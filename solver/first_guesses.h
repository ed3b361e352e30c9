// The solver's first guess for every board size, kept as a table: with no rows the search's answer never
// changes, so no game pays for scoring the openings against every code of its board.
#pragma once

#include "solver/code_space.h"

namespace Tarvo::Solver {

Code FirstGuess(const CodeSpace& space);  // the table entry for the size of space

}  // namespace Tarvo::Solver
