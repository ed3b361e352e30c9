#include "solver/first_guesses.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Tarvo::Solver {

namespace {

constexpr std::size_t kLengths = CodeSpace::kMaxLength - CodeSpace::kMinLength + 1;
constexpr std::size_t kColourCounts = CodeSpace::kMaxColours - CodeSpace::kMinColours + 1;

// kOpenings[length - 1][colours - 2]: the search's first guess with no rows, one digit per slot, slot 0 first.
// From three colours on, each length opens the same way: more colours only add ones no guess has used.
constexpr std::array<std::array<std::string_view, kColourCounts>, kLengths> kOpenings = {{
    {{"0", "0", "0", "0", "0", "0", "0"}},
    {{"00", "01", "01", "01", "01", "01", "01"}},
    {{"001", "001", "012", "012", "012", "012", "012"}},
    {{"0001", "0011", "0012", "0012", "0012", "0012", "0012"}},
    {{"00001", "00011", "00112", "00112", "00112", "00112", "00112"}},
}};

}  // namespace

Code FirstGuess(const CodeSpace& space) {
  const std::string_view opening = kOpenings[static_cast<std::size_t>(space.Length() - CodeSpace::kMinLength)]
                                            [static_cast<std::size_t>(space.Colours() - CodeSpace::kMinColours)];
  CodeSpace::Slots slots{};
  for (std::size_t slot = 0; slot < opening.size() && slot < slots.size(); ++slot)
    slots[slot] = static_cast<std::uint8_t>(opening[slot] - '0');
  return space.CodeOf(slots);
}

}  // namespace Tarvo::Solver
