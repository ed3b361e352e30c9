/*
 * Numbers the codes of a game from 0 to size - 1 by reading their colours as digits in a base
 * equal to the colour count, slot 0 highest, and converts between the number, the slots and a
 * packed form for scoring. Score packs both codes and leaves the comparison to ClueKey. CodeCursor
 * holds one code's number, slots and packed form together.
 */
#include "solver/code_space.h"

#include <algorithm>

namespace Tarvo::Solver {

CodeSpace::CodeSpace(int length, int colours)
    : _length(std::clamp(length, kMinLength, kMaxLength)), _colours(std::clamp(colours, kMinColours, kMaxColours)) {
  _size = 1;
  for (int slot = 0; slot < _length; ++slot) _size *= static_cast<std::size_t>(_colours);
  // Multiplying by this and dropping the low 32 bits divides by the colour count. The added 1
  // makes up for rounding down: with 6 colours, 12 gives 2, and without it 1.
  _reciprocal = (std::uint64_t{1} << 32) / static_cast<std::uint64_t>(_colours) + 1;
}

CodeSpace::Slots CodeSpace::SlotsOf(Code code) const {
  Slots slots{};
  const auto colours = static_cast<Code>(_colours);
  for (int slot = _length - 1; slot >= 0; --slot) {
    // The last slot is the lowest digit: with 4 slots and 6 colours, code 51 gives 0, 1, 2, 3.
    const Code rest = Divide(code);
    slots[static_cast<std::size_t>(slot)] = static_cast<std::uint8_t>(code - rest * colours);
    code = rest;
  }
  return slots;
}

Code CodeSpace::CodeOf(const Slots& slots) const {
  Code code = 0;
  for (int slot = 0; slot < _length; ++slot)
    code = code * static_cast<Code>(_colours) + slots[static_cast<std::size_t>(slot)];
  return code;
}

std::optional<Code> CodeSpace::Find(std::span<const std::int32_t> slots) const {
  if (slots.size() != static_cast<std::size_t>(_length)) return std::nullopt;
  Slots colours{};
  for (std::size_t slot = 0; slot < slots.size(); ++slot) {
    if (slots[slot] < 0 || slots[slot] >= _colours) return std::nullopt;
    colours[slot] = static_cast<std::uint8_t>(slots[slot]);
  }
  return CodeOf(colours);
}

std::vector<std::int32_t> CodeSpace::ColoursOf(Code code) const {
  const Slots slots = SlotsOf(code);
  return std::vector<std::int32_t>(slots.begin(), slots.begin() + _length);
}

PackedCode CodeSpace::Pack(Code code) const {
  PackedCode packed;
  const auto colours = static_cast<Code>(_colours);
  for (int slot = _length - 1; slot >= 0; --slot) {
    const Code rest = Divide(code);
    const std::uint32_t colour = code - rest * colours;
    // Each slot and each colour's count has 4 bits, slot 0 and colour 0 lowest: colours 0, 1, 2, 3
    // give slots 0x3210 and counts 0x1111.
    packed.slots |= colour << (4 * slot);
    packed.counts += 1u << (4 * colour);
    code = rest;
  }
  return packed;
}

PackedCode CodeSpace::Pack(const Slots& slots, int length) {
  PackedCode packed;
  for (int slot = 0; slot < length; ++slot) {
    const std::uint32_t colour = slots[static_cast<std::size_t>(slot)];
    packed.slots |= colour << (4 * slot);
    packed.counts += 1u << (4 * colour);
  }
  return packed;
}

Clue CodeSpace::Score(Code guess, Code secret) const {
  return ClueOf(ScoreKey(guess, secret));
}

std::uint32_t CodeSpace::ScoreKey(Code guess, Code secret) const {
  return ClueKey(Pack(guess), Pack(secret), static_cast<std::uint32_t>(_length));
}

CodeCursor::CodeCursor(const CodeSpace& space, Code start)
    : _length(space.Length()), _colours(space.Colours()), _size(space.Size()), _code(start) {
  MoveTo(start);
}

void CodeCursor::MoveTo(Code code) {
  _code = code;
  // At the end there is no code to decode; the slots and the packed form keep their earlier
  // values.
  if (AtEnd()) return;
  const CodeSpace space(_length, _colours);
  _slots = space.SlotsOf(code);
  _packed = CodeSpace::Pack(_slots, _length);
}

}  // namespace Tarvo::Solver
