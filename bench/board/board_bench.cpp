// The board's game logic per frame, headless (no window: the frame loop with the UI, physics, animator and
// every board component, but no GL), on a 12-row board in mid-game, at rest and while a pin is dragged; and
// the frame in which the board scene is loaded (the old scene torn down, the new one built and created).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "aids/hint_search.h"
#include "aids/play_aids.h"
#include "board/board_keys.h"
#include "board/color_storage_on_obj.h"
#include "board/drag_item.h"
#include "board/game_field_controller.h"
#include "board/world_click_btn.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "rules/code_generator.h"
#include "game/game_cycle.h"
#include "scenes/board_scene.h"
#include "solver/code_space.h"
#include "solver/guess_search.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

// A runtime with the board in mid-game: 12 rows, six guesses played, two pins in the guess slots; or, with
// hardest set, 5 x 8 after the first guess with the clue that leaves the most codes (the hint's longest
// search).
class MidGame {
 public:
  explicit MidGame(bool hardest = false) {
    engine::log::SetStderr(false);
    _folder = std::filesystem::temp_directory_path() / "vaskor-board-bench";
    std::filesystem::create_directories(_folder);
    engine::SetDataFolderOverride(_folder);
    engine::SetCurrentPrefs(&_prefs);
    engine::Screen::SetSize(540, 960);
    engine::random::Seed(99);
    _prefs.SetInt("CodeLength", 5);
    _prefs.SetInt("NumColors", 8);
    _prefs.SetInt("NumTrials", 12);
    _runtime = std::make_unique<engine::Runtime>();
    _runtime->RegisterScene(0, "Menu", [](engine::Runtime&) {});
    OpenBoardSceneForTest(*_runtime, kStep);
    CodeGenerator::Instance()->code = hardest ? HardestSecret() : std::vector<std::int32_t>{3, 0, 5, 5, 1};
    CodeGenerator::Instance()->FillColorMap();
    Frames(90);  // the cover closes, the code is coloured
    BoardKeys* keys = _runtime->FindObjectOfType<BoardKeys>();
    if (hardest) {
      const Tarvo::Solver::CodeSpace space(5, 8);
      for (const std::int32_t colour : space.ColoursOf(*Tarvo::Solver::BestGuess(space, {})))
        keys->PlaceColor(colour);
      Frames(2);
      keys->PressFinish();
      Frames(30);
      return;
    }
    for (int guess = 0; guess < 6; ++guess) {
      for (int slot = 0; slot < 5; ++slot) keys->PlaceColor((guess + slot) % 8);
      Frames(2);
      keys->PressFinish();
      Frames(2);
    }
    keys->PlaceColor(2);
    keys->PlaceColor(6);
    Frames(30);
  }
  ~MidGame() {
    _runtime.reset();
    engine::SetCurrentPrefs(nullptr);
    engine::ClearDataFolderOverride();
    std::filesystem::remove_all(_folder);
    engine::log::SetStderr(true);
  }

  engine::Runtime& Runtime() { return *_runtime; }
  static std::vector<std::int32_t> HardestSecret() {
    const Tarvo::Solver::CodeSpace space(5, 8);
    const Tarvo::Solver::Code first = *Tarvo::Solver::BestGuess(space, {});
    std::vector<std::size_t> sizes(64, 0);
    for (Tarvo::Solver::Code code = 0; code < space.Size(); ++code) ++sizes[space.ScoreKey(first, code)];
    const auto worst = static_cast<std::uint32_t>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
    for (Tarvo::Solver::Code code = 0; code < space.Size(); ++code)
      if (space.ScoreKey(first, code) == worst) return space.ColoursOf(code);
    return {};
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) _runtime->Step(kStep);
  }
  engine::Vec2 ScreenOf(engine::Vec3 world) const {
    const engine::Vec3 screen = engine::Camera::Main()->WorldToScreenPoint(world);
    return {screen.x, screen.y};
  }
  engine::Vec2 PalettePinPoint(int colour) const {
    engine::SceneObject& area = *GameFieldController::Instance()->ControlArea;
    for (int i = 0; i < area.ChildCount(); ++i) {
      auto* store = area.GetChild(i)->GetComponent<ColorStorageOnObj>();
      auto* drag = area.GetChild(i)->GetComponent<DragItem>();
      if (store && drag && !drag->isClue && store->ColorIndex == colour) return ScreenOf(area.GetChild(i)->Position());
    }
    return {};
  }

 private:
  std::filesystem::path _folder;
  engine::PreferenceStore _prefs;
  std::unique_ptr<engine::Runtime> _runtime;
};

