// Scene 0 on a real window with the real renderer (Xvfb or SDL_VIDEODRIVER=offscreen), driven by injected taps:
// every panel in English and the main and settings panels in Russian, Turkish and German are saved as PNGs for
// people to look at, and the pixels that matter are checked: the banner strip above the cards, the buttons'
// colours, and backdrop pins showing through where no card covers them. Skips itself when no display opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <sstream>

#include <SDL.h>

#include "achievements/achievement_file.h"
#include "board/pin_spawner.h"
#include "engine/platform/ads/ad_layout.h"
#include "engine/platform/ads/ad_service.h"
#include "engine/platform/ads/house_campaign.h"
#include "engine/core/log.h"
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
#include "engine/ui/toggle.h"
#include "screens/landing_controller.h"
#include "localization/languages.h"
#include "localization/text_manager.h"
#include "rules/calendar_date.h"
#include "rules/daily_record.h"
#include "rules/game_statistics.h"
#include "rules/share_text.h"
#include "screens/social_media_share.h"
#include "tests/scenes/menu/menu_scene_fixture.h"
#include "tests/support/file_faults.h"
#include "tests/utility/rendered_contrast.h"

namespace {

using engine::Color;
using engine::Vec2;

float Distance(Color a, Color b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// WCAG 2.x: text, large text (24 dp, or 18.7 dp bold), a control's track, edge or focus ring.
constexpr double kText = 4.5, kLarge = 3.0, kControl = 3.0;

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
    vaskor_faults_clear();
    app.reset();
    menu::test::ResetRun();
  }

