#include "solver/consistent_set.h"

#include <algorithm>
#include <bit>

namespace Tarvo::Solver {

ConsistentSet::ConsistentSet(const CodeSpace& space)
    : _space(space), _words((space.Size() + 63) / 64, ~std::uint64_t{0}), _count(space.Size()) {
  if (const std::size_t tail = space.Size() % 64; tail != 0) _words.back() = (std::uint64_t{1} << tail) - 1;
}

ConsistentSet::ConsistentSet(const CodeSpace& space, std::span<const Row> rows) : ConsistentSet(space) {
  for (const Row& row : rows) Apply(row);
}

void ConsistentSet::Apply(const Row& row) {
  if (_count == 0) return;
  if (row.guess >= _space.Size()) {  // a guess from another board: no code of this one earned its clue
    std::fill(_words.begin(), _words.end(), 0);
    _count = 0;
    return;
  }
  const PackedCode guess = _space.Pack(row.guess);
  const std::uint32_t key = KeyOf(row.clue);
  const auto length = static_cast<std::uint32_t>(_space.Length());
  std::size_t count = _count;
  // Only the codes still in the set are scored; the cursor steps to the next one when it follows on and
  // jumps across a gap, so a full set costs an odometer step per code and a sparse one a jump per code.
  CodeCursor cursor(_space);
  for (std::size_t w = 0; w < _words.size(); ++w) {
    std::uint64_t keep = _words[w];
    for (std::uint64_t left = keep; left != 0; left &= left - 1) {
      const auto code = static_cast<Code>(w * 64 + static_cast<std::size_t>(std::countr_zero(left)));
      if (code == cursor.Index() + 1) {
        cursor.Next();
      } else if (code != cursor.Index()) {
        cursor.MoveTo(code);
      }
      if (ClueKey(guess, cursor.Packed(), length) != key) {
        keep &= ~(std::uint64_t{1} << (code % 64));
        --count;
      }
    }
    _words[w] = keep;
  }
  _count = count;
}

bool ConsistentSet::Contains(Code code) const {
  if (code >= _space.Size()) return false;
  return (_words[code / 64] >> (code % 64) & 1u) != 0;
}

std::vector<Code> ConsistentSet::Codes() const {
  std::vector<Code> codes;
  codes.reserve(_count);
  for (std::size_t w = 0; w < _words.size(); ++w)
    for (std::uint64_t word = _words[w]; word != 0; word &= word - 1)
      codes.push_back(static_cast<Code>(w * 64 + static_cast<std::size_t>(std::countr_zero(word))));
  return codes;
}

}  // namespace Tarvo::Solver
