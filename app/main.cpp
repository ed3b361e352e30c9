// The game's entry point: the player's data folder and preferences, the window and the loop, and the two
// scenes (0 the menu, opened first; 1 the board). A build without the game's scene libraries opens the
// engine's demo board instead (engine/render/demo_board.h).
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/preference_store.h"
#include "engine/sdl/application.h"

#if VASKOR_GAME_SCENES
#include "engine/ui/gl/ui_overlay.h"
#include "scenes/board_scene.h"
#include "scenes/menu_scene.h"
#if VASKOR_AD_SURFACES
#include "engine/platform/ads/ui/ui_ad_presenter.h"
#include "engine/platform/share/ui/ui_share_presenter.h"
#endif
#else
#include "engine/render/demo_board.h"
#endif

namespace {

void OpenScenes(engine::Runtime& runtime) {
#if VASKOR_GAME_SCENES
  engine::ui::UiOverlay::Install(runtime);
  RegisterMenuScene(runtime);
  RegisterBoardScene(runtime);
#if VASKOR_AD_SURFACES
  engine::ads::UseUiPresenter(runtime);
  engine::share::UseUiPresenter(runtime);
#endif
#else
  runtime.RegisterScene(0, "Demo", [](engine::Runtime& scene) { engine::BuildDemoBoard(scene); });
#endif
  runtime.LoadScene(0);
}

}  // namespace

int main() {
  engine::log::OpenFile((engine::DataFolder() / "player.log").string());
  engine::PreferenceStore preferences(engine::PreferenceStore::DefaultFile());
  engine::SetCurrentPrefs(&preferences);

  int exitCode = 1;
  {
    // Made after the store: it saves the preferences when it shuts down, before the store closes.
    engine::Application app;
    if (app.Init()) {
      OpenScenes(app.GetRuntime());
      exitCode = app.Run();
    }
  }
  engine::SetCurrentPrefs(nullptr);
  engine::log::CloseFile();
  return exitCode;
}
