// ConsistentSet: the codes of a space that agree with every row of a game so far, one bit per code. A row
// whose clue no remaining code gives empties the set; an empty set stays empty and every question about it
// has an answer (count 0, no codes), so damaged or edited games need no special path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "solver/code_space.h"

namespace Tarvo::Solver {

// One played row: the guess and the clue it earned.
struct Row {
  Code guess = 0;
  Clue clue;

  friend bool operator==(const Row&, const Row&) = default;
};

class ConsistentSet {
 public:
  explicit ConsistentSet(const CodeSpace& space);                    // every code of the space
  ConsistentSet(const CodeSpace& space, std::span<const Row> rows);  // the codes agreeing with rows

  void Apply(const Row& row);                        // keeps the codes that give row.clue against row.guess
  bool Contains(Code code) const;                    // code agrees with every row so far
  std::size_t Count() const { return _count; }       // codes left
  bool Empty() const { return _count == 0; }         // no code agrees with the rows
  std::vector<Code> Codes() const;                   // the codes left, lowest first
  const CodeSpace& Space() const { return _space; }  // the space the set covers

  friend bool operator==(const ConsistentSet&, const ConsistentSet&) = default;

 private:
  CodeSpace _space;
  std::vector<std::uint64_t> _words;  // bit i of word w: code 64 w + i is left
  std::size_t _count = 0;
};

}  // namespace Tarvo::Solver
