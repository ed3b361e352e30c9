// CodeSpace: every code of one board size (1-5 slots, 2-8 colours) as an index 0 .. Size()-1. Index order is
// reading order, slot 0 first: the lowest index is also the code that reads first. Clues are computed on a
// packed form (a nibble per slot, a nibble per colour count) with plain integer operations, so a loop over
// many codes is one the compiler vectorises without any instruction-set flag.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Tarvo::Solver {

using Code = std::uint32_t;  // an index into a CodeSpace, below its Size()

namespace CodeSpaceLimits {
inline constexpr int kMinLength = 1;
inline constexpr int kMaxLength = 5;
inline constexpr int kMinColours = 2;
inline constexpr int kMaxColours = 8;
}  // namespace CodeSpaceLimits

// The clue of a guess against a code.
struct Clue {
  int exact = 0;      // pins of a right colour in the right slot
  int misplaced = 0;  // pins of a right colour in a wrong slot

  friend bool operator==(const Clue&, const Clue&) = default;
};

// A code packed for scoring: colour of slot k in bits 4k..4k+3, count of colour c in bits 4c..4c+3.
struct PackedCode {
  std::uint32_t slots = 0;
  std::uint32_t counts = 0;
};

// A clue as one small number: exact in bits 3-5, exact + misplaced in bits 0-2; a clue a game can give is
// below kClueKeys. A clue no code can give (a damaged record: negative, or more pins than five) becomes
// kNoClueKey, which no pair of codes scores.
inline constexpr std::size_t kClueKeys = 48;
inline constexpr std::uint32_t kNoClueKey = 63;

constexpr std::uint32_t KeyOf(Clue clue) {
  if (clue.exact < 0 || clue.misplaced < 0 || clue.exact + clue.misplaced > CodeSpaceLimits::kMaxLength)
    return kNoClueKey;
  return static_cast<std::uint32_t>(clue.exact) << 3 | static_cast<std::uint32_t>(clue.exact + clue.misplaced);
}

constexpr Clue ClueOf(std::uint32_t key) {
  const int exact = static_cast<int>(key >> 3);
  return Clue{exact, static_cast<int>(key & 7u) - exact};
}

// The clue key of guess against code for codes of `length` slots. Branch-free and table-free on purpose.
constexpr std::uint32_t ClueKey(PackedCode guess, PackedCode code, std::uint32_t length) {
  // Slots that differ: a nonzero nibble of the XOR, folded to its low bit, then the nibbles summed.
  std::uint32_t differ = guess.slots ^ code.slots;
  differ = (differ | differ >> 1 | differ >> 2 | differ >> 3) & 0x11111u;
  differ = (differ + (differ >> 4) + (differ >> 8) + (differ >> 12) + (differ >> 16)) & 0xFu;
  const std::uint32_t exact = length - differ;
  // Colour matches: the smaller count per colour. Counts are at most 5, so 8 + a - b never borrows from the
  // next nibble and its bit 3 says a >= b.
  const std::uint32_t a = guess.counts;
  const std::uint32_t b = code.counts;
  const std::uint32_t geq = (((a | 0x88888888u) - b) & 0x88888888u) >> 3;
  const std::uint32_t pickB = (geq << 4) - geq;  // 0xF in every nibble where a >= b
  std::uint32_t common = (b & pickB) | (a & ~pickB);
  common += common >> 4;  // the sum is at most 5: no nibble overflows
  common += common >> 8;
  common += common >> 16;
  return exact << 3 | (common & 0xFu);
}

class CodeSpace {
 public:
  static constexpr int kMinLength = CodeSpaceLimits::kMinLength;  // slots
  static constexpr int kMaxLength = CodeSpaceLimits::kMaxLength;
  static constexpr int kMinColours = CodeSpaceLimits::kMinColours;  // colours
  static constexpr int kMaxColours = CodeSpaceLimits::kMaxColours;

  using Slots = std::array<std::uint8_t, kMaxLength>;  // colours slot 0 first; entries past Length() are 0

  CodeSpace(int length, int colours);  // values outside the ranges above are clamped into them

  int Length() const { return _length; }      // slots per code
  int Colours() const { return _colours; }    // colours in play
  std::size_t Size() const { return _size; }  // Colours() ^ Length()

  Slots SlotsOf(Code code) const;                                       // the colours of code, slot 0 first
  Code CodeOf(const Slots& slots) const;                                // the index of a code's colours
  std::optional<Code> Find(std::span<const std::int32_t> slots) const;  // nullopt unless a full valid code
  std::vector<std::int32_t> ColoursOf(Code code) const;                 // as the game stores a code
  PackedCode Pack(Code code) const;                                     // the packed form of code
  static PackedCode Pack(const Slots& slots, int length);               // the same from its colours
  Clue Score(Code guess, Code secret) const;                            // the clue guess earns against secret
  std::uint32_t ScoreKey(Code guess, Code secret) const;                // the same as a clue key

  friend bool operator==(const CodeSpace&, const CodeSpace&) = default;

 private:
  // code / Colours() by a multiplication: exact for every code below 2^15 (the error stays under 2^-17, less
  // than the 1/8 that would move the quotient), and much cheaper than a division by a value known at run time.
  Code Divide(Code code) const { return static_cast<Code>((code * _reciprocal) >> 32); }

  int _length;
  int _colours;
  std::size_t _size;
  std::uint64_t _reciprocal;  // 2^32 / Colours(), rounded up
};

// Walks the codes of a space in index order, keeping their colours and packed form current.
class CodeCursor {
 public:
  explicit CodeCursor(const CodeSpace& space, Code start = 0);

  bool AtEnd() const { return _code >= _size; }             // past the last code
  Code Index() const { return _code; }                      // the current code
  const CodeSpace::Slots& Slots() const { return _slots; }  // its colours
  PackedCode Packed() const { return _packed; }             // its packed form
  void Next();                                              // on to the next index
  void MoveTo(Code code);                                   // to any index; Next() is cheaper by one

 private:
  int _length;
  int _colours;
  std::size_t _size;
  Code _code;
  CodeSpace::Slots _slots{};
  PackedCode _packed;
};

inline void CodeCursor::Next() {
  ++_code;
  // An odometer, the last slot turning fastest; the packed form follows each turned slot.
  for (int slot = _length - 1; slot >= 0; --slot) {
    auto& colour = _slots[static_cast<std::size_t>(slot)];
    const int shift = 4 * slot;
    _packed.counts -= 1u << (4 * colour);
    if (colour + 1 < _colours) {
      ++colour;
      _packed.slots += 1u << shift;
      _packed.counts += 1u << (4 * colour);
      return;
    }
    _packed.slots -= static_cast<std::uint32_t>(colour) << shift;
    colour = 0;
    _packed.counts += 1u;
  }
}

}  // namespace Tarvo::Solver
