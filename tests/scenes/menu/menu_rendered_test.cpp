// Scene 0 on a real window with the real renderer (Xvfb or SDL_VIDEODRIVER=offscreen), driven by injected taps:
// every panel in English and the main and settings panels in Russian, Turkish and German are saved as PNGs for
// people to look at, and the pixels that matter are checked: the banner strip above the cards, the buttons'
// colours, and backdrop pins showing through where no card covers them. Skips itself when no display opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <SDL.h>

#include "achievements/achievement_file.h"
#include "board/pin_spawner.h"
#include "engine/platform/ads/ad_layout.h"
#include "engine/platform/ads/ad_service.h"
#include "engine/platform/ads/house_campaign.h"
#include "engine/device/clipboard.h"
#include "engine/platform/device.h"
#include "engine/sdl/window.h"
#include "engine/ui/text_label.h"
#include "engine/render/camera.h"
#include "engine/render/gl/renderer.h"
#include "engine/sdl/application.h"
#include "engine/surfaces/ui_ad_presenter.h"
#include "engine/platform/share/share_service.h"
#include "engine/surfaces/ui_share_presenter.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/gl/ui_overlay.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_theme.h"
#include "engine/ui/scroll_list.h"
#include "localization/languages.h"
#include "localization/text_manager.h"
#include "rules/calendar_date.h"
#include "rules/daily_record.h"
#include "rules/game_statistics.h"
#include "rules/share_text.h"
#include "screens/social_media_share.h"
#include "tests/scenes/menu/menu_scene_fixture.h"

namespace {

using engine::Color;
using engine::Vec2;

float Distance(Color a, Color b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

class MenuRenderedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    menu::test::ResetRun();
    device.Prefs().SetInt("Consent", 1);  // the banner shows, as on every run after the first
    device.Prefs().SetString("LastGame", "{}");
    Tarvo::Utility::AchievementRecords reached;
    reached.emplace("beginner", Tarvo::Utility::AchievementRecord{1, 1});
    reached.emplace("win1", Tarvo::Utility::AchievementRecord{1, 1});
    const auto bytes = Tarvo::Utility::AchievementFile::Encode(reached);
    engine::test::WriteText(device.Folder() / "Achievements.prg",
                            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    std::filesystem::create_directories(kShots);
  }
  void TearDown() override {
    app.reset();
    menu::test::ResetRun();
  }

  // A run of the app in one language, at the canvas's reference resolution.
  bool Launch(Tarvo::Localization::Languages language) {
    app.reset();
    menu::test::ResetRun();
    device.Prefs().SetInt("SELECTED_LANGUAGE", static_cast<int>(language));
    engine::ApplicationOptions options;
    options.window.vsync = false;
    options.window.width = 1080;
    options.window.height = 1920;
    app = std::make_unique<engine::Application>(options);
    if (!app->Init()) return false;
    engine::Runtime& runtime = app->GetRuntime();
    engine::ui::UiOverlay::Install(runtime);
    RegisterMenuScene(runtime);
    runtime.RegisterScene(1, "Board", [](engine::Runtime&) {});
    runtime.LoadScene(0);
    engine::ads::UseUiPresenter(runtime);
    engine::share::UseUiPresenter(runtime);
    stepped = false;
    Frames(20);
    // The advertising service asks once per device; the player accepts with a tap.
    auto& ads = runtime.GetSystem<engine::ads::AdService>();
    if (ads.IsConsentDialogOpen()) {
      const engine::ads::ScreenRect accept = engine::ads::AdLayout::ConsentDialog().accept;
      TapAt({accept.x + accept.width / 2, accept.y + accept.height / 2});
      runtime.GetInput().PointerHover({4.0f, 4.0f});  // the mouse moves off: no widget under it looks hovered
      Frames(10);
    }
    return true;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      if (stepped) app->Present();
      app->Step(1.0 / 60.0);
      stepped = true;
    }
  }
  engine::Runtime& Runtime() {
    return app->GetRuntime();
  }
  engine::SceneObject& Find(std::string_view name) {
    engine::SceneObject* object = Runtime().FindObject(name);
    EXPECT_NE(object, nullptr) << name;
    return *object;
  }
  engine::ui::UiRect RectOf(std::string_view name) {
    return Find(name).GetComponent<engine::ui::RectLayout>()->ScreenRect();
  }
  void TapAt(Vec2 at) {
    Runtime().GetInput().PointerDown(0, at);
    Frames(1);
    Runtime().GetInput().PointerUp(0, at);
    Frames(12);  // what the tap opened is shown and the press look has faded
  }
  void Tap(std::string_view name) {
    TapAt(RectOf(name).Center());
  }
  Color Pixel(Vec2 point) {
    return app->GetRenderer().ReadPixel(point);
  }
  void Shot(const std::string& name) {
    ASSERT_TRUE(app->GetRenderer().SaveScreenshot(std::filesystem::path(kShots) / (name + ".png")));
  }

