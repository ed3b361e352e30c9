// The board scene in the game's own window, measured for compare.sh against bench/reference's program:
//   load_max_ms  the longest frame from the menu's request to load the board through its first 60 frames
//                (the menu torn down, the board built, its meshes uploaded, the rows copied), each finished
//   frame_ms     mean frame of the board in mid-game (12 rows, 6 played, settled) after the first ten, each finished
//   peak_rss_kib the process' peak resident memory
// --dragging holds a palette pin and moves it every frame (its shadow is redrawn every frame).
// --rest S: then leaves the board alone (5 s to settle, then S seconds) with the loop deciding when to draw:
//   rest_frames   the frames it drew meanwhile
//   rest_cpu_pct  the process' CPU time over those seconds, in per cent of one core (from /proc/self/stat)
// --paced: vsync asked for, as the game does (where it is refused the loop paces itself to the display).
// Usage: board_probe [--frames N] [--dragging] [--rest S] [--paced] [--start-ns T]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/board_keys.h"
#include "board/color_storage_on_obj.h"
#include "board/drag_item.h"
#include "board/game_field_controller.h"
#include "engine/core/log.h"
#include "engine/platform/ads/ad_service.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_api.h"
#include "engine/sdl/application.h"
#include "engine/ui/gl/ui_overlay.h"
#include "rules/code_generator.h"
#include "scenes/board_scene.h"
#include "scenes/menu_scene.h"
#include "services/qvd_handling.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point begin) {
  return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

