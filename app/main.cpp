// The game's entry point: the player's data folder and preferences, the window and the loop. Until the
// game's scenes exist, scene 0 is the engine's demo board (engine/render/demo_board.h).
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/preference_store.h"
#include "engine/render/demo_board.h"
#include "engine/sdl/application.h"

int main() {
  engine::log::OpenFile((engine::DataFolder() / "player.log").string());
  engine::PreferenceStore preferences(engine::PreferenceStore::DefaultFile());
  engine::SetCurrentPrefs(&preferences);

  int exitCode = 1;
  {
    // Declared after the store: it saves the preferences when it shuts down, before the store closes.
    engine::Application app;
    if (app.Init()) {
      app.GetRuntime().RegisterScene(0, "Demo", [](engine::Runtime& runtime) { engine::BuildDemoBoard(runtime); });
      app.GetRuntime().LoadScene(0);
      exitCode = app.Run();
    }
  }
  engine::SetCurrentPrefs(nullptr);
  engine::log::CloseFile();
  return exitCode;
}
