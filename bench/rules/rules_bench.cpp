// The cost of the rules' hot paths: scoring one guess (5 slots, 8 colours, the record's three arrays
// included) and writing plus reading the saved game of a 12-row board.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/runtime.h"
#include "engine/platform/preference_store.h"
#include "rules/code_generator.h"
#include "rules/save_game.h"
#include "rules/trial.h"

namespace {

// A board scene's code generator holding 3 0 5 5 1 over eight colours.
class Board {
 public:
  Board() {
    engine::log::SetStderr(false);
    engine::SetCurrentPrefs(&_prefs);
    _prefs.SetInt("CodeLength", 5);
    _prefs.SetInt("NumColors", 8);
    engine::ObjectTemplate scene("CodeGenerator");
    auto& generator = scene.Root().AddComponent<CodeGenerator>();
    generator.ValidColors.assign(8, engine::Color::White());
    _runtime.Instantiate(scene);
    _generator = CodeGenerator::Instance();
    if (!_generator) std::abort();
    _generator->code = {3, 0, 5, 5, 1};
    _generator->FillColorMap();
  }
  ~Board() { engine::SetCurrentPrefs(nullptr); }
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;
  const CodeGenerator& Generator() const { return *_generator; }

 private:
  engine::PreferenceStore _prefs;
  engine::Runtime _runtime;
  CodeGenerator* _generator = nullptr;
};

const std::vector<std::vector<std::int32_t>> kGuesses = {{3, 1, 5, 2, 2}, {5, 5, 3, 0, 1}, {2, 2, 4, 6, 7},
                                                         {1, 1, 0, 0, 3}, {3, 0, 5, 5, 1}, {7, 6, 5, 4, 3}};

void BM_ScoreOneGuess(benchmark::State& state) {
  Board board;
  std::size_t next = 0;
  for (auto _ : state) {
    std::vector<std::int32_t> guess = kGuesses[next];  // the turn cycle builds a fresh guess array per turn
    Trial trial(std::move(guess));                     // scored against CodeGenerator::Instance()
    benchmark::DoNotOptimize(trial.Clues.data());
    next = next + 1 == kGuesses.size() ? 0 : next + 1;
  }
}
BENCHMARK(BM_ScoreOneGuess);

void BM_ScoreOneGuessAgainstAGivenCode(benchmark::State& state) {
  Board board;
  std::size_t next = 0;
  for (auto _ : state) {
    std::vector<std::int32_t> guess = kGuesses[next];
    Trial trial(std::move(guess), board.Generator());  // without the Instance() lookup
    benchmark::DoNotOptimize(trial.Clues.data());
    next = next + 1 == kGuesses.size() ? 0 : next + 1;
  }
}
BENCHMARK(BM_ScoreOneGuessAgainstAGivenCode);

void BM_SaveGameWriteAndParseTwelveRows(benchmark::State& state) {
  Board board;
  SaveGame game;
  game.saveCode = board.Generator().code;
  game.saveTrial.resize(12);
  for (std::size_t row = 0; row < 11; ++row) game.saveTrial[row] = Trial(kGuesses[row % kGuesses.size()]);
  game.saveTurn = 11;  // the most rows an unfinished 12-row game has played
  game.numColors = 8;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = game.ToJson();
    std::optional<SaveGame> read = SaveGame::FromJson(text);
    benchmark::DoNotOptimize(read);
    bytes = text.size();
  }
  state.counters["json_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveGameWriteAndParseTwelveRows)->Unit(benchmark::kMicrosecond);

}  // namespace