  // A run of the app in one language, at the canvas's reference resolution.
  bool Launch(Tarvo::Localization::Languages language, bool answerConsent = true, int width = 1080, int height = 1920) {
    app.reset();
    menu::test::ResetRun();
    device.Prefs().SetInt("SELECTED_LANGUAGE", static_cast<int>(language));
    engine::ApplicationOptions options;
    options.window.vsync = false;
    options.window.width = width;
    options.window.height = height;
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
    if (answerConsent && ads.IsConsentDialogOpen()) {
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
  void Key(engine::Key key) {
    Runtime().GetInput().KeyDown(key);
    Frames(1);
    Runtime().GetInput().KeyUp(key);
    Frames(3);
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

  // The same on a smaller 9:16 window: the banner and the dialogs take the canvas's scale, so nothing moves apart.
  ASSERT_TRUE(Launch(Tarvo::Localization::Languages::en, true, 540, 960));
  Shot("en_main_540x960");
  ExpectBannerStripFree("PinTextHolder");
  for (const char* panel : {"Settings", "Achievements", "Manual", "About", "Statistics"}) {
    Tap(panel);
    Shot(std::string("en_") + panel + "_540x960");
    ExpectBannerStripFree(std::string(panel) + "Holder");
    Tap(std::string(panel) + "HolderBack");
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
  const engine::log::Capture log;
  SocialMediaShare::ShareText(text);
  Frames(20);
  Shot("en_share_result");
  // The desktop's sheet copies the text; the log says what it was given (the X clipboard is shared with every
  // other test running on the display, so it is not read here). The text is kept beside the pictures.
  EXPECT_TRUE(log.Contains("[Share] Shared \"" + text + "\""));
  engine::test::WriteText(std::filesystem::path(kShots) / "en_share_result.txt", text);
  LocalCalendar::SetTodayForTesting(std::nullopt);
}

// Contrast on the rendered pixels at 1080 × 1920 (360 dp wide): every text of every panel, the consent dialog and
// the banner against its ground (4.5:1; 3:1 for large text: 24 dp, or 18.7 dp bold), and every kind of control's
// track, edge and the focus ring against what lies around it (3:1). The figures are printed as a table.
TEST_F(MenuRenderedTest, EveryTextAndControlStandsOutFromItsGround) {
  using Tarvo::Localization::Languages;
  device.Prefs().DeleteKey("Consent");
  LocalCalendar::SetTodayForTesting(CalendarDate{2026, 12, 24});
  for (const FinishedGame& game : {FinishedGame{true, 4, 22}, FinishedGame{true, 6, std::nullopt},
                                   FinishedGame{true, 4, std::nullopt}, FinishedGame{false, 12, std::nullopt}})
    GameStatistics::RecordFinishedGame(game);
  if (!Launch(Languages::en, /*answerConsent=*/false)) {
    LocalCalendar::SetTodayForTesting(std::nullopt);
    GTEST_SKIP() << "no display or GL context (is DISPLAY set?)";
  }
  std::ostringstream table;
  table << std::left << std::setw(46) << "what" << std::setw(10) << "ink" << std::setw(10) << "ground"
        << "ratio (least)\n";
  engine::Image shot;
  const auto take = [&] {
    Frames(2);
    shot = app->GetRenderer().ReadPixels();
    ASSERT_FALSE(shot.IsEmpty());
  };
  const auto record = [&](const std::string& what, engine::Color ink, engine::Color ground, double ratio,
                          double least) {
    table << std::setw(46) << what << std::setw(10) << rendered_contrast::Hex(ink) << std::setw(10)
          << rendered_contrast::Hex(ground) << std::fixed << std::setprecision(2) << ratio << " (" << least << ")\n";
    EXPECT_GE(ratio, least) << what;
  };
  const auto textIn = [&](const std::string& what, engine::ui::UiRect rect, double least) {
    const rendered_contrast::Measure m = rendered_contrast::TextOnGround(shot, rect);
    EXPECT_GT(m.inkPixels, 20) << what << ": no text drawn there";
    record(what, m.ink, m.ground, m.ratio, least);
  };
  const auto text = [&](const std::string& name, double least = kText) {
    engine::SceneObject* object = Runtime().FindObject(name);
    ASSERT_NE(object, nullptr) << name;
    auto* label = object->GetComponent<engine::ui::TextLabel>();
    ASSERT_NE(label, nullptr) << name;
    textIn(name, label->Placement().rect, least);
  };
  // A control's part (the pixel at part) against its ground (the pixel at ground).
  const auto control = [&](const std::string& what, Vec2 part, Vec2 ground) {
    const Color a = shot.PixelAt(static_cast<int>(part.x), static_cast<int>(part.y));
    const Color b = shot.PixelAt(static_cast<int>(ground.x), static_cast<int>(ground.y));
    record(what, a, b, colour_science::ContrastRatio(a, b), kControl);
  };
  const float px = RectOf("PinTextHolder").width / (1080.0f - 2 * 48.0f);  // screen pixels per reference pixel

  // The consent dialog, over the menu.
  take();
  for (const char* name : {"AcceptLabel", "RefuseLabel"}) text(name);
  engine::SceneObject& dialog = Find("ConsentDialog");
  for (engine::ui::TextLabel* label : dialog.GetComponentsInChildren<engine::ui::TextLabel>())
    if (label->Owner().Name() == "Title" || label->Owner().Name() == "Body")
      textIn("consent " + label->Owner().Name(), label->Placement().rect, kText);
  const engine::ads::ConsentDialogRects rects = engine::ads::AdLayout::ConsentDialog();
  control("consent Refuse edge", {rects.refuse.x + 1.5f * px, rects.refuse.y + rects.refuse.height / 2},
          {rects.refuse.x - 6.0f * px, rects.refuse.y + rects.refuse.height / 2});
  const engine::ads::ScreenRect accept = rects.accept;
  TapAt({accept.x + accept.width / 2, accept.y + accept.height / 2});
  Runtime().GetInput().PointerHover({4.0f, 4.0f});
  Frames(10);

  // The main panel, and the banner above it.
  take();
  for (const char* name : {"NewGameLabel", "StatisticsLabel", "ContinueLabel", "SettingsLabel", "AchievementsLabel",
                           "ManualLabel", "AboutLabel", "ShareLabel", "QuitLabel", "SoundLabel", "MusicLabel"})
    if (kMenuCanQuit || std::string_view(name) != "QuitLabel") text(name);  // the browser's menu has no Quit
  const engine::ui::UiRect daily = Find("DailyLabel").GetComponent<engine::ui::TextLabel>()->Placement().rect;
  textIn("DailyLabel (both lines)", daily, kText);
  textIn("DailyLabel (its first line)", {daily.x, daily.y + daily.height * 0.55f, daily.width, daily.height * 0.45f},
         kText);
  for (engine::ui::TextLabel* label : Find("AdSurfaces").GetComponentsInChildren<engine::ui::TextLabel>())
    textIn("banner " + label->Owner().Name(), label->Placement().rect, kText);
  const engine::ui::UiRect settings = RectOf("Settings");
  control("secondary button edge", {settings.x + 2.0f * px, settings.Center().y},
          {settings.x - 6.0f * px, settings.Center().y});
  const engine::ui::UiRect resume = RectOf("Continue");
  control("accent button edge", {resume.x + 2.0f * px, resume.Center().y}, {resume.x - 6.0f * px, resume.Center().y});
  const engine::ui::UiRect newGame = RectOf("NewGame");
  control("primary button face", {newGame.x + 30.0f * px, newGame.Center().y},
          {newGame.x - 6.0f * px, newGame.Center().y});
  // The switches: the on track beside its knob, the ground of the card left of the switch.
  const engine::ui::UiRect sound = RectOf("SoundToggle");
  const float switchLeft = sound.XMax() - (16.0f + 108.0f * 1.7f) * px;
  control("switch track (on)", {switchLeft + 20.0f * px, sound.Center().y}, {switchLeft - 8.0f * px, sound.Center().y});
  control("switch card edge", {sound.x + 2.0f * px, sound.Center().y}, {sound.x - 6.0f * px, sound.Center().y});
  // The focus ring round the first button, on the white card.
  Key(engine::Key::Tab);
  take();
  const float ringX = newGame.x - (engine::ui::theme::kFocusGap + engine::ui::theme::kFocusWidth / 2) * px;
  control("focus ring on the card", {ringX, newGame.Center().y}, {newGame.x - 28.0f * px, newGame.Center().y});
  Key(engine::Key::Escape);

  // The name and the tagline with the lightest backdrop pin right behind them.
  for (PinSpawner* spawner : Runtime().FindObjectsOfType<PinSpawner>())
    for (const engine::Ref<engine::SceneObject>& pin : spawner->Pool()) pin->SetActive(false);
  const std::array<Color, 8> colours = MenuSceneSettings{}.pinColors;
  std::size_t white = 0;
  for (std::size_t i = 0; i < colours.size(); ++i)
    if (colour_science::RelativeLuminance(colours[i]) > colour_science::RelativeLuminance(colours[white])) white = i;
  PinSpawner* whiteSpawner = Runtime().FindObjectsOfType<PinSpawner>().at(white);
  engine::SceneObject& pin = *whiteSpawner->Pool().at(0);
  pin.SetActive(true);
  const engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  const float depth = MenuSceneSettings{}.cameraDistance;
  for (const char* name : {"Tagline", "Title"}) {
    const engine::ui::UiRect rect = RectOf(name);
    const engine::Vec3 centre = camera->ScreenToWorldPoint({rect.Center().x, rect.Center().y, depth});
    const engine::Vec3 top = camera->ScreenToWorldPoint({rect.Center().x, rect.YMax(), depth});
    pin.SetRotation(engine::QuatIdentity());
    pin.SetLocalScale(engine::Vec3(1.3f * glm::length(top - centre) / 0.27f));
    pin.SetPosition(centre - engine::Vec3(0.0f, 0.73f * pin.LossyScale().y, 0.0f));
    Find(name).SetActive(false);
    take();
    const Color behind = shot.PixelAt(static_cast<int>(rect.Center().x), static_cast<int>(rect.Center().y));
    const Color sky = shot.PixelAt(static_cast<int>(rect.x + 4), static_cast<int>(rect.Center().y));
    EXPECT_GT(colour_science::ContrastRatio(behind, sky), 1.2) << "the pin lies behind the " << name;
    Find(name).SetActive(true);
    take();
    const rendered_contrast::Measure m = rendered_contrast::TextOnGround(shot, rect);
    record(std::string(name) + " over the lightest pin", m.ink, behind, colour_science::ContrastRatio(m.ink, behind),
           std::string_view(name) == "Title" ? kLarge : kText);
  }
  pin.SetActive(false);

  // The sub-panels.
  Tap("Settings");
  take();
  for (const char* name : {"SettingsHolderBackLabel", "SettingsHolderTitle", "CodeLengthCaption", "CodeLengthValue",
                           "NumTrialsCaption", "NumTrialsValue", "NumColorsValue", "PinSymbolsLabel", "LanguageHeading",
                           "Language EnglishLabel", "Language NederlandsLabel", "PrivacyLabel", "SocialPageLabel",
                           "VideoChannelLabel"})
    text(name);
  const engine::ui::UiRect trials = RectOf("NumTrials");  // 12 of 4 … 15: the track right of the handle is empty
  const float handle = std::min(trials.height, trials.width / 2);
  control("slider track (empty)", {trials.XMax() - handle / 2, trials.Center().y},
          {trials.XMax() - handle / 2, trials.Center().y + trials.height * 0.4f});
  const engine::ui::UiRect symbols = RectOf("PinSymbolsToggle");  // off
  const float offLeft = symbols.XMax() - (16.0f + 108.0f * 1.7f) * px;
  control("switch track (off)", {symbols.XMax() - 16.0f * px - 24.0f * px, symbols.Center().y},
          {offLeft - 8.0f * px, symbols.Center().y});
  control("switch knob on the off track", {offLeft + 54.0f * px, symbols.Center().y},
          {symbols.XMax() - 40.0f * px, symbols.Center().y});
  Tap("SettingsHolderBack");

  Tap("Achievements");
  take();
  text("AchievementsHolderTitle");
  bool reached = false, locked = false;
  for (engine::ui::RichTextLabel* label :
       Find("AchievementsHolderContent").GetComponentsInChildren<engine::ui::RichTextLabel>()) {
    const bool isLocked = label->color == LandingController::kNotReachedText;
    if ((isLocked && locked) || (!isLocked && reached)) continue;
    (isLocked ? locked : reached) = true;
    textIn(std::string("achievement ") + (isLocked ? "not reached" : "reached"), label->Placement().rect, kText);
  }
  EXPECT_TRUE(reached && locked);
  Tap("AchievementsHolderBack");

  Tap("Manual");
  take();
  text("ManualHolderTitle");
  const engine::ui::UiRect view = RectOf("ManualHolderScroll");
  const engine::ui::UiRect manual = Find("ManualText").GetComponent<engine::ui::TextLabel>()->Placement().rect;
  const float bottom = std::max(view.y, manual.y);
  textIn("ManualText (in view)", {manual.x, bottom, manual.width, std::min(view.YMax(), manual.YMax()) - bottom},
         kText);
  for (engine::ui::TextLabel* label : Find("ManualHolderContent").GetComponentsInChildren<engine::ui::TextLabel>())
    if (label->Owner().Name() == "Caption") {
      textIn("manual legend", label->Placement().rect, kText);
      break;
    }
  Tap("ManualHolderBack");

  Tap("About");
  take();
  text("AboutName", kLarge);
  text("AboutText");
  auto& about = *Find("AboutText").GetComponent<engine::ui::TextLabel>();
  ASSERT_FALSE(about.CurrentLayout().links.empty());
  const engine::ui::UiRect link = about.CurrentLayout().links.front().rect;
  const Vec2 origin = about.Placement().rect.Min();
  textIn("About link", {origin.x + link.x, origin.y + link.y, link.width, link.height}, kText);
  Tap("AboutHolderBack");

  Tap("Statistics");
  take();
  for (const char* name : {"StatsPlayedCaption", "StatsStreakCaption", "StatsStreakValue", "StatsChartTitle",
                           "StatsChartNote"})
    text(name);
  text("StatsPlayedValue", kLarge);
  auto& list = *Find("StatisticsHolderScroll").GetComponent<engine::ui::ScrollList>();
  list.SetScrollOffset(list.MaxScrollOffset());
  take();
  for (const char* name : {"StatsBar4Rows", "StatsBar4Count", "StatsBar6Count", "StatsResetLabel"}) text(name);
  for (const char* bar : {"StatsBar4Fill", "StatsBar6Fill"}) {
    const engine::ui::UiRect fill = RectOf(bar);
    control(std::string(bar) + " on the card", {fill.x + 4.0f * px, fill.Center().y},
            {fill.x - 8.0f * px, fill.Center().y});
  }
  Tap("StatisticsHolderBack");

  std::cout << table.str();
  engine::test::WriteText(std::filesystem::path(kShots) / "en_contrast.txt", table.str());
  LocalCalendar::SetTodayForTesting(std::nullopt);
}

// The save notice of a run on a preferences file it can read but not write, in English and in German, before and
// after a try that failed: a white card over the name, its texts and buttons standing out, the panel's buttons
// below it as they are.
TEST_F(MenuRenderedTest, TheSaveNoticeOfAReadOnlyStoreBeforeAndAfterATryThatFailed) {
  using Tarvo::Localization::Languages;
  ASSERT_TRUE(device.Prefs().Save());
  if (vaskor_faults_add("openw", "preferences.sqlite3", EACCES, -1) != 0) GTEST_SKIP() << "no file faults here";
  device.Reopen();
  ASSERT_EQ(device.Prefs().GetAccess(), engine::PreferenceStore::Access::ReadOnly);
  for (Languages language : {Languages::en, Languages::de}) {
    if (!Launch(language)) GTEST_SKIP() << "no display or GL context (is DISPLAY set?)";
    const std::string code = Tarvo::Localization::ToString(language);
    ASSERT_TRUE(Find("SaveNoticeCard").ActiveInHierarchy());
    for (bool failed : {false, true}) {
      if (failed) Tap("SaveNoticeTryAgain");
      EXPECT_EQ(Find("SaveNoticeFailed").ActiveInHierarchy(), failed);
      Shot(code + (failed ? "_save_notice_failed" : "_save_notice"));
      ExpectBannerStripFree("SaveNoticeCard");
      const engine::ui::UiRect card = RectOf("SaveNoticeCard");
      EXPECT_LT(Distance(Pixel({card.Center().x, card.YMax() - 12.0f}), engine::ui::theme::kCard), 0.03f);
      const engine::ui::UiRect newGame = RectOf("NewGame");
      EXPECT_LT(Distance(Pixel({newGame.x + 30, newGame.Center().y}), engine::ui::theme::kPrimary), 0.05f)
          << "the panel's first button is not covered";
      const engine::Image shot = app->GetRenderer().ReadPixels();
      std::vector<const char*> labels = {"SaveNoticeText", "SaveNoticeNotNowLabel", "SaveNoticeTryAgainLabel"};
      if (failed) labels.push_back("SaveNoticeFailed");
      for (const char* name : labels) {
        auto* label = Find(name).GetComponent<engine::ui::TextLabel>();
        EXPECT_TRUE(label->TextFits()) << name << " in " << code;
        const rendered_contrast::Measure m = rendered_contrast::TextOnGround(shot, label->Placement().rect);
        EXPECT_GT(m.inkPixels, 20) << name << ": no text drawn there";
        EXPECT_GE(m.ratio, kText) << name << " in " << code;
      }
    }
  }
}

}  // namespace
