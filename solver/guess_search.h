// GuessSearch: the best next guess for a game's rows, by a one-step rule over every guess the player could
// make (not only the codes still consistent), computed whole or in slices.
//
// Each candidate guess splits the consistent codes into parts by the clue it would earn; the rule scores
// that split. Ties go to a guess that could be the code, then to the lowest index, so the result is one
// fixed code for one game state. Guesses are cut to one per class of equivalent guesses: colours no row has
// used are interchangeable, and a slot permutation (with a matching recolouring of the used colours) that
// maps every row's guess onto itself maps each guess onto one that splits the same way. Only the lowest
// index of each class is scored, which is also the one the tie rule would pick. A guess that could not replace
// the best found so far however it split the codes is not scored either: a guess that is no candidate never
// earns the clue of the code itself, so once the best makes as many parts as such a guess can, only candidates
// are left to score (the slowest positions, with no symmetry left, go from every guess scored to a fifth).
//
// Slices: Step(budget) scores guesses until about `budget` clue evaluations are spent and returns; its state
// is only where the scan stands and the best guess so far, so any way of slicing gives the result of Run().
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "solver/code_space.h"
#include "solver/consistent_set.h"

namespace Tarvo::Solver {

// How a split of the consistent codes into parts is scored.
enum class GuessRule {
  MostParts,     // the most parts
  ExpectedSize,  // the smallest expected size of the part the clue leaves
  Entropy,       // the most information in the clue
};

struct SearchOptions {
  GuessRule rule = GuessRule::MostParts;  // the rule the game plays by; see guess_search.cpp for why
  bool openingFromTable = true;           // with no rows, take the first guess from FirstGuess()
};

class GuessSearch {
 public:
  GuessSearch(const CodeSpace& space, std::span<const Row> rows, SearchOptions options = {});
  // The same with the rows' consistent set already at hand (the caller keeps one per row anyway).
  GuessSearch(std::span<const Row> rows, ConsistentSet consistent, SearchOptions options = {});

  bool Step(std::size_t budget);  // works for about budget clue evaluations (at least one guess); true once done
  void Run();                     // works until done
  bool Done() const { return _phase == Phase::Done; }  // the result is final
  std::optional<Code> Result() const;  // once done: the best guess; nullopt when no code agrees with the rows
  std::size_t CodesLeft() const { return _consistent.Count(); }  // codes consistent with the rows
  std::size_t GuessesScored() const { return _scored; }          // guesses scored so far (one per class)

 private:
  enum class Phase { Shortcut, Scan, Done };

  // A slot permutation with the recolouring of the used colours that keeps every row's guess as it is.
  struct Symmetry {
    std::array<std::uint8_t, CodeSpace::kMaxLength> slotTo{};     // slot k moves to slotTo[k]
    std::array<std::uint8_t, CodeSpace::kMaxColours> colourTo{};  // colour c becomes colourTo[c]
  };

  void FindSymmetries(std::span<const Row> rows);
  bool IsClassLowest(const CodeSpace::Slots& slots, Code code) const;  // code is the lowest of its class
  std::int64_t Cost(PackedCode guess);  // the rule's cost of the split by guess; lower is better
  bool CanReplaceBest(bool consistent) const;  // some split by such a guess would beat or take over the best
  void Offer(Code guess, std::int64_t cost, bool consistent);
  std::size_t StepShortcut(std::size_t budget);
  std::size_t StepScan(std::size_t budget);

  CodeSpace _space;
  SearchOptions _options;
  ConsistentSet _consistent;
  std::size_t _count = 0;              // candidates (consistent codes)
  std::vector<Code> _codes;            // the candidates, lowest first
  std::vector<std::uint32_t> _slots;   // their packed slots, padded to whole blocks
  std::vector<std::uint32_t> _counts;  // their packed colour counts, the same
  std::vector<std::uint8_t> _keys;     // the clue keys of the guess being scored
  std::array<std::uint32_t, 64> _histogram{};
  std::uint32_t _usedColours = 0;  // bit c: some row's guess holds colour c
  bool _everyColourUsed = false;
  std::vector<Symmetry> _symmetries;   // without the identity
  std::int64_t _bestPossibleCost = 0;  // no guess scores lower
  std::int64_t _bestPossibleInconsistentCost = 0;  // no guess that is not a candidate scores lower

  Phase _phase = Phase::Scan;
  std::size_t _shortcutNext = 0;  // the next candidate the shortcut tries
  CodeCursor _cursor;             // the next guess the scan looks at
  std::size_t _scored = 0;

  bool _found = false;
  Code _best = 0;
  std::int64_t _bestCost = 0;
  bool _bestConsistent = false;
};

std::optional<Code> BestGuess(const CodeSpace& space, std::span<const Row> rows, SearchOptions options = {});
std::optional<Code> BestGuess(std::span<const Row> rows, ConsistentSet consistent, SearchOptions options = {});

}  // namespace Tarvo::Solver
