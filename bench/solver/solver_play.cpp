// The solver playing every secret of the common board (4 slots, 6 colours) and of the largest (5 slots, 8
// colours), one line per board: "4x6 average 4.373 max 6". Rows are unlimited here: a game the solver could
// not finish would show as a large maximum, not vanish from the average.
#include <cstddef>
#include <cstdio>
#include <vector>

#include "solver/code_space.h"
#include "solver/game_analysis.h"

int main() {
  using Tarvo::Solver::CodeSpace;
  for (const CodeSpace space : {CodeSpace(4, 6), CodeSpace(5, 8)}) {
    const std::vector<int> rows = Tarvo::Solver::SolverRowsForEverySecret(space, 100);
    long total = 0;
    int most = 0;
    int unsolved = 0;
    for (const int count : rows) {
      total += count;
      most = count > most ? count : most;
      unsolved += count == 0;
    }
    if (unsolved > 0) {
      std::fprintf(stderr, "%dx%d: %d secrets not found\n", space.Length(), space.Colours(), unsolved);
      return 1;
    }
    std::printf("%dx%d average %.3f max %d\n", space.Length(), space.Colours(),
                static_cast<double>(total) / static_cast<double>(rows.size()), most);
  }
  return 0;
}