  // The strip at the top shows the banner; the first card starts below it.
  void ExpectBannerStripFree(std::string_view card) {
    const engine::ads::ScreenRect strip = engine::ads::AdLayout::Banner(engine::ads::Alignment::TopCenter);
    EXPECT_LT(Distance(Pixel({strip.x + 2, strip.y + strip.height / 2}),
                       engine::ads::HouseCampaign::Default().background * 0.7f),
              0.06f);
    EXPECT_LE(RectOf(card).YMax(), strip.y);
  }

  static constexpr const char* kShots = VASKOR_SCREENSHOT_DIR;
  engine::test::DeviceSandbox device;
  engine::test::EnvOverride home{"HOME", device.Folder().Path().c_str()};
  std::unique_ptr<engine::Application> app;
  bool stepped = false;
};

TEST_F(MenuRenderedTest, EveryPanelInEnglish) {
  if (!Launch(Tarvo::Localization::Languages::en)) GTEST_SKIP() << "no display or GL context (is DISPLAY set?)";
  Shot("en_main");
  ExpectBannerStripFree("PinTextHolder");
  const engine::ui::UiRect newGame = RectOf("NewGame");
  EXPECT_LT(Distance(Pixel({newGame.x + 30, newGame.y + newGame.height / 2}), engine::ui::theme::kPrimary), 0.05f);
  const engine::ui::UiRect resume = RectOf("Continue");
  EXPECT_LT(Distance(Pixel({resume.x + 30, resume.y + resume.height / 2}), engine::ui::theme::kAccent), 0.05f);

  // A pin of the backdrop shows through below the card: one is moved there, upright, and drawn in its colour.
  const engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  PinSpawner* spawner = Runtime().FindObjectOfType<PinSpawner>();
  ASSERT_NE(spawner, nullptr);
  engine::SceneObject& pin = *spawner->Pool().at(0);
  // The pins fall at random places and sizes: the others are hidden so none passes in front of this one.
  for (PinSpawner* each : Runtime().FindObjectsOfType<PinSpawner>())
    for (const engine::Ref<engine::SceneObject>& other : each->Pool())
      if (other.Get() != &pin) other->SetActive(false);
  const float below = RectOf("MenuHolder").y / 2.0f;  // halfway between the card and the screen's bottom
  const float depth = MenuSceneSettings{}.cameraDistance;
  const engine::Vec3 head = camera->ScreenToWorldPoint({540.0f, below, depth});
  pin.SetRotation(engine::QuatIdentity());
  // The middle of the pin's ball head (engine::PinShape: height 1, head radius 0.27), its largest part.
  pin.SetPosition(head - engine::Vec3(0.0f, 0.73f * pin.LossyScale().y, 0.0f));
  Frames(1);
  const engine::Vec3 at = camera->WorldToScreenPoint(pin.TransformPoint({0.0f, 0.73f, 0.0f}));
  const Color drawn = Pixel({at.x, at.y});
  EXPECT_GT(Distance(drawn, camera->backgroundColor), 0.15f) << "the sky shows where the pin is";
  EXPECT_GT(drawn.r, drawn.g);  // the first spawner's pins are red
  EXPECT_GT(drawn.r, drawn.b);

  for (const char* panel : {"Settings", "Achievements", "Manual", "About"}) {
    Tap(panel);
    Shot(std::string("en_") + panel);
    ExpectBannerStripFree(std::string(panel) + "Holder");
    Tap(std::string(panel) + "HolderBack");
    EXPECT_TRUE(Find("MenuHolder").ActiveSelf()) << panel;
  }
}

