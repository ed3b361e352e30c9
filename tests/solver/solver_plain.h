// Plain definitions the solver's fast paths are checked against: a clue by counting, a consistent set by
// scoring every code against every row, the best guess by scoring every code of the space.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "solver/code_space.h"
#include "solver/consistent_set.h"
#include "solver/guess_search.h"

namespace game::test {

using Tarvo::Solver::Clue;
using Tarvo::Solver::Code;
using Tarvo::Solver::CodeSpace;
using Tarvo::Solver::Row;

inline Clue PlainClue(const CodeSpace& space, Code guess, Code secret) {
  const CodeSpace::Slots g = space.SlotsOf(guess);
  const CodeSpace::Slots s = space.SlotsOf(secret);
  int exact = 0;
  int common = 0;
  for (int k = 0; k < space.Length(); ++k) exact += g[static_cast<std::size_t>(k)] == s[static_cast<std::size_t>(k)];
  for (int c = 0; c < space.Colours(); ++c) {
    const auto inGuess = std::count(g.begin(), g.begin() + space.Length(), c);
    const auto inSecret = std::count(s.begin(), s.begin() + space.Length(), c);
    common += static_cast<int>(std::min(inGuess, inSecret));
  }
  return Clue{exact, common - exact};
}

inline std::vector<Code> PlainConsistent(const CodeSpace& space, const std::vector<Row>& rows) {
  std::vector<Code> codes;
  for (Code code = 0; code < space.Size(); ++code)
    if (std::all_of(rows.begin(), rows.end(),
                    [&](const Row& row) { return PlainClue(space, row.guess, code) == row.clue; }))
      codes.push_back(code);
  return codes;
}

// The rule's cost of the split of `codes` by guess, as plainly as it can be said (lower is better).
inline double PlainCost(const CodeSpace& space, Tarvo::Solver::GuessRule rule, Code guess,
                        const std::vector<Code>& codes) {
  std::array<int, 64> sizes{};
  for (const Code code : codes) ++sizes[Tarvo::Solver::KeyOf(PlainClue(space, guess, code))];
  double cost = 0.0;
  for (const int n : sizes) {
    if (n == 0) continue;
    switch (rule) {
      case Tarvo::Solver::GuessRule::MostParts:
        cost -= 1.0;
        break;
      case Tarvo::Solver::GuessRule::ExpectedSize:
        cost += n * n;
        break;
      case Tarvo::Solver::GuessRule::Entropy:
        cost += n * std::log2(n);
        break;
    }
  }
  return cost;
}

// Every code as a guess; the lowest cost, then a consistent guess, then the lowest index.
inline std::optional<Code> PlainBestGuess(const CodeSpace& space, const std::vector<Row>& rows,
                                          Tarvo::Solver::GuessRule rule) {
  const std::vector<Code> codes = PlainConsistent(space, rows);
  if (codes.empty()) return std::nullopt;
  std::optional<Code> best;
  double bestCost = 0.0;
  bool bestConsistent = false;
  for (Code guess = 0; guess < space.Size(); ++guess) {
    const double cost = PlainCost(space, rule, guess, codes);
    const bool consistent = std::binary_search(codes.begin(), codes.end(), guess);
    // Costs of equal splits are equal sums of the same terms: compare with a margin far below any real gap.
    const bool lower = cost < bestCost - 1e-6;
    const bool tied = std::abs(cost - bestCost) <= 1e-6;
    if (!best || lower || (tied && consistent && !bestConsistent)) {
      best = guess;
      bestCost = cost;
      bestConsistent = consistent;
    }
  }
  return best;
}

// A random game history: rows scored against a random secret, or, with damaged set, rows whose clues are
// drawn at random (mostly leaving no code).
inline std::vector<Row> RandomRows(const CodeSpace& space, std::mt19937& random, int count, bool damaged) {
  const auto code = [&] { return std::uniform_int_distribution<Code>(0, static_cast<Code>(space.Size() - 1))(random); };
  const Code secret = code();
  std::vector<Row> rows;
  for (int i = 0; i < count; ++i) {
    const Code guess = code();
    Row row{guess, PlainClue(space, guess, secret)};
    if (damaged) {
      const int exact = std::uniform_int_distribution<int>(0, space.Length())(random);
      row.clue = Clue{exact, std::uniform_int_distribution<int>(0, space.Length() - exact)(random)};
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace game::test
