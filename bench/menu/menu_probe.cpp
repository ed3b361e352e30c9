// The menu's side of bench/menu/compare.sh: the real scene 0 (canvas, backdrop of falling pins, services) in the
// game's own window, set up as the app sets it up, reported like bench/reference/reference_probe:
//   first_frame_ms  from --start-ns (the launch, CLOCK_REALTIME) to the first menu frame finished on screen
//   frame_ms        mean of the frames after the first ten, each finished (swap + glFinish)
//   peak_rss_kib    the process' peak resident memory
// --to-board taps New game after --frames frames and reports the longest frame of the switch to the board
// (switch_ms: the frame of the tap, the frame that unloads the menu and builds the board, and the ten after it).
// The advertising service's consent dialog of a first start is answered after the first frame, so the frames at rest
// are those of a returning player's menu (with its banner); --first-run leaves the dialog up.
// --paced asks for vsync as the game does (where it is refused the loop paces itself to the display's rate).
// Usage: menu_probe [--frames N] [--start-ns T] [--to-board] [--first-run] [--paced]   (XDG_DATA_HOME: a scratch folder)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/audio/audio_frame_clock.h"
#include "engine/platform/ads/ad_service.h"
#include "engine/platform/preference_store.h"
#include "engine/render/gl/gl_api.h"
#include "engine/sdl/application.h"
#include "engine/surfaces/ui_ad_presenter.h"
#include "engine/surfaces/ui_share_presenter.h"
#include "engine/ui/gl/ui_overlay.h"
#include "scenes/board_scene.h"
#include "scenes/menu_scene.h"
#include "screens/landing_controller.h"

namespace {

double NowNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 600;
  double startNs = NowNs();
  bool toBoard = false;
  bool firstRun = false;
  bool paced = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--paced") == 0) paced = true;
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoi(argv[++i]);
    if (std::strcmp(argv[i], "--start-ns") == 0 && i + 1 < argc) startNs = std::atof(argv[++i]);
    if (std::strcmp(argv[i], "--to-board") == 0) toBoard = true;
    if (std::strcmp(argv[i], "--first-run") == 0) firstRun = true;
  }
  engine::PreferenceStore preferences(engine::PreferenceStore::DefaultFile());
  engine::SetCurrentPrefs(&preferences);
  int status = 1;
  {
    engine::ApplicationOptions options;
    options.window.vsync = paced;
    options.drawEveryFrame = true;  // every frame drawn and measured, the screen still or not
    options.window.msaaOnSoftware = false;  // as the game opens its window
    engine::Application app(options);
    if (app.Init()) {
      engine::Runtime& runtime = app.GetRuntime();
      engine::ui::UiOverlay::Install(runtime);
      runtime.GetSystem<engine::AudioFrameClock>();
      engine::ads::UseUiPresenter(runtime);
      engine::share::UseUiPresenter(runtime);
      RegisterMenuScene(runtime);
      RegisterBoardScene(runtime);
      runtime.LoadScene(kMenuSceneIndex);

      double firstFrameMs = 0.0;
      double steadyMs = 0.0;
      int steadyFrames = 0;
      double switchMs = 0.0;
      int switchFrom = -1;
      for (int frame = 0; frame < frames + (toBoard ? 12 : 0); ++frame) {
        if (toBoard && frame == frames)
          if (LandingController* menu = runtime.FindObjectOfType<LandingController>()) {
            switchFrom = frame;
            menu->StartGame();
          }
        const auto begin = std::chrono::steady_clock::now();
        if (!app.Tick()) break;
        engine::gl::Finish();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        if (frame == 0) {
          firstFrameMs = (NowNs() - startNs) / 1e6;
          auto& ads = runtime.GetSystem<engine::ads::AdService>();
          if (!firstRun && ads.IsConsentDialogOpen()) ads.AnswerConsent(true);
        }
        if (frame >= 10 && frame < frames) {
          steadyMs += ms;
          ++steadyFrames;
        }
        if (switchFrom >= 0) switchMs = std::max(switchMs, ms);
      }
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      std::printf("first_frame_ms=%.1f\nframe_ms=%.3f\npeak_rss_kib=%ld\n", firstFrameMs,
                  steadyFrames > 0 ? steadyMs / steadyFrames : 0.0, usage.ru_maxrss);
      if (toBoard)
        std::printf("switch_ms=%.2f\nboard_loaded=%d\n", switchMs, runtime.ActiveScene() == kBoardSceneIndex);
      status = 0;
    }
  }
  engine::SetCurrentPrefs(nullptr);
  return status;
}
