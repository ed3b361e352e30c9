// The game's window loop deciding for itself when to draw, on a simulated clock (its waits jump the clock
// instead of sleeping): a board between moves draws no frame over simulated seconds, a pin dragged by the
// mouse draws at least one frame per mouse event, and the frames stop again once the pin is down.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "achievements/achievement_manager.h"
#include "board/board_keys.h"
#include "board/color_storage_on_obj.h"
#include "board/drag_item.h"
#include "board/game_field_controller.h"
#include "board/pin_spawner.h"
#include "engine/platform/ads/ad_service.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/preference_store.h"
#include "engine/render/camera.h"
#include "engine/sdl/application.h"
#include "engine/surfaces/ui_ad_presenter.h"
#include "engine/surfaces/ui_share_presenter.h"
#include "engine/ui/gl/ui_overlay.h"
#include "rules/code_generator.h"
#include "scenes/board_scene.h"
#include "scenes/menu_scene.h"
#include "screens/landing_controller.h"
#include "services/qvd_handling.h"
#include "tests/engine/sdl/window_mouse.h"
#include "tests/support/file_faults.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class AppRestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetDataFolderOverride(_folder);
    engine::SetCurrentPrefs(&_prefs);
    _prefs.SetInt("CodeLength", 5);
    engine::ApplicationOptions options;
    options.window.vsync = false;
    options.loopTime.now = [this] { return _now; };
    options.loopTime.wait = [this](SDL_Event& event, double seconds) {
      if (SDL_PollEvent(&event) != 0) return true;
      _now = std::min(_now + seconds, _until);  // a wait past the end of the run ends with it
      return false;
    };
    options.loopTime.sleep = [this](double seconds) { _now += seconds; };
    _app = std::make_unique<engine::Application>(options);
    if (!_app->Init()) GTEST_SKIP() << "no display or GL context could be opened (is DISPLAY set / Xvfb running?)";
    engine::Runtime& runtime = _app->GetRuntime();
    engine::ui::UiOverlay::Install(runtime);
    engine::ads::UseUiPresenter(runtime);  // as the app draws them
    engine::share::UseUiPresenter(runtime);
    RegisterMenuScene(runtime);
    RegisterBoardScene(runtime);
    runtime.LoadScene(kMenuSceneIndex);
  }
  void TearDown() override {
    _app.reset();
    engine::SetCurrentPrefs(nullptr);
    std::filesystem::remove_all(_folder);
  }

  // Runs the loop for `seconds` of simulated time; a frame drawn takes one display frame. The frames drawn.
  int RunFor(double seconds) {
    const int before = _app->FramesStepped();
    _until = _now + seconds;
    while (_now < _until) Tick();
    return _app->FramesStepped() - before;
  }
  // One pass of the loop; true when it drew.
  bool Tick() {
    const int before = _app->FramesStepped();
    _app->Tick();
    if (_app->FramesStepped() == before) return false;
    _now += kFrame;
    return true;
  }
  void PushMouse(Uint32 type, engine::Vec2 screen) {
    SDL_Event event = engine::test::WindowMouse(*_app, type, screen);
    SDL_PushEvent(&event);
  }
  void PushKey(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event event{};
      event.type = type;
      event.key.windowID = _app->GetWindow().Id();
      event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.key.keysym.sym = key;
      SDL_PushEvent(&event);
    }
  }
  // The board in mid-game: three guesses made, the guess row empty (the finish key dark).
  void OpenBoardInMidGame() {
    engine::Runtime& runtime = _app->GetRuntime();
    RunFor(1.0);
    // The player answers the advertising service's consent dialog of a first start; its banner shows.
    if (engine::ads::Sdk().IsConsentDialogOpen()) engine::ads::Sdk().AnswerConsent(true);
    if (QVDHandling* ads = QVDHandling::Instance()) ads->GameStart();
    runtime.LoadScene(kBoardSceneIndex);
    RunFor(3.0);
    ASSERT_EQ(runtime.ActiveScene(), kBoardSceneIndex);
    CodeGenerator* code = CodeGenerator::Instance();
    ASSERT_TRUE(code && runtime.FindObjectOfType<BoardKeys>());
    code->code = {3, 0, 5, 1, 2};
    code->FillColorMap();
    // As a player at the keyboard: 1-8 place colours, Enter submits.
    for (int guess = 0; guess < 3; ++guess) {
      for (int slot = 0; slot < 5; ++slot) {
        PushKey(SDLK_1 + (guess + slot) % 6);
        RunFor(0.2);
      }
      ASSERT_TRUE(GameFieldController::Instance()->canFinishTurn) << "guess " << guess;
      PushKey(SDLK_RETURN);
      RunFor(4.0);  // the clue pegs' reveal and everything it sets off
    }
  }

  // The switches are set from here, between frames: the event of the tap that would have set them wakes the loop.
  void WakeAsATapDoes() {
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
  }
  bool AnyPinHeld() const {
    for (DragItem* drag : _app->GetRuntime().FindObjectsOfType<DragItem>())
      if (drag->IsHeld()) return true;
    return false;
  }

  std::filesystem::path _folder = std::filesystem::temp_directory_path() / ("vaskor_rest_" + std::to_string(::getpid()));
  engine::PreferenceStore _prefs;  // in memory
  std::unique_ptr<engine::Application> _app;
  double _now = 100.0;
  double _until = 100.0;
};

