// The solver's costs on the largest board (5 slots, 8 colours): the clue of one guess against one code, a
// row applied to the consistent set, and the best next guess in the hardest position the game can reach
// after its first guess (the clue that leaves the most codes).
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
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

// The best next guess in the hardest position, search set-up included.
void BM_BestGuessHardestPosition(benchmark::State& state) {
  const std::vector<Row> rows{HardestFirstRow()};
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

}  // namespace
