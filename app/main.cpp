// The game's entry point: the player's data folder and its lock, log and preferences, the sound with its music loop,
// the window and the loop, and the two scenes (0 the menu, opened first; 1 the board). Set up in this order and torn
// down in reverse: lock, log, preference store, audio, window and runtime; on the way out the analytics events go to
// their file. A second copy started on a data folder the first one holds says so and stops with kExitAlreadyOpen.
#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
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
#include "engine/sdl/message_window.h"
#include "engine/surfaces/ui_ad_presenter.h"
#include "engine/surfaces/ui_share_presenter.h"
#include "engine/ui/gl/ui_overlay.h"
#include "localization/fixed_text_keys.h"
#include "localization/text_manager.h"
#include "scenes/board_scene.h"
#include "scenes/menu_scene.h"
#include "screens/landing_controller.h"

namespace {

constexpr float kMusicGain = 0.55f;  // the loop sits under the game's clicks and thunks
constexpr int kExitAlreadyOpen = 3;  // another copy of the game holds the data folder

// Another copy runs on this data folder and owns it: this one tells the player and stops, having written nothing
// there (no log file, no store opened, no temporary file removed): each copy would write its own counters over the
// other's. The store is not read, so the text is in the system's language. The log file is not open: its lines go
// to stderr alone.
int StopAsSecondCopy(const engine::DataFolderLock& lock) {
  using Tarvo::Localization::TextManager;
  engine::log::Info("Data folder: " + lock.File().parent_path().string() +
                    " is in use by another copy of the game; this one stops");
  std::string text = TextManager::SystemLanguageText(Tarvo::Localization::kTxtAlreadyOpen);
  if (text == TextManager::kUndefined) text = "Vaskor is already open";  // no language file to read it from
  std::string problem;
  if (!engine::sdl::ShowMessageWindow("Vaskor", text, &problem)) {
    engine::log::Warning("No window could say so (" + problem + ")");
    std::cerr << text << std::endl;
  }
  return kExitAlreadyOpen;
}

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

#ifdef __EMSCRIPTEN__
// A page has one thread for the start and for the sound: the browser's audio is opened and the sounds and the
// music loop made (tens of milliseconds, four times that on a slow phone) once the first frame is shown. Nothing
// is heard before the first tap there anyway.
class SoundAfterFirstFrame : public engine::RuntimeSystem {
 public:
  void OnAfterFrame(engine::Runtime& runtime) override {
    if (_started || runtime.GetClock().FrameCount() < 2) return;
    _started = true;
    if (engine::AudioService* audio = engine::AudioService::Current()) audio->OpenDevice();
    if (engine::HasCurrentPrefs()) StartMusic(engine::Prefs());
  }
  bool WantsFrame(const engine::Runtime&) const override { return !_started; }

 private:
  bool _started = false;
};
#endif

void OpenScenes(engine::Application& app) {
  engine::Runtime& runtime = app.GetRuntime();
  engine::ui::UiOverlay::Install(runtime);
  runtime.GetSystem<engine::AudioFrameClock>();  // moves the music on when there is no sound device
#ifdef __EMSCRIPTEN__
  runtime.GetSystem<SoundAfterFirstFrame>();
#endif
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
  // Taken before anything is written to the folder. A copy started with something to hand to the running one
  // would hand it over here, before it stops.
  const engine::DataFolderLock lock(folder);
  if (lock.GetResult() == engine::DataFolderLock::Result::HeldByAnother) return StopAsSecondCopy(lock);
  const std::string logFile = (folder / "player.log").string();
  if (!engine::log::OpenFile(logFile))
    engine::log::Error("Log: could not open " + logFile + " (" + std::strerror(errno) +
                       "); this run logs to stderr only");
  // A lock that could not be tried keeps nobody out: the game runs on, as it did before there was one.
  if (lock.GetResult() == engine::DataFolderLock::Result::Failed)
    engine::log::Warning("Data folder: could not lock " + lock.File().string() + " (" + lock.Problem() +
                         "); a second copy of the game started on it would not be stopped");
  // Temporary files of saves a killed run never finished; a minute old at least, so never another copy's.
  engine::RemoveStaleTempFiles(folder);
  engine::PreferenceStore preferences(engine::PreferenceStore::DefaultFile());
  engine::SetCurrentPrefs(&preferences);

  int exitCode = 1;
  {
#ifdef __EMSCRIPTEN__
    engine::AudioService audio(engine::AudioOutput::DeviceLater);  // opened after the first frame (below)
#else
    engine::AudioService audio;  // the run's mixer: it outlives every scene, so it is made before the runtime
#endif
#ifndef __EMSCRIPTEN__
    StartMusic(preferences);
#endif
    // Made after the store: it saves the preferences when it shuts down, before the store closes.
    engine::ApplicationOptions options;
    options.window.msaaOnSoftware = false;  // a CPU-drawn GL keeps 60 frames a second only without it
    options.rememberWindowSize = true;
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