void BM_BoardLogicFrameAtRest(benchmark::State& state) {
  MidGame game;
  for (auto _ : state) game.Runtime().Step(kStep);
  state.counters["turn"] = GameCycle::Instance()->Turn;
}
BENCHMARK(BM_BoardLogicFrameAtRest)->Unit(benchmark::kMicrosecond);

void BM_BoardLogicFrameDragging(benchmark::State& state) {
  MidGame game;
  engine::Input& input = game.Runtime().GetInput();
  const engine::Vec2 start = game.PalettePinPoint(4);
  input.PointerDown(0, start);
  game.Runtime().Step(kStep);
  float phase = 0.0f;
  for (auto _ : state) {
    phase += 0.05f;
    input.PointerMove(0, start + engine::Vec2(40.0f * std::sin(phase), 120.0f + 60.0f * std::cos(phase)));
    game.Runtime().Step(kStep);
  }
}
BENCHMARK(BM_BoardLogicFrameDragging)->Unit(benchmark::kMicrosecond);

// The load frame: the board replaced by a new board (as play again does), timed alone; the counters give
// the longest of the frames that follow it while the board sequence copies the rows.
void BM_BoardSceneLoadFrame(benchmark::State& state) {
  MidGame game;
  double longestAfter = 0.0;
  for (auto _ : state) {
    game.Runtime().LoadScene(kBoardSceneIndex);
    game.Runtime().Step(kStep);
    state.PauseTiming();
    for (int frame = 0; frame < 4; ++frame) {
      const auto begin = std::chrono::steady_clock::now();
      game.Runtime().Step(kStep);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
      longestAfter = std::max(longestAfter, ms);
    }
    state.ResumeTiming();
  }
  state.counters["next_frames_max_ms"] = longestAfter;
}
BENCHMARK(BM_BoardSceneLoadFrame)->Unit(benchmark::kMillisecond);

// Frames while the hint is searched for the largest board's hardest position, on the worker thread (arg 0)
// or in slices per frame (arg 1): each iteration asks for a hint and steps frames until it is filled in.
// The counters: the longest frame while the search ran, the frames it took, and the longest frame at rest
// beforehand for comparison.
void BM_BoardFrameWhileHintSearches(benchmark::State& state) {
  aids::HintSearch::SetPreferredMode(state.range(0) == 0 ? aids::HintSearch::Mode::Thread
                                                         : aids::HintSearch::Mode::Slices);
  MidGame game(/*hardest=*/true);
  aids::PlayAids* aids = game.Runtime().FindObjectOfType<aids::PlayAids>();
  auto timed = [&] {
    const auto begin = std::chrono::steady_clock::now();
    game.Runtime().Step(kStep);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  };
  double restMax = 0.0;
  for (int i = 0; i < 60; ++i) restMax = std::max(restMax, timed());
  double longest = 0.0;
  double frames = 0.0;
  for (auto _ : state) {
    aids->RequestHint();
    do {
      longest = std::max(longest, timed());
      ++frames;
    } while (aids->HintSearching());
  }
  state.counters["longest_frame_ms"] = longest;
  state.counters["frames_per_hint"] = frames / static_cast<double>(state.iterations());
  state.counters["rest_longest_frame_ms"] = restMax;
  state.counters["codes_left"] = static_cast<double>(aids->CodesLeft().value_or(0));
  aids::HintSearch::ResetPreferredMode();
}
BENCHMARK(BM_BoardFrameWhileHintSearches)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
