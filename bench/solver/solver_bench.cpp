// The solver's costs on the largest board (5 slots, 8 colours): the clue of one guess against one code, a
// row applied to the consistent set, the best next guess in the hardest position the game can reach after its
// first guess (the clue that leaves the most codes), and in the slowest kind: positions with no symmetry left.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "solver/code_space.h"
#include "solver/consistent_set.h"
#include "solver/first_guesses.h"
#include "solver/guess_search.h"

namespace {

using namespace Tarvo::Solver;

const CodeSpace kLargest(5, 8);

// 1024 random pairs of codes, so that no clue is computed from constants.
std::vector<Code> RandomCodes(std::size_t count) {
  std::mt19937 random(5);
  std::uniform_int_distribution<Code> draw(0, static_cast<Code>(kLargest.Size() - 1));
  std::vector<Code> codes(count);
  for (Code& code : codes) code = draw(random);
  return codes;
}

// The first guess and the clue that leaves the most codes after it.
Row HardestFirstRow() {
  const Code first = FirstGuess(kLargest);
  std::array<std::size_t, 64> left{};
  for (Code code = 0; code < kLargest.Size(); ++code) ++left[kLargest.ScoreKey(first, code)];
  std::size_t hardest = 0;
  for (std::size_t key = 0; key < left.size(); ++key)
    if (left[key] > left[hardest]) hardest = key;
  return Row{first, ClueOf(static_cast<std::uint32_t>(hardest))};
}

// A clue from two codes given as indices: both unpacked, then scored.
void BM_ClueOfTwoCodes(benchmark::State& state) {
  const std::vector<Code> codes = RandomCodes(1024);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(kLargest.Score(codes[i], codes[i + 1]));
    i = (i + 2) & 1023;
  }
}
BENCHMARK(BM_ClueOfTwoCodes);

// A clue from two packed codes, as the search scores them: one per iteration, not vectorised.
void BM_ClueOfPackedCodes(benchmark::State& state) {
  std::vector<PackedCode> packed;
  for (const Code code : RandomCodes(1024)) packed.push_back(kLargest.Pack(code));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ClueKey(packed[i], packed[i + 1], 5));
    i = (i + 2) & 1023;
  }
}
BENCHMARK(BM_ClueOfPackedCodes);

// One row applied to the full set of 32,768 codes.
void BM_ApplyRowToEveryCode(benchmark::State& state) {
  const Row row = HardestFirstRow();
  for (auto _ : state) {
    ConsistentSet set(kLargest);
    set.Apply(row);
    benchmark::DoNotOptimize(set.Count());
  }
  state.counters["left"] = static_cast<double>(ConsistentSet(kLargest, std::vector<Row>{row}).Count());
}
BENCHMARK(BM_ApplyRowToEveryCode)->Unit(benchmark::kMicrosecond);

// The best next guess after rows, search set-up included, with the codes left and the guesses scored.
void BestGuessAfter(benchmark::State& state, const std::vector<Row>& rows) {
  std::size_t scored = 0;
  for (auto _ : state) {
    GuessSearch search(kLargest, rows);
    search.Run();
    benchmark::DoNotOptimize(search.Result());
    scored = search.GuessesScored();
  }
  state.counters["codes"] = static_cast<double>(ConsistentSet(kLargest, rows).Count());
  state.counters["guesses"] = static_cast<double>(scored);
}

// The best next guess in the hardest position.
void BM_BestGuessHardestPosition(benchmark::State& state) {
  BestGuessAfter(state, {HardestFirstRow()});
}
BENCHMARK(BM_BestGuessHardestPosition)->Unit(benchmark::kMillisecond);

// One slice of that search at a budget of 250,000 clues, as a frame without a worker thread would run it.
void BM_SearchSliceHardestPosition(benchmark::State& state) {
  const std::vector<Row> rows{HardestFirstRow()};
  GuessSearch search(kLargest, rows);
  for (auto _ : state) {
    if (search.Step(250000)) {
      state.PauseTiming();
      search = GuessSearch(kLargest, rows);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_SearchSliceHardestPosition)->Unit(benchmark::kMillisecond);

// A position written as rows of a guess's colours and its clue, "12345:0,3+00123:0,2": 12345 earned no pin in
// its place and three of a right colour elsewhere, then 00123 none and two.
std::vector<Row> Position(std::string_view text) {
  std::vector<Row> rows;
  while (!text.empty()) {
    const std::string_view part = text.substr(0, text.find('+'));
    CodeSpace::Slots slots{};
    for (std::size_t k = 0; k < 5; ++k) slots[k] = static_cast<std::uint8_t>(part[k] - '0');
    rows.push_back({kLargest.CodeOf(slots), Clue{part[6] - '0', part[8] - '0'}});
    text.remove_prefix(std::min(part.size() + 1, text.size()));
  }
  return rows;
}

// The best next guess in a position with fewer codes than the hardest one but no symmetry left, so that no
// guess is cut as the equal of another: the slowest kind of hint (bench/solver/hint_positions finds them).
void BM_BestGuessNoSymmetry(benchmark::State& state, std::string_view position) {
  BestGuessAfter(state, Position(position));
}
BENCHMARK_CAPTURE(BM_BestGuessNoSymmetry, 00112_01_13344_01_22456_12, "00112:0,1+13344:0,1+22456:1,2")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BestGuessNoSymmetry, 12345_03_00123_02, "12345:0,3+00123:0,2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BestGuessNoSymmetry, 25316_03_05441_02, "25316:0,3+05441:0,2")->Unit(benchmark::kMillisecond);
// Where the best never splits as finely as a guess that is no candidate could, every guess is still scored.
BENCHMARK_CAPTURE(BM_BestGuessNoSymmetry, 01234_03_02455_01, "01234:0,3+02455:0,1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BestGuessNoSymmetry, 47774_00_70432_02_75036_03, "47774:0,0+70432:0,2+75036:0,3")
    ->Unit(benchmark::kMillisecond);

}  // namespace
