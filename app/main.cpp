// The game's entry point: the player's data folder, log and preferences, the sound with its music loop, the window
// and the loop, and the two scenes (0 the menu, opened first; 1 the board). Set up in this order and torn down in
// reverse: log, preference store, audio, window and runtime; on the way out the analytics events go to their file.
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "engine/audio/audio_frame_clock.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/sound_synth.h"
#include "engine/core/log.h"
#include "engine/platform/analytics/analytics_service.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/share/share_service.h"
#include "engine/render/gl/renderer.h"
#include "engine/sdl/application.h"
#include "engine/surfaces/ui_ad_presenter.h"
#include "engine/surfaces/ui_share_presenter.h"
#include "engine/ui/gl/ui_overlay.h"
#include "scenes/board_scene.h"
#include "scenes/menu_scene.h"
#include "screens/landing_controller.h"

namespace {

constexpr float kMusicGain = 0.55f;  // the loop sits under the game's clicks and thunks

// The soft music loop plays for the whole run through the mixer's "music" group; the menu's music switch turns
// that group's "musicVolume" on and off. Its stored state applies from the first sample, before the menu opens.
void StartMusic(const engine::PreferenceStore& preferences) {
  engine::AudioMixer& mixer = engine::Mixer();
  const bool on = preferences.GetInt("UseMusic", 1) == 1;
  mixer.SetFloat("musicVolume", on ? LandingController::kVolumeOn : LandingController::kVolumeOff);
  engine::VoiceSettings settings;
  settings.volume = kMusicGain;
  settings.loop = true;
  mixer.Play(engine::sounds::MusicLoop(), "music", settings);
}

void OpenScenes(engine::Application& app) {
  engine::Runtime& runtime = app.GetRuntime();
  engine::ui::UiOverlay::Install(runtime);
  runtime.GetSystem<engine::AudioFrameClock>();  // moves the music on when there is no sound device
  runtime.GetSystem<engine::share::ShareService>().SetScreenshotWriter(
      [&app](const std::filesystem::path& file) { return app.GetRenderer().SaveScreenshot(file); });
  engine::ads::UseUiPresenter(runtime);
  engine::share::UseUiPresenter(runtime);
  RegisterMenuScene(runtime);
  RegisterBoardScene(runtime);
  runtime.LoadScene(kMenuSceneIndex);
}

#ifdef __EMSCRIPTEN__
std::function<void(bool save)> gStandDown;  // while the game runs
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// web/pre.js: another tab plays on the player's data now. save: it asked for them, so everything this run holds
// is stored first (the page then waits for IndexedDB to commit it before it lets the other tab read); 0: they
// were taken away, nothing more is written. Either way the game stops for good, its sound too.
extern "C" EMSCRIPTEN_KEEPALIVE void vaskor_stand_down(int save) {
  if (gStandDown) gStandDown(save != 0);
}
#endif

int main() {
  const std::filesystem::path folder = engine::DataFolder();
  const std::string logFile = (folder / "player.log").string();
  if (!engine::log::OpenFile(logFile))
    engine::log::Error("Log: could not open " + logFile + " (" + std::strerror(errno) +
                       "); this run logs to stderr only");
  // Temporary files of saves a killed run never finished; a minute old at least, so never another copy's.
  engine::RemoveStaleTempFiles(folder);
  engine::PreferenceStore preferences(engine::PreferenceStore::DefaultFile());
  engine::SetCurrentPrefs(&preferences);

  int exitCode = 1;
  {
    engine::AudioService audio;  // the run's mixer: it outlives every scene, so it is made before the runtime
    StartMusic(preferences);
    // Made after the store: it saves the preferences when it shuts down, before the store closes.
    engine::ApplicationOptions options;
    options.window.msaaOnSoftware = false;  // a CPU-drawn GL keeps 60 frames a second only without it
    engine::Application app(options);
    if (app.Init()) {
      LandingController::SetQuitHandler([&app] { app.RequestQuit(); });
      // A phone (or a browser tab) may end the app in the background without telling it: the events go now.
      app.SetBackgroundHandler([] { engine::analytics::Flush(); });
#ifdef __EMSCRIPTEN__
      gStandDown = [&app, &audio](bool save) {
        app.StandDown(save);
        audio.CloseDevice();
      };
#endif
      OpenScenes(app);
      exitCode = app.Run();
      LandingController::SetQuitHandler({});
    }
  }
  engine::analytics::Flush();
  engine::SetCurrentPrefs(nullptr);
  engine::log::CloseFile();
  return exitCode;
}