TEST_F(AppRestTest, ABoardBetweenMovesDrawsNothingAndADragDrawsEveryMove) {
  ASSERT_NO_FATAL_FAILURE(OpenBoardInMidGame());
  EXPECT_EQ(RunFor(10.0), 0) << "a still board is drawn again";
  EXPECT_FALSE(GameFieldController::Instance()->canFinishTurn);

  // A palette pin, dragged by the mouse through the window's events.
  engine::SceneObject& area = *GameFieldController::Instance()->ControlArea;
  DragItem* pin = nullptr;
  for (int i = 0; i < area.ChildCount(); ++i) {  // the palette's pins come after the guess slots
    auto* store = area.GetChild(i)->GetComponent<ColorStorageOnObj>();
    auto* drag = area.GetChild(i)->GetComponent<DragItem>();
    if (store && drag && !drag->isClue && store->ColorIndex == 4) pin = drag;
  }
  ASSERT_NE(pin, nullptr);
  const engine::Vec3 at = engine::Camera::Main()->WorldToScreenPoint(pin->Owner().Position());
  const engine::Vec2 start{at.x, at.y};
  PushMouse(SDL_MOUSEBUTTONDOWN, start);
  int drawn = Tick() ? 1 : 0;
  constexpr int kMoves = 20;
  for (int i = 1; i <= kMoves; ++i) {
    PushMouse(SDL_MOUSEMOTION, start + engine::Vec2(3.0f * static_cast<float>(i), 8.0f * static_cast<float>(i)));
    if (Tick()) ++drawn;
    if (i == 5) {
      EXPECT_TRUE(AnyPinHeld());
    }
  }
  EXPECT_GE(drawn, kMoves + 1);
  PushMouse(SDL_MOUSEBUTTONUP, start + engine::Vec2(3.0f * kMoves, 8.0f * kMoves));
  RunFor(3.0);  // the pin goes back (or into a slot) and the board settles
  EXPECT_FALSE(AnyPinHeld());
  EXPECT_EQ(RunFor(10.0), 0) << "the board does not come to rest after the drag";
}

}  // namespace

namespace {

// The menu's backdrop falls for ever; with "Reduce motion" its pins stand still and the menu rests, and the
// switch in the settings panel turns it on and off at once.
TEST_F(AppRestTest, TheMenuRestsOnlyWithReduceMotion) {
  RunFor(1.0);
  if (engine::ads::Sdk().IsConsentDialogOpen()) engine::ads::Sdk().AnswerConsent(true);
  RunFor(1.0);
  EXPECT_GE(RunFor(2.0), 100) << "the falling pins are drawn";
  auto* controller = _app->GetRuntime().FindObjectOfType<LandingController>();
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(controller->reduceMotionToggle.IsLive());
  EXPECT_FALSE(controller->reduceMotionToggle->IsOn());
  controller->ShowSettings();
  controller->reduceMotionToggle->SetIsOn(true);  // as a tap on the switch does
  WakeAsATapDoes();
  EXPECT_EQ(_prefs.GetInt("ReduceMotion"), 1);
  RunFor(1.0);  // the panel's change drawn
  const auto* spawner = _app->GetRuntime().FindObjectOfType<PinSpawner>();
  ASSERT_TRUE(spawner && !spawner->Pool().empty());
  const engine::Vec3 before = spawner->Pool().front()->Position();
  EXPECT_EQ(RunFor(10.0), 0) << "a still menu is drawn again";
  EXPECT_EQ(spawner->Pool().front()->Position(), before);
  controller->BackToMenu();
  controller->ShowSettings();
  controller->reduceMotionToggle->SetIsOn(false);
  WakeAsATapDoes();
  EXPECT_GE(RunFor(2.0), 100);
  EXPECT_NE(spawner->Pool().front()->Position(), before);
}

// The save notice is a still card like the panels: once shown, a menu with "Reduce motion" rests as before.
TEST_F(AppRestTest, TheMenuWithTheSaveNoticeRestsToo) {
  _prefs.SetInt("ReduceMotion", 1);
  RunFor(1.0);
  if (engine::ads::Sdk().IsConsentDialogOpen()) engine::ads::Sdk().AnswerConsent(true);
  RunFor(3.0);
  // An achievement reached while its file cannot be replaced (a read-only folder): progress is not saved.
  if (vaskor_faults_add("create", "Achievements.prg", EACCES, -1) != 0) GTEST_SKIP() << "no file faults here";
  auto* achievements = Tarvo::Utility::AchievementManager::Instance();
  ASSERT_NE(achievements, nullptr);
  achievements->SetAchievement("beginner");
  WakeAsATapDoes();
  EXPECT_GE(RunFor(1.0), 1) << "the notice is drawn";
  const engine::SceneObject* card = _app->GetRuntime().FindObject("SaveNoticeCard");
  ASSERT_TRUE(card && card->ActiveInHierarchy());
  EXPECT_EQ(RunFor(10.0), 0) << "a menu with the notice is drawn again";
  vaskor_faults_clear();
}

}  // namespace