TEST_F(MenuRenderedTest, MainAndSettingsInTheLongestLanguages) {
  using Tarvo::Localization::Languages;
  for (Languages language : {Languages::rus, Languages::tr, Languages::de}) {
    if (!Launch(language)) GTEST_SKIP() << "no display or GL context (is DISPLAY set?)";
    const std::string code = Tarvo::Localization::ToString(language);
    Shot(code + "_main");
    Tap("Settings");
    Shot(code + "_Settings");
    ExpectBannerStripFree("SettingsHolder");
  }
}

// The consent dialog reopened over the menu with the banner above it, on a device in the advertising service's
// longest languages: the badge holds its word on one line. Then the window is made a taller phone's size: the
// banner moves to the new top at once and the name below it stays clear.
TEST_F(MenuRenderedTest, TheConsentDialogAndTheBadgeInLongWordsAndTheBannerAfterAResize) {
  using Tarvo::Localization::Languages;
  const std::pair<Languages, const char*> devices[] = {{Languages::de, "de"}, {Languages::rus, "ru"}, {Languages::nl, "nl"}};
  for (const auto& [language, locale] : devices) {
    engine::Device::SetSystemLanguageProvider([code = std::string(locale)] { return code; });
    if (!Launch(language)) GTEST_SKIP() << "no display or GL context (is DISPLAY set?)";
    Runtime().GetSystem<engine::ads::AdService>().EditConsent();
    Frames(5);
    Shot(std::string("consent_") + locale);
    auto& presenter = static_cast<engine::ads::UiAdPresenter&>(Runtime().GetSystem<engine::ads::AdService>().Presenter());
    engine::SceneObject* badge = presenter.Root()->FindChild("Banner Vaskor_Banner")->FindChild("Card")->FindChild("Badge");
    ASSERT_NE(badge, nullptr);
    auto* label = badge->GetComponentInChildren<engine::ui::TextLabel>();
    EXPECT_TRUE(label->TextFits()) << label->Text();
    EXPECT_EQ(label->LineCount(), 1) << label->Text();
    const engine::ads::ScreenRect accept = engine::ads::AdLayout::ConsentDialog().accept;
    TapAt({accept.x + accept.width / 2, accept.y + accept.height / 2});
    if (language == Languages::nl) continue;

    // The share button's toast: centred, opaque over the menu's labels, in the game's language.
    Tap("Share");
    Shot(std::string("share_toast_") + locale);
    auto& share = static_cast<engine::share::UiSharePresenter&>(
        Runtime().GetSystem<engine::share::ShareService>().Presenter());
    ASSERT_NE(share.Toast(), nullptr);
    const engine::ui::UiRect toast = share.Toast()->GetComponent<engine::ui::RectLayout>()->ScreenRect();
    EXPECT_NEAR(toast.Center().x, static_cast<float>(engine::Screen::Width()) / 2.0f, 1.0f);
    const std::string ready = Tarvo::Localization::TextManager::Instance()->GetText("txtShareReady");
    EXPECT_EQ(share.Toast()->FindChild("Title")->GetComponent<engine::ui::RichTextLabel>()->Text(), "<b>" + ready + "</b>");
    EXPECT_LT(Distance(Pixel({toast.x + toast.width * 0.02f, toast.Center().y}), {0.10f, 0.12f, 0.20f, 1.0f}), 1.5f / 255);
    Frames(160);   // the toast goes
  }
  engine::Device::SetSystemLanguageProvider({});

  SDL_SetWindowSize(app->GetWindow().Handle(), 540, 1170);
  Frames(3);
  ASSERT_EQ(engine::Screen::Height(), 1170);
  Shot("banner_resized_540x1170");
  const engine::ads::ScreenRect strip = engine::ads::AdLayout::Banner(engine::ads::Alignment::TopCenter);
  EXPECT_FLOAT_EQ(strip.y + strip.height, 1170.0f);
  EXPECT_LT(Distance(Pixel({strip.x + 2, strip.y + strip.height / 2}),
                     engine::ads::HouseCampaign::Default().background * 0.7f),
            0.05f);
  EXPECT_LE(RectOf("Title").YMax(), strip.y + 1.0f);
}