// User and system CPU time of the process so far (/proc/self/stat, all threads).
double CpuSeconds() {
  std::FILE* file = std::fopen("/proc/self/stat", "r");
  if (!file) return 0.0;
  char text[1024] = {};
  const std::size_t read = std::fread(text, 1, sizeof(text) - 1, file);
  std::fclose(file);
  text[read] = '\0';
  const char* fields = std::strrchr(text, ')');  // after the command name, which may hold spaces
  unsigned long user = 0;
  unsigned long system = 0;
  if (!fields || std::sscanf(fields + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2)
    return 0.0;
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

engine::Vec2 ScreenOf(engine::Vec3 world) {
  const engine::Vec3 screen = engine::Camera::Main()->WorldToScreenPoint(world);
  return {screen.x, screen.y};
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 600;
  bool dragging = false;
  bool paced = false;
  double restSeconds = 0.0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--paced") == 0) paced = true;
    if (std::strcmp(argv[i], "--rest") == 0 && i + 1 < argc) restSeconds = std::atof(argv[++i]);
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoi(argv[++i]);
    if (std::strcmp(argv[i], "--dragging") == 0) dragging = true;
    if (std::strcmp(argv[i], "--start-ns") == 0 && i + 1 < argc) ++i;  // accepted like the reference does
  }
  engine::log::SetStderr(false);
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "vaskor-board-probe";
  engine::SetDataFolderOverride(data);
  engine::PreferenceStore prefs;  // in memory
  engine::SetCurrentPrefs(&prefs);
  prefs.SetInt("CodeLength", 5);
  prefs.SetInt("NumColors", 8);
  prefs.SetInt("NumTrials", 12);
  prefs.SetInt("Consent", 1);  // the consent flow is behind us: the banner shows, no dialog covers the board

  int status = 0;
  {
    engine::ApplicationOptions options;
    options.window.vsync = paced;
    options.drawEveryFrame = true;  // every frame drawn and measured, the screen still or not
    options.window.msaaOnSoftware = false;  // as the game opens its window
    engine::Application app(options);
    if (!app.Init()) return 1;
    engine::ui::UiOverlay::Install(app.GetRuntime());
    engine::Runtime& runtime = app.GetRuntime();
    RegisterMenuScene(runtime);
    RegisterBoardScene(runtime);
    runtime.LoadScene(kMenuSceneIndex);
    auto frame = [&] {
      const auto begin = Clock::now();
      app.Tick();
      engine::gl::Finish();
      return Ms(begin);
    };
    for (int i = 0; i < 30; ++i) frame();  // the menu settles
    // The player answers the advertising service's consent dialog; from then on its banner shows.
    if (engine::ads::Sdk().IsConsentDialogOpen()) engine::ads::Sdk().AnswerConsent(true);
    for (int i = 0; i < 10; ++i) frame();

    // As the menu's new game does: the ad handler hears of it (no start advert), then the board loads.
    if (QVDHandling* ads = QVDHandling::Instance()) ads->GameStart();
    runtime.LoadScene(kBoardSceneIndex);
    double loadMax = 0.0;
    for (int i = 0; i < 60; ++i) {
      const double ms = frame();
      if (std::getenv("BOARD_PROBE_TRACE")) std::fprintf(stderr, "load frame %d: %.2f ms\n", i, ms);
      loadMax = std::max(loadMax, ms);
    }

    CodeGenerator* code = CodeGenerator::Instance();
    BoardKeys* keys = runtime.FindObjectOfType<BoardKeys>();
    if (!code || !keys) return 1;
    code->code = {3, 0, 5, 5, 1};
    code->FillColorMap();
    for (int i = 0; i < 60; ++i) frame();
    for (int guess = 0; guess < 6; ++guess) {
      for (int slot = 0; slot < 5; ++slot) keys->PlaceColor((guess + slot) % 8);
      frame();
      frame();
      keys->PressFinish();
      frame();
    }
    keys->PlaceColor(2);
    keys->PlaceColor(6);
    // The frames above ran far faster than anyone plays: the board's opening (the cover closing) and the last
    // guess's pins and pegs play out before the pin is picked up.
    for (const auto settle = Clock::now(); Ms(settle) < 2500.0;) frame();

    engine::Vec2 start{0.0f};
    engine::SceneObject& area = *GameFieldController::Instance()->ControlArea;
    for (int i = 0; i < area.ChildCount(); ++i) {
      auto* store = area.GetChild(i)->GetComponent<ColorStorageOnObj>();
      auto* drag = area.GetChild(i)->GetComponent<DragItem>();
      if (store && drag && !drag->isClue && store->ColorIndex == 4) start = ScreenOf(area.GetChild(i)->Position());
    }
    engine::Input& input = runtime.GetInput();
    if (dragging) input.PointerDown(0, start);
    double steady = 0.0;
    int measured = 0;
    for (int i = 0; i < frames; ++i) {
      if (dragging)
        input.PointerMove(0, start + engine::Vec2(40.0f * std::sin(0.05f * static_cast<float>(i)),
                                                  150.0f + 60.0f * std::cos(0.05f * static_cast<float>(i))));
      const double ms = frame();
      if (std::getenv("BOARD_PROBE_TRACE") && i == 20) {
        for (DragItem* drag : runtime.FindObjectsOfType<DragItem>())
          if (drag->IsHeld()) std::fprintf(stderr, "held: %s\n", drag->Owner().Name().c_str());
      }
      if (i >= 10) {
        steady += ms;
        ++measured;
      }
    }
    if (dragging) input.PointerUp(0, start);
    if (restSeconds > 0.0) {
      for (int i = 0; i < 120; ++i) frame();  // the pin dropped, the board settled
      app.SetDrawEveryFrame(false);
      // Whatever the last moves set off (a message that fades in and out) plays out first.
      for (const auto settle = Clock::now(); Ms(settle) < 5000.0;) app.Tick();
      const int framesBefore = app.FramesStepped();
      const double cpuBefore = CpuSeconds();
      const auto begin = Clock::now();
      while (Ms(begin) < restSeconds * 1000.0) app.Tick();
      const double wall = Ms(begin) / 1000.0;
      std::printf("rest_frames=%d\nrest_cpu_pct=%.2f\n", app.FramesStepped() - framesBefore,
                  100.0 * (CpuSeconds() - cpuBefore) / wall);
    }
    const engine::RenderStats& stats = app.GetRenderer().Stats();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("load_max_ms=%.2f\nframe_ms=%.3f\npeak_rss_kib=%ld\nobjects=%d\ndraw_calls=%d\ntriangles=%ld\n",
                loadMax, measured > 0 ? steady / measured : 0.0, usage.ru_maxrss, stats.instances, stats.drawCalls,
                stats.triangles);
  }
  engine::SetCurrentPrefs(nullptr);
  std::filesystem::remove_all(data);
  return status;
}
