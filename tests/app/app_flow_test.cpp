// The whole game as the app wires it (scene 0 the menu, scene 1 the board), headless, played by taps and drags at
// the screen points of the widgets and of the board's pins: a won game shows its achievement in the menu after the
// way back, and a game left mid-way survives a restart of the app and is continued where it stopped.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "achievements/achievement_manager.h"
#include "board/color_storage_on_obj.h"
#include "board/drag_item.h"
#include "board/game_field_controller.h"
#include "board/world_click_btn.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/platform/ads/ad_service.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/rich_text_label.h"
#include "localization/text_manager.h"
#include "rules/code_generator.h"
#include "game/game_cycle.h"
#include "rules/save_game.h"
#include "scenes/board_scene.h"
#include "scenes/menu_scene.h"
#include "screens/landing_controller.h"
#include "tests/engine/services_sdk/sdk_test_support.h"

namespace {

using engine::test::kStep;

void ResetRun() {
  Tarvo::Utility::AchievementManager::ResetForTesting();
  Tarvo::Localization::TextManager::ResetForTesting();
  Tarvo::Localization::TextManager::LanguageChange.Clear();
}

// A player's device: the data folder lives across runs of the app; each run is a fresh Runtime with both scenes.
class AppFlowTest : public ::testing::Test {
 protected:
  AppFlowTest() {
    engine::Screen::SetSize(1080, 1920);
    engine::Screen::SetDpi(480.0f);
    device.Prefs().SetInt("SELECTED_LANGUAGE", 0);
  }
  ~AppFlowTest() override {
    _runtime.reset();
    ResetRun();
    engine::Screen::SetSize(540, 960);
    engine::Screen::SetDpi(160.0f);
  }

  // Starts the app: scene 0 opens first. A restart first loses what was not saved.
  void Launch(bool restart = false) {
    _runtime.reset();
    ResetRun();
    if (restart) device.Reopen();
    _runtime = std::make_unique<engine::Runtime>();
    RegisterMenuScene(*_runtime);
    RegisterBoardScene(*_runtime);
    _runtime->LoadScene(kMenuSceneIndex);
    Step(3);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) _runtime->Step(kStep);
  }
  template <class Condition>
  void RunUntil(Condition condition, int maxFrames, const char* what) {
    for (int i = 0; i < maxFrames && !condition(); ++i) Step();
    ASSERT_TRUE(condition()) << what;
  }
  int Scene() const { return _runtime->ActiveScene(); }
  bool Exists(std::string_view name) const { return _runtime->FindObject(name) != nullptr; }
  bool IsShown(std::string_view name) const {
    const engine::SceneObject* object = _runtime->FindObject(name);
    return object && object->ActiveInHierarchy();
  }

  // [SECTION] hands
  void Tap(engine::Vec2 at) {
    _runtime->GetInput().PointerDown(0, at);
    Step();
    _runtime->GetInput().PointerUp(0, at);
    Step(2);
  }
  void TapWidget(std::string_view name) {
    engine::SceneObject* object = _runtime->FindObject(name);
    ASSERT_NE(object, nullptr) << name;
    Tap(object->GetComponent<engine::ui::RectLayout>()->ScreenRect().Center());
  }
  engine::Vec2 ScreenOf(const engine::SceneObject& object) {
    const engine::Vec3 at = engine::Camera::Main()->WorldToScreenPoint(object.Position());
    return {at.x, at.y};
  }
  engine::SceneObject& PalettePin(int colour) {
    engine::SceneObject& area = *GameFieldController::Instance()->ControlArea;
    for (int i = 0; i < area.ChildCount(); ++i) {
      engine::SceneObject* child = area.GetChild(i);
      auto* drag = child->GetComponent<DragItem>();
      auto* store = child->GetComponent<ColorStorageOnObj>();
      if (drag && !drag->isClue && store && store->ColorIndex == colour) return *child;
    }
    ADD_FAILURE() << "no palette pin of colour " << colour;
    return area;
  }
  void Drag(engine::Vec2 from, engine::Vec2 to) {
    engine::Input& input = _runtime->GetInput();
    input.PointerDown(0, from);
    Step();
    input.PointerMove(0, 0.5f * (from + to));
    Step();
    input.PointerMove(0, to);
    Step();
    input.PointerUp(0, to);
    Step(2);
  }
  // One guess, pin by pin from the palette into the guess slots, then the finish-turn key.
  void Play(const std::vector<int>& colours) {
    GameFieldController& field = *GameFieldController::Instance();
    for (std::size_t slot = 0; slot < colours.size(); ++slot)
      Drag(ScreenOf(PalettePin(colours[slot])), ScreenOf(*field.GuessSlot(static_cast<int>(slot))));
    Tap(ScreenOf(_runtime->FindObjectOfType<WorldClickBtn>()->Owner()));
  }
  // The advertising service's consent dialog of the first run: the player accepts. Answered through the service,
  // not by a tap: headless, the service's surfaces are not UI widgets, and the menu's UI would take the tap too.
  void AcceptConsent() {
    auto& ads = _runtime->GetSystem<engine::ads::AdService>();
    RunUntil([&] { return ads.IsConsentDialogOpen(); }, 10, "the first run asks for consent");
    ads.AnswerConsent(true);
    Step(2);
    ASSERT_FALSE(ads.IsConsentDialogOpen());
  }
  // The end of a game: the after-game advert comes and is closed, then the end buttons show.
  void CloseAfterGameAdvert() {
    auto& ads = _runtime->GetSystem<engine::ads::AdService>();
    RunUntil([&] { return !ads.ShowingInterstitial().empty(); }, 200, "the after-game advert shows");
    ads.CloseInterstitial();
    RunUntil([this] { return IsShown("Main Menu"); }, 200, "the end buttons show");
  }
  void WaitForReveal() {
    RunUntil([] { return GameFieldController::Instance() && GameFieldController::Instance()->IsFinishedStartUp(); },
             300, "the code cover closed and the code row was coloured");
  }
  // A guess that is not the code: every slot one colour further on.
  static std::vector<int> Wrong(const std::vector<int>& code, int colours) {
    std::vector<int> guess;
    for (int colour : code) guess.push_back((colour + 1) % colours);
    return guess;
  }

