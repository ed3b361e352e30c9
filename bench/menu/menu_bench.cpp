// What the main menu costs: the backdrop's per-frame step, a whole menu frame headless (controller, backdrop, UI
// layout and draw list), loading scene 0 (language files, achievement list, building the canvas, first frame), and
// the frames of leaving the menu for the board with the frame that loads it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "achievements/achievement_manager.h"
#include "board/pin_spawner.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/preference_store.h"
#include "engine/render/screen.h"
#include "localization/text_manager.h"
#include "scenes/menu_scene.h"
#include "screens/landing_controller.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

// A throw-away data folder and an in-memory preference store, as on a device that has run the game before.
class Sandbox {
 public:
  Sandbox() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vaskor-menu-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    _folder = pattern;
    engine::SetDataFolderOverride(_folder);
    engine::SetCurrentPrefs(&_prefs);
    engine::log::SetStderr(false);
    engine::Screen::SetSize(540, 960);
    _prefs.SetInt("SELECTED_LANGUAGE", 1);
    _prefs.SetInt("Consent", 1);
    _prefs.SetString("LastGame", "{}");
  }
  ~Sandbox() {
    engine::SetCurrentPrefs(nullptr);
    engine::ClearDataFolderOverride();
    engine::log::SetStderr(true);
    std::error_code error;
    std::filesystem::remove_all(_folder, error);
  }
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

 private:
  std::filesystem::path _folder;
  engine::PreferenceStore _prefs;
};

void ResetRun() {
  Tarvo::Utility::AchievementManager::ResetForTesting();
  Tarvo::Localization::TextManager::ResetForTesting();
  Tarvo::Localization::TextManager::LanguageChange.Clear();
}

// The menu's backdrop alone: 8 spawners of 4 pins, as the scene sets them.
void BM_BackdropFrame(benchmark::State& state) {
  Sandbox sandbox;
  engine::Runtime runtime;
  const MenuSceneSettings settings;
  engine::TemplateRef pin = engine::MakeTemplate("Pin");
  for (std::size_t i = 0; i < settings.pinColors.size(); ++i) {
    auto& spawner = runtime.CreateObject("PinSpawner").AddComponent<PinSpawner>();
    spawner.pinPrefab = pin;
    spawner.poolSize = settings.pinsPerColor;
  }
  runtime.Step(kStep);
  for (auto _ : state) runtime.Step(kStep);
  state.counters["pins"] = static_cast<double>(settings.pinColors.size()) * settings.pinsPerColor;
}
BENCHMARK(BM_BackdropFrame)->Unit(benchmark::kMicrosecond);

// A frame of the whole menu at rest, headless: everything but the GL drawing.
void BM_MenuFrame(benchmark::State& state) {
  Sandbox sandbox;
  ResetRun();
  {
    engine::Runtime runtime;
    RegisterMenuScene(runtime);
    runtime.LoadScene(0);
    for (int i = 0; i < 10; ++i) runtime.Step(kStep);
    for (auto _ : state) runtime.Step(kStep);
  }
  ResetRun();
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

// Opening the menu: the load (building every object and running the creation steps) and its first frame.
void BM_MenuLoad(benchmark::State& state) {
  Sandbox sandbox;
  for (auto _ : state) {
    state.PauseTiming();
    ResetRun();
    auto runtime = std::make_unique<engine::Runtime>();
    RegisterMenuScene(*runtime);
    runtime->LoadScene(0);
    state.ResumeTiming();
    runtime->Step(kStep);  // load + first frame
    runtime->Step(kStep);  // the labels' first frames (objects made during the load start now)
    state.PauseTiming();
    runtime.reset();
    state.ResumeTiming();
  }
  ResetRun();
}
BENCHMARK(BM_MenuLoad)->Unit(benchmark::kMillisecond);

// New game from the menu: the frame of the tap (report, save) and the frame that unloads the menu. The board is a
// stand-in here; its own load is measured with the board.
void BM_LeaveMenu(benchmark::State& state) {
  Sandbox sandbox;
  double longest = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetRun();
    auto runtime = std::make_unique<engine::Runtime>();
    RegisterMenuScene(*runtime);
    runtime->RegisterScene(1, "Board", [](engine::Runtime&) {});
    runtime->LoadScene(0);
    for (int i = 0; i < 3; ++i) runtime->Step(kStep);
    LandingController* menu = runtime->FindObjectOfType<LandingController>();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    menu->StartGame();
    runtime->Step(kStep);
    longest =
        std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    runtime.reset();
    state.ResumeTiming();
  }
  state.counters["longest_ms"] = longest;
  ResetRun();
}
BENCHMARK(BM_LeaveMenu)->Unit(benchmark::kMillisecond);

}  // namespace