// The daily entry before and after today's daily, the statistics card with a distribution of several games
// (in English and in the longest language), the reset's question, and a shared result on the share sheet.
TEST_F(MenuRenderedTest, TheDailyEntryTheStatisticsAndASharedResult) {
  using Tarvo::Localization::Languages;
  LocalCalendar::SetTodayForTesting(CalendarDate{2026, 12, 24});
  if (!Launch(Languages::en)) {
    LocalCalendar::SetTodayForTesting(std::nullopt);
    GTEST_SKIP() << "no display or GL context (is DISPLAY set?)";
  }
  Shot("en_main_daily_waiting");
  for (const FinishedGame& game : {FinishedGame{true, 4, 22}, FinishedGame{true, 6, std::nullopt},
                                   FinishedGame{true, 4, std::nullopt}, FinishedGame{false, 12, std::nullopt},
                                   FinishedGame{true, 5, 23}, FinishedGame{true, 3, std::nullopt},
                                   FinishedGame{true, 4, std::nullopt}, FinishedGame{true, 5, 24}})
    GameStatistics::RecordFinishedGame(game);
  device.Prefs().SetInt("HintsUsed", 2);
  Launch(Languages::en);
  Shot("en_main_daily_played");
  EXPECT_TRUE(Find("Daily").ActiveSelf());
  Tap("Statistics");
  Shot("en_Statistics");
  ExpectBannerStripFree("StatisticsHolder");
  // The last game's bar is lit in the theme's primary colour, another bar in the plain one.
  const engine::ui::UiRect last = RectOf("StatsBar5Fill");
  EXPECT_LT(Distance(Pixel({last.x + 12, last.y + last.height / 2}), engine::ui::theme::kPrimary), 0.06f);
  const engine::ui::UiRect other = RectOf("StatsBar4Fill");
  EXPECT_LT(Distance(Pixel({other.x + 12, other.y + other.height / 2}), StatisticsPanel::kBar), 0.06f);
  EXPECT_GT(other.width, last.width);  // three games in 4 rows, two in 5
  auto& list = *Find("StatisticsHolderScroll").GetComponent<engine::ui::ScrollList>();
  list.SetScrollOffset(list.MaxScrollOffset());
  Frames(3);
  Shot("en_Statistics_end");
  Tap("StatsReset");
  Shot("en_Statistics_reset_question");
  Tap("StatsResetCancel");

  for (Languages language : {Languages::rus, Languages::de}) {
    Launch(language);
    Tap("Statistics");
    Shot(Tarvo::Localization::ToString(language) + "_Statistics");
  }

  // A result as the end overlay shares it, on the desktop's share sheet.
  Launch(Languages::en);
  std::vector<Trial> rows(3);
  rows[0].Clues = {CluesState::correctColorSlot, CluesState::correctColor, CluesState::empty, CluesState::empty,
                   CluesState::empty};
  rows[1].Clues = {CluesState::correctColorSlot, CluesState::correctColorSlot, CluesState::correctColorSlot,
                   CluesState::correctColor, CluesState::empty};
  rows[2].Clues.assign(5, CluesState::correctColorSlot);
  const Tarvo::Localization::TextManager& texts = *Tarvo::Localization::TextManager::Instance();
  const std::string daily = texts.GetText("txtShareDaily"), settings = texts.GetText("txtShareSettings");
  const std::string won = texts.GetText("txtShareWon"), lost = texts.GetText("txtShareLost");
  const std::string hint = texts.GetText("txtShareHint");
  const std::string text = ShareText({.dailyGame = daily, .settingsGame = settings, .won = won, .lost = lost, .hint = hint},
                                     {.daily = 24, .codeLength = 5, .numColors = 8, .numRows = 10, .won = true,
                                      .hintsUsed = 1, .played = rows});
  SocialMediaShare::ShareText(text);
  Frames(20);
  Shot("en_share_result");
  // The desktop's sheet copies the text: it is kept beside the pictures to be read.
  EXPECT_EQ(engine::GetClipboardText(), text);
  engine::test::WriteText(std::filesystem::path(kShots) / "en_share_result.txt", text);
  LocalCalendar::SetTodayForTesting(std::nullopt);
}

}  // namespace