  // [SECTION] what the menu shows
  bool ShownReached(const std::string& id) {
    const auto& defined = Tarvo::Utility::AchievementManager::achievements;
    engine::SceneObject& content = _runtime->FindObjectOfType<LandingController>(true)->achievementsContent->Owner();
    for (std::size_t i = 0; i < defined.size(); ++i) {
      if (defined[i].id != id) continue;
      const auto* label =
          content.GetChild(static_cast<int>(i))->GetComponentInChildren<engine::ui::RichTextLabel>(true);
      return label->color != LandingController::kNotReachedText;
    }
    ADD_FAILURE() << "no achievement " << id;
    return false;
  }

  engine::test::DeviceSandbox device;

  std::unique_ptr<engine::Runtime> _runtime;
};

TEST_F(AppFlowTest, AWonGameShowsItsAchievementInTheMenuAfterTheWayBack) {
  engine::random::Seed(41);
  Launch();
  ASSERT_EQ(Scene(), kMenuSceneIndex);
  AcceptConsent();
  EXPECT_FALSE(ShownReached("win1"));
  EXPECT_FALSE(ShownReached("beginner"));

  TapWidget("NewGame");
  ASSERT_EQ(Scene(), kBoardSceneIndex);
  WaitForReveal();
  const std::vector<int> code = CodeGenerator::Instance()->code;
  Play(Wrong(code, 8));
  Play(code);
  EXPECT_TRUE(GameCycle::Instance()->IsGameOver());
  CloseAfterGameAdvert();
  TapWidget("Main Menu");
  Step(3);

  ASSERT_EQ(Scene(), kMenuSceneIndex);
  EXPECT_TRUE(ShownReached("win1"));
  EXPECT_TRUE(ShownReached("beginner"));
  EXPECT_FALSE(ShownReached("win5"));
  EXPECT_EQ(device.Prefs().TryGetInt("TotalWins"), 1);
  EXPECT_FALSE(device.Prefs().HasKey("LastGame"));
  // A finished game leaves nothing to continue.
  EXPECT_FALSE(Exists("Continue"));
}

TEST_F(AppFlowTest, AGameLeftMidwaySurvivesARestartAndIsContinued) {
  engine::random::Seed(43);
  Launch();
  AcceptConsent();
  TapWidget("NewGame");
  WaitForReveal();
  const std::vector<int> code = CodeGenerator::Instance()->code;
  for (int i = 0; i < 3; ++i) Play(Wrong(code, 8));
  ASSERT_EQ(GameCycle::Instance()->Turn, 3);

  // The player closes the app in the middle of the game and starts it again.
  Launch(/*restart=*/true);
  ASSERT_TRUE(Exists("Continue"));
  TapWidget("Continue");
  ASSERT_EQ(Scene(), kBoardSceneIndex);
  Step();
  EXPECT_EQ(CodeGenerator::Instance()->code, code);  // the saved code, not the one drawn at the load
  EXPECT_EQ(GameCycle::Instance()->Turn, 3);
  WaitForReveal();
  Play(code);
  EXPECT_TRUE(GameCycle::Instance()->IsGameOver());
  EXPECT_EQ(GameCycle::Instance()->Turn, 4);
  EXPECT_FALSE(device.Prefs().HasKey("LastGame"));
}

}  // namespace
