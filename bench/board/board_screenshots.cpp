// Screenshots of the board scene, drawn by the real renderer in a window (Xvfb or SDL_VIDEODRIVER=offscreen)
// and played through injected touches: the board at start, mid-game with three rows, a win with the cover
// open and the message, a loss, and code lengths 1 and 3; the play aids: the codes left after several rows
// (one of them could not have been the code), a hint filled in, and the look back at a won game in English,
// German and Russian.
// Usage: board_screenshots [output folder]   (default: board-screenshots)
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "aids/look_back_screen.h"
#include "aids/play_aids.h"
#include "board/color_storage_on_obj.h"
#include "board/drag_item.h"
#include "board/game_field_controller.h"
#include "board/world_click_btn.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/preference_store.h"
#include "engine/render/camera.h"
#include "engine/sdl/application.h"
#include "engine/ui/gl/ui_overlay.h"
#include "rules/code_generator.h"
#include "game/game_cycle.h"
#include "engine/ui/rect_layout.h"
#include "scenes/board_scene.h"
#include "screens/ui_controller.h"

namespace {

// Plays a fixed list of board games through simulated touches and keys, and saves one image per
// game. Each Shot is a script: main writes its settings to the in-memory preferences, loads the
// board scene and replaces the generated code with the scripted one. A single Player then turns
// the moves into pointer events, stepping the application between them so that the game sees them
// as it would real input. Settings must be written before the scene loads, and the code replaced
// only after a frame has built the scene.
struct Shot {
  std::string file;
  int codeLength = 5;
  int numColors = 8;
  int numTrials = 12;
  // One colour index per slot: its length equals codeLength and its values lie below numColors.
  // The guesses follow the same rule.
  std::vector<std::int32_t> code;
  std::vector<std::vector<int>> guesses;  // submitted in order
  std::vector<int> placed;                // left in the guess slots, not submitted
  double waitAfter = 0.5;                 // seconds of play after the last move
  // -1 means no pin, because 0 is itself a colour.
  int held = -1;                          // a palette pin held over the board when the shot is taken
  bool hint = false;                      // the hint is asked for (key H) and filled in
  // Set only on shots whose last guess equals the code, so the game is over when the button is
  // looked for.
  bool lookBack = false;                  // the end overlay's look back is opened
  // The shots use 0 for English, 1 for German and 2 for Russian.
  int language = 0;                       // "SELECTED_LANGUAGE"
  bool symbols = false;                   // "PinSymbols"
};

class Player {
 public:
  explicit Player(engine::Application& app) : _app(app) {}

  // Presents the previous step before taking the next one, so the newest step is still unpresented
  // on return. The screenshot is therefore taken between a step and its Present. The first call
  // has nothing to present.
  void Frame() {
    if (_stepped) _app.Present();
    _app.Step(1.0 / 60.0);
    _stepped = true;
  }
  // Converts seconds to steps of 1/60 s and drops any remainder: 0.6 gives 36 frames.
  void Frames(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) Frame();
  }
  engine::Vec2 ScreenOf(const engine::SceneObject& object) {
    const engine::Vec3 screen = engine::Camera::Main()->WorldToScreenPoint(object.Position());
    return {screen.x, screen.y};
  }
  // Press, travel and release are spread over nine frames: one for the press, six for the moves in
  // equal sixths of the way, two after the release. A 60 pixel drag thus moves 10 pixels per
  // frame.
  void Drag(engine::Vec2 from, engine::Vec2 to) {
    engine::Input& input = _app.GetRuntime().GetInput();
    input.PointerDown(0, from);
    Frame();
    for (int i = 1; i <= 6; ++i) {
      input.PointerMove(0, from + (to - from) * (static_cast<float>(i) / 6.0f));
      Frame();
    }
    input.PointerUp(0, to);
    Frame();
    Frame();
  }
  // Moves like Drag but never releases: the pointer is still down on return, so the pin is in the
  // air when the shot is taken.
  void Hold(engine::Vec2 from, engine::Vec2 to) {
    engine::Input& input = _app.GetRuntime().GetInput();
    input.PointerDown(0, from);
    Frame();
    for (int i = 1; i <= 6; ++i) {
      input.PointerMove(0, from + (to - from) * (static_cast<float>(i) / 6.0f));
      Frame();
    }
  }
  void Tap(engine::Vec2 at) {
    engine::Input& input = _app.GetRuntime().GetInput();
    input.PointerDown(0, at);
    Frame();
    input.PointerUp(0, at);
    Frame();
    Frame();
  }
  // Finds the child of the control area that can be dragged, is not a clue and has this colour.
  // Such a child must also carry a ColorStorageOnObj, which is read unchecked. With no match the
  // area itself is returned, so callers always get an object with a position.
  engine::SceneObject& PalettePin(int colour) {
    engine::SceneObject& area = *GameFieldController::Instance()->ControlArea;
    for (int i = 0; i < area.ChildCount(); ++i) {
      engine::SceneObject* child = area.GetChild(i);
      auto* drag = child->GetComponent<DragItem>();
      if (drag && !drag->isClue && child->GetComponent<ColorStorageOnObj>()->ColorIndex == colour) return *child;
    }
    return area;
  }
  void Place(const std::vector<int>& colours) {
    // The position in the list is the slot number. Both end points are looked up again for each
    // pin, after the previous drag has played out, so a repeated colour such as 5, 5 searches the
    // palette twice. An empty list does nothing.
    for (std::size_t slot = 0; slot < colours.size(); ++slot)
      Drag(ScreenOf(PalettePin(colours[slot])),
           ScreenOf(*GameFieldController::Instance()->GuessSlot(static_cast<int>(slot))));
  }
  // Down and up each get their own frame, so the press is not cancelled before a step has seen it.
  void Key(engine::Key key) {
    _app.GetRuntime().GetInput().KeyDown(key);
    Frame();
    _app.GetRuntime().GetInput().KeyUp(key);
    Frame();
  }
  void Submit() {
    Frame();
    Tap(ScreenOf(_app.GetRuntime().FindObjectOfType<WorldClickBtn>()->Owner()));
  }

