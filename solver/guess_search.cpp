#include "solver/guess_search.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "solver/first_guesses.h"

// The rule the game plays by is most parts. Played against every secret (first guess from the table, ties as
// above), the three rules average:
//                 4 slots x 6 colours    5 slots x 8 colours
//   most parts    4.373 (max 6)          5.549 (max 8)
//   expected size 4.395 (max 6)          5.502 (max 7)
//   entropy       4.415 (max 6)          5.489 (max 8)
// Most parts is the one rule that stays within 4.38 on the common board and 5.55 on the largest; it is
// also the cheapest to score (no sizes, only which clues occur).

namespace Tarvo::Solver {

namespace {

constexpr std::size_t kBlock = 16;  // candidates scored per inner loop: a fixed count the compiler vectorises

// Clues a code of `length` slots can earn: exact + misplaced <= length, but never length - 1 exact with one
// misplaced.
std::size_t PossibleClues(int length) {
  const auto n = static_cast<std::size_t>(length);
  return (n + 1) * (n + 2) / 2 - 1;
}

// n log2 n in units of 2^-32, the entropy rule's cost of a part of n codes. Costs are whole numbers so that a
// sum does not depend on the order of its parts: equal splits always tie exactly.
std::int64_t PartEntropyCost(std::uint32_t n) {
  if (n < 2) return 0;
  return std::llround(static_cast<double>(n) * std::log2(static_cast<double>(n)) * 4294967296.0);
}

// The cost of n codes split as evenly as possible into `parts` parts: no split of n codes scores lower.
std::int64_t PartCost(GuessRule rule, std::uint32_t n) {
  switch (rule) {
    case GuessRule::MostParts:
      return -1;
    case GuessRule::ExpectedSize:
      return static_cast<std::int64_t>(n) * static_cast<std::int64_t>(n);
    case GuessRule::Entropy:
      return PartEntropyCost(n);
  }
  return 0;
}

std::int64_t EvenSplitCost(GuessRule rule, std::size_t n, std::size_t parts) {
  parts = std::min(parts, n);
  if (parts == 0) return 0;
  const auto small = static_cast<std::uint32_t>(n / parts);
  const auto large = static_cast<std::int64_t>(n % parts);  // parts of small + 1 codes
  return large * PartCost(rule, small + 1) + (static_cast<std::int64_t>(parts) - large) * PartCost(rule, small);
}

}  // namespace

GuessSearch::GuessSearch(const CodeSpace& space, std::span<const Row> rows, SearchOptions options)
    : GuessSearch(rows, ConsistentSet(space, rows), options) {}

GuessSearch::GuessSearch(std::span<const Row> rows, ConsistentSet consistent, SearchOptions options)
    : _space(consistent.Space()), _options(options), _consistent(std::move(consistent)), _cursor(_space) {
  const CodeSpace& space = _space;
  _count = _consistent.Count();
  if (_count == 0) {
    _phase = Phase::Done;
    return;
  }
  if (rows.empty() && options.openingFromTable && options.rule == SearchOptions{}.rule) {
    _found = true;
    _best = FirstGuess(space);
    _phase = Phase::Done;
    return;
  }

  _codes = _consistent.Codes();
  const std::size_t padded = (_count + kBlock - 1) / kBlock * kBlock;
  _slots.assign(padded, 0);
  _counts.assign(padded, 0);
  _keys.assign(padded, 0);
  for (std::size_t i = 0; i < _count; ++i) {
    const PackedCode packed = space.Pack(_codes[i]);
    _slots[i] = packed.slots;
    _counts[i] = packed.counts;
  }
  for (const Row& row : rows) {
    const CodeSpace::Slots slots = space.SlotsOf(row.guess);
    for (int k = 0; k < space.Length(); ++k) _usedColours |= 1u << slots[static_cast<std::size_t>(k)];
  }
  FindSymmetries(rows);
  _everyColourUsed = _usedColours == (1u << space.Colours()) - 1;

  _bestPossibleCost = EvenSplitCost(_options.rule, _count, PossibleClues(space.Length()));
  // A guess that is not a candidate never earns the clue of the code itself: one part fewer at most.
  _bestPossibleInconsistentCost = EvenSplitCost(_options.rule, _count, PossibleClues(space.Length()) - 1);
  // A consistent guess that makes the best split there is ends the search; with few codes one often does.
  _phase = _count <= 2 * PossibleClues(space.Length()) ? Phase::Shortcut : Phase::Scan;
}

void GuessSearch::FindSymmetries(std::span<const Row> rows) {
  const int length = _space.Length();
  std::vector<CodeSpace::Slots> guesses;
  for (const Row& row : rows) guesses.push_back(_space.SlotsOf(row.guess));

  std::array<std::uint8_t, CodeSpace::kMaxLength> order{};
  for (int k = 0; k < length; ++k) order[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(k);
  const auto first = order.begin();
  const auto last = order.begin() + length;
  while (std::next_permutation(first, last)) {  // every permutation but the identity, which comes first
    Symmetry symmetry;
    std::copy(first, last, symmetry.slotTo.begin());
    constexpr std::uint8_t kUnset = 0xFF;
    std::array<std::uint8_t, CodeSpace::kMaxColours> colourTo;
    std::array<std::uint8_t, CodeSpace::kMaxColours> colourFrom;
    colourTo.fill(kUnset);
    colourFrom.fill(kUnset);
    bool keepsRows = true;
    for (const CodeSpace::Slots& guess : guesses) {
      // The moved guess holds colourTo[guess[k]] in slot slotTo[k]; it must read as the guess itself.
      for (int k = 0; k < length && keepsRows; ++k) {
        const std::uint8_t from = guess[static_cast<std::size_t>(k)];
        const std::uint8_t to = guess[symmetry.slotTo[static_cast<std::size_t>(k)]];
        if ((colourTo[from] != kUnset && colourTo[from] != to) || (colourFrom[to] != kUnset && colourFrom[to] != from))
          keepsRows = false;
        colourTo[from] = to;
        colourFrom[to] = from;
      }
      if (!keepsRows) break;
    }
    if (!keepsRows) continue;
    for (std::size_t c = 0; c < colourTo.size(); ++c)
      symmetry.colourTo[c] = colourTo[c] == kUnset ? static_cast<std::uint8_t>(c) : colourTo[c];
    _symmetries.push_back(symmetry);
  }
}

bool GuessSearch::IsClassLowest(const CodeSpace::Slots& slots, Code code) const {
  if (_everyColourUsed && _symmetries.empty()) return true;  // every class has one guess
  const int length = _space.Length();
  // Unused colours in order of first appearance must be the lowest unused ones, in order.
  const auto canonical = [&](const CodeSpace::Slots& guess) {
    CodeSpace::Slots result = guess;
    std::array<std::uint8_t, CodeSpace::kMaxColours> renamed;
    renamed.fill(0xFF);
    std::uint32_t taken = _usedColours;
    for (int k = 0; k < length; ++k) {
      auto& colour = result[static_cast<std::size_t>(k)];
      if ((_usedColours >> colour & 1u) != 0) continue;
      if (renamed[colour] == 0xFF) {
        renamed[colour] = static_cast<std::uint8_t>(std::countr_zero(~taken));
        taken |= 1u << renamed[colour];
      }
      colour = renamed[colour];
    }
    return result;
  };
  if (_space.CodeOf(canonical(slots)) != code) return false;
  for (const Symmetry& symmetry : _symmetries) {
    CodeSpace::Slots moved{};
    for (int k = 0; k < length; ++k)
      moved[symmetry.slotTo[static_cast<std::size_t>(k)]] = symmetry.colourTo[slots[static_cast<std::size_t>(k)]];
    if (_space.CodeOf(canonical(moved)) < code) return false;
  }
  return true;
}

std::int64_t GuessSearch::Cost(PackedCode guess) {
  const auto length = static_cast<std::uint32_t>(_space.Length());
  const std::size_t blocks = _keys.size() / kBlock;
  const std::uint32_t* slots = _slots.data();
  const std::uint32_t* counts = _counts.data();
  std::uint8_t* keys = _keys.data();
  for (std::size_t block = 0; block < blocks; ++block) {
    // Into a local block first: a store through keys could alias the candidates' words, and a loop that needs
    // a run-time alias check is not vectorised at -O2.
    const std::size_t base = block * kBlock;
    std::array<std::uint8_t, kBlock> blockKeys;
    for (std::size_t j = 0; j < kBlock; ++j)
      blockKeys[j] = static_cast<std::uint8_t>(ClueKey(guess, PackedCode{slots[base + j], counts[base + j]}, length));
    std::memcpy(keys + base, blockKeys.data(), kBlock);
  }
  for (std::size_t i = 0; i < _count; ++i) ++_histogram[keys[i]];

  // The histogram is left all zero for the next guess; with few candidates, visiting only their keys is cheaper
  // than visiting every key.
  std::int64_t cost = 0;
  if (_count < kClueKeys) {
    for (std::size_t i = 0; i < _count; ++i) {
      std::uint32_t& n = _histogram[keys[i]];
      if (n != 0) cost += PartCost(_options.rule, n);
      n = 0;
    }
  } else {
    for (std::size_t key = 0; key < kClueKeys; ++key) {
      if (_histogram[key] != 0) cost += PartCost(_options.rule, _histogram[key]);
      _histogram[key] = 0;
    }
  }
  return cost;
}

bool GuessSearch::CanReplaceBest(bool consistent) const {
  if (!_found) return true;
  // Offer()'s rule with the lowest cost this guess could have: no lower than the best split there is for it.
  const std::int64_t floor = consistent ? _bestPossibleCost : _bestPossibleInconsistentCost;
  return floor < _bestCost || (floor == _bestCost && consistent && !_bestConsistent);
}

void GuessSearch::Offer(Code guess, std::int64_t cost, bool consistent) {
  // Guesses arrive in rising index order, so only a strictly better one replaces the best.
  if (_found && (cost > _bestCost || (cost == _bestCost && (_bestConsistent || !consistent)))) return;
  _found = true;
  _best = guess;
  _bestCost = cost;
  _bestConsistent = consistent;
}

std::size_t GuessSearch::StepShortcut(std::size_t budget) {
  std::size_t spent = 0;
  while (spent < budget || spent == 0) {
    if (_shortcutNext >= _count) {
      _phase = Phase::Scan;
      return spent;
    }
    const Code guess = _codes[_shortcutNext++];
    const std::int64_t cost = Cost(_space.Pack(guess));
    spent += _keys.size();
    if (cost <= _bestPossibleCost) {  // the lowest consistent guess with the best split there is
      _found = true;
      _best = guess;
      _phase = Phase::Done;
      return spent;
    }
  }
  return spent;
}

std::size_t GuessSearch::StepScan(std::size_t budget) {
  std::size_t spent = 0;
  while (spent < budget || spent == 0) {
    if (_cursor.AtEnd()) {
      _phase = Phase::Done;
      return spent;
    }
    const Code guess = _cursor.Index();
    ++spent;
    // A guess that could not replace the best, however it split the codes, is not scored: once the best makes as
    // many parts as a guess that is no candidate can, only candidates are left to score.
    const bool consistent = _consistent.Contains(guess);
    if (CanReplaceBest(consistent) && IsClassLowest(_cursor.Slots(), guess)) {
      const std::int64_t cost = Cost(_cursor.Packed());
      ++_scored;
      spent += _keys.size();
      Offer(guess, cost, consistent);
      if (consistent && cost <= _bestPossibleCost) {  // nothing later can beat it
        _phase = Phase::Done;
        return spent;
      }
    }
    _cursor.Next();
  }
  return spent;
}

bool GuessSearch::Step(std::size_t budget) {
  std::size_t spent = 0;
  while (_phase != Phase::Done && (spent < budget || spent == 0)) {
    const std::size_t left = budget > spent ? budget - spent : 0;
    spent += _phase == Phase::Shortcut ? StepShortcut(left) : StepScan(left);
  }
  return Done();
}

void GuessSearch::Run() {
  while (!Step(std::size_t{1} << 30)) {
  }
}

std::optional<Code> GuessSearch::Result() const {
  if (!Done() || !_found) return std::nullopt;
  return _best;
}

std::optional<Code> BestGuess(const CodeSpace& space, std::span<const Row> rows, SearchOptions options) {
  GuessSearch search(space, rows, options);
  search.Run();
  return search.Result();
}

std::optional<Code> BestGuess(std::span<const Row> rows, ConsistentSet consistent, SearchOptions options) {
  GuessSearch search(rows, std::move(consistent), options);
  search.Run();
  return search.Result();
}

}  // namespace Tarvo::Solver