 private:
  engine::Application& _app;
  bool _stepped = false;
};

}  // namespace

// Returns 1 if the window cannot be opened or any image fails to save, otherwise 0.
int main(int argc, char** argv) {
  const std::filesystem::path out = argc > 1 ? argv[1] : "board-screenshots";
  std::filesystem::create_directories(out);
  engine::SetDataFolderOverride(out / "data");
  engine::PreferenceStore prefs;  // in memory: the shots never touch the player's files
  engine::SetCurrentPrefs(&prefs);

  // Entries are filled by position, so a new field in Shot belongs at the end, or every entry
  // needs changing. The loss shots use up all 6 trials without matching the code.
  const std::vector<Shot> shots = {
      {"board-start.png", 5, 8, 12, {3, 0, 5, 5, 1}, {}, {}, 1.6},
      {"board-mid-game.png",
       5,
       8,
       12,
       {3, 0, 5, 5, 1},
       {{0, 1, 2, 3, 4}, {5, 5, 6, 6, 7}, {3, 1, 5, 2, 2}},
       {3, 0},
       0.6},
      {"board-win.png",
       5,
       8,
       12,
       {3, 0, 5, 5, 1},
       {{0, 1, 2, 3, 4}, {5, 5, 6, 6, 7}, {3, 1, 5, 2, 2}, {3, 0, 5, 5, 1}},
       {},
       2.6},
      {"board-loss.png",
       4,
       6,
       6,
       {2, 4, 4, 1},
       {{0, 1, 2, 3}, {4, 4, 5, 5}, {1, 4, 4, 2}, {2, 2, 1, 1}, {3, 4, 4, 1}, {5, 4, 4, 1}},
       {},
       2.6},
      {"board-code-1.png", 1, 8, 15, {6}, {{2}, {4}, {1}}, {}, 0.6},
      {"board-drag.png", 5, 8, 12, {3, 0, 5, 5, 1}, {{0, 1, 2, 3, 4}}, {6, 3}, 0.3, 4},
      {"board-code-3.png", 3, 5, 15, {2, 0, 4}, {{0, 1, 2}, {2, 2, 4}, {4, 0, 3}}, {1}, 0.6},
      {"board-codes-left.png",
       5,
       8,
       12,
       {3, 0, 5, 5, 1},
       {{0, 1, 2, 3, 4}, {5, 5, 6, 6, 7}, {7, 7, 2, 2, 2}, {3, 1, 5, 2, 2}},
       {},
       0.6},
      {"board-hint.png", 5, 8, 12, {3, 0, 5, 5, 1}, {{0, 1, 2, 3, 4}, {5, 5, 6, 6, 7}}, {7, 7}, 0.6, -1, true},
      {"board-look-back-en.png",
       5,
       8,
       12,
       {3, 0, 5, 5, 1},
       {{0, 1, 2, 3, 4}, {5, 5, 6, 6, 7}, {7, 7, 2, 2, 2}, {3, 1, 5, 2, 2}, {3, 0, 5, 5, 1}},
       {},
       2.6,
       -1,
       false,
       true,
       0},
      {"board-look-back-de.png",
       5,
       8,
       12,
       {3, 0, 5, 5, 1},
       {{0, 1, 2, 3, 4}, {5, 5, 6, 6, 7}, {7, 7, 2, 2, 2}, {3, 1, 5, 2, 2}, {3, 0, 5, 5, 1}},
       {},
       2.6,
       -1,
       false,
       true,
       1},
      {"board-look-back-ru.png",
       5,
       8,
       12,
       {3, 0, 5, 5, 1},
       {{0, 1, 2, 3, 4}, {5, 5, 6, 6, 7}, {7, 7, 2, 2, 2}, {3, 1, 5, 2, 2}, {3, 0, 5, 5, 1}},
       {},
       2.6,
       -1,
       false,
       true,
       2},
      {"board-look-back-symbols.png",
       4,
       6,
       8,
       {2, 4, 4, 1},
       {{0, 1, 2, 3}, {4, 4, 5, 5}, {1, 4, 4, 2}, {2, 4, 4, 1}},
       {},
       2.6,
       -1,
       false,
       true,
       0,
       true},
      {"board-end-overlay-ru.png",
       4,
       6,
       6,
       {2, 4, 4, 1},
       {{0, 1, 2, 3}, {4, 4, 5, 5}, {1, 4, 4, 2}, {2, 2, 1, 1}, {3, 4, 4, 1}, {5, 4, 4, 1}},
       {},
       2.6,
       -1,
       false,
       false,
       2},
  };

  engine::ApplicationOptions options;
  options.window.vsync = false;
  options.drawEveryFrame = true;  // every frame drawn and measured, the screen still or not
  engine::Application app(options);
  if (!app.Init()) {
    std::fprintf(stderr, "board_screenshots: no display or GL context\n");
    return 1;
  }
  engine::ui::UiOverlay::Install(app.GetRuntime());
  engine::Runtime& runtime = app.GetRuntime();
  runtime.RegisterScene(0, "Menu", [](engine::Runtime&) {});
  RegisterBoardScene(runtime);
  Player player(app);
  int failures = 0;
  for (const Shot& shot : shots) {
    // All shots share one preference store, so every setting is written each time; otherwise a
    // language or symbol choice would carry over to the next shot.
    prefs.SetInt("CodeLength", shot.codeLength);
    prefs.SetInt("NumColors", shot.numColors);
    prefs.SetInt("NumTrials", shot.numTrials);
    prefs.SetInt("SELECTED_LANGUAGE", shot.language);
    prefs.SetInt("PinSymbols", shot.symbols ? 1 : 0);
    // Reseeding per shot keeps its random draws independent of the shots before it.
    engine::random::Seed(7);
    runtime.LoadScene(kBoardSceneIndex);
    player.Frame();
    CodeGenerator* generator = CodeGenerator::Instance();
    generator->code = shot.code;
    // The map is filled again because the code was just replaced.
    generator->FillColorMap();
    player.Frames(1.5);  // the cover closes and the code is coloured beneath it
    for (const auto& guess : shot.guesses) {
      player.Place(guess);
      player.Submit();
    }
    player.Place(shot.placed);
    if (shot.hint) {
      player.Key(engine::Key::H);
      auto* aids = runtime.FindObjectOfType<aids::PlayAids>();
      // Waits at most 600 frames, ten seconds of game time, so an endless search cannot hang the
      // run.
      for (int frame = 0; frame < 600 && aids && aids->HintSearching(); ++frame) player.Frame();
    }
    player.Frames(shot.waitAfter);
    if (shot.lookBack) {
      auto* screen = runtime.FindObjectOfType<aids::LookBackScreen>(true);
      engine::SceneObject* button = nullptr;
      engine::SceneObject& area = *runtime.FindObjectOfType<UIController>()->ButtonArea;
      for (int i = 0; i < area.ChildCount(); ++i)
        if (area.GetChild(i)->Name() == "Look Back Button") button = area.GetChild(i);
      if (button) {
        // The button is a UI element with a screen rectangle, so the tap goes to its centre
        // without the camera projection used for board objects.
        const engine::ui::UiRect rect = button->GetComponent<engine::ui::RectLayout>()->ScreenRect();
        player.Tap({rect.x + 0.5f * rect.width, rect.y + 0.5f * rect.height});
      }
      // The solver gets the same 600 frame limit as the hint, then 0.3 s more pass before the
      // shot.
      for (int frame = 0; frame < 600 && screen && !screen->SolverDone(); ++frame) player.Frame();
      player.Frames(0.3);
    }
    if (shot.held >= 0) {
      const engine::Vec2 from = player.ScreenOf(player.PalettePin(shot.held));
      const engine::Vec2 over = player.ScreenOf(*GameFieldController::Instance()->GuessSlot(2));
      // Stops at 80% of the way to the third slot, so the pin hangs short of it.
      player.Hold(from, from + (over - from) * 0.8f);
    }
    // A failed save is only counted, so the remaining shots are still taken.
    if (!app.GetRenderer().SaveScreenshot(out / shot.file)) ++failures;
    std::printf("%s\n", (out / shot.file).c_str());
  }
  // The current preferences point at a local object, so the pointer is cleared before that object
  // goes away.
  engine::SetCurrentPrefs(nullptr);
  return failures == 0 ? 0 : 1;
}
