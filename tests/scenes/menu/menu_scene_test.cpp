// Scene 0 as the app builds it, headless: the first run, the layout in every language (no label leaves its box,
// the banner strip stays free, touch targets stay large), the panels by tap and by keyboard, the language buttons,
// the music switch and the backdrop.
#include "scenes/menu_scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <set>

#include "board/pin_spawner.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/sound_synth.h"
#include "engine/platform/ads/ad_layout.h"
#include "engine/platform/device.h"
#include "engine/platform/share/share_service.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/vertical_layout.h"
#include "localization/languages.h"
#include "localization/text_getter.h"
#include "rules/calendar_date.h"
#include "scenes/board_scene.h"
#include "scenes/menu_scene_parts.h"
#include "screens/statistics_panel.h"
#include "screens/ui_controller.h"
#include "tests/scenes/menu/menu_scene_fixture.h"

namespace {

using engine::Vec2;
using menu::test::MenuSceneFixture;
using Tarvo::Localization::Languages;
using Tarvo::Localization::TextManager;

using menu::test::kPanels;

class MenuSceneTest : public MenuSceneFixture {};

TEST_F(MenuSceneTest, FirstRunWritesTheDefaultsAndOffersNoContinue) {
  Open();
  LandingController& menu = Controller();
  for (auto [key, value] :
       {std::pair{"UseSound", 1}, {"UseMusic", 1}, {"CodeLength", 5}, {"NumTrials", 12}, {"NumColors", 8}})
    EXPECT_EQ(device.Prefs().TryGetInt(key), value) << key;
  EXPECT_EQ(Runtime().FindObject("Continue"), nullptr);
  EXPECT_FLOAT_EQ(menu.continuePin->LocalScale().x, 0.7f);
  EXPECT_FLOAT_EQ(menu.continuePin->LocalScale().y, 0.7f);
  EXPECT_EQ(menu.codeLength->Value(), 5.0f);
  EXPECT_EQ(menu.numTrials->Value(), 12.0f);
  EXPECT_EQ(menu.numColors->Value(), 8.0f);
  EXPECT_EQ(Runtime().FindObjectsOfType<PinSpawner>().size(), 8u);
  // Only the main panel and the name above it are shown.
  for (const char* panel : kPanels) EXPECT_EQ(Find(panel).ActiveSelf(), std::string_view(panel) == "MenuHolder");
  EXPECT_TRUE(Find("PinTextHolder").ActiveSelf());
}

TEST_F(MenuSceneTest, ASavedGameKeepsTheContinueButtonAndItsPinAndTapsStartTheBoard) {
  device.Prefs().SetString("LastGame", "{}");
  Open();
  ASSERT_NE(Runtime().FindObject("Continue"), nullptr);
  EXPECT_FLOAT_EQ(Controller().continuePin->LocalScale().x, 1.0f);
  Tap("Continue");
  Step();
  EXPECT_EQ(boardLoads, 1);
  EXPECT_EQ(device.Prefs().TryGetInt("ContinueLast"), 1);
}

// Every label of every panel fits its rectangle at the reference resolution, in each of the nine languages.
class MenuSceneLanguageTest : public MenuSceneFixture, public ::testing::WithParamInterface<int> {};

TEST_P(MenuSceneLanguageTest, EveryLabelFitsItsBoxAndTheBannerStripStaysFree) {
  const auto language = static_cast<Languages>(GetParam());
  device.Prefs().SetInt("SELECTED_LANGUAGE", GetParam());
  device.Prefs().SetString("LastGame", "{}");  // the continue button is shown too
  engine::Screen::SetDpi(420.0f);              // a dense phone: 50 dp of banner is 131 px
  // Today's daily lost: the daily entry's longest second line.
  LocalCalendar::SetTodayForTesting(CalendarDate{2026, 12, 24});
  device.Prefs().SetString("DailyRecord", "{\"days\":[{\"day\":24,\"won\":false,\"rows\":10}]}");
  // The save notice over the main panel's name, with the line of a try that failed (where faults can be injected).
  const bool notice = MakeStoreReadOnly();
  Open();
  if (notice) Tap("SaveNoticeTryAgain");
  const engine::ads::ScreenRect banner = engine::ads::AdLayout::Banner(engine::ads::Alignment::TopCenter);
  std::set<std::string> checked;
  for (const char* panel : kPanels) {
    LandingController& menu = Controller();
    menu.BackToMenu();
    if (std::string_view(panel) == "SettingsHolder") menu.ShowSettings();
    if (std::string_view(panel) == "AchievementsHolder") menu.ShowAchievements();
    if (std::string_view(panel) == "ManualHolder") menu.ShowManual();
    if (std::string_view(panel) == "AboutHolder") menu.ShowAbout();
    if (std::string_view(panel) == "StatisticsHolder") {
      menu.ShowStatistics();
      menu.statistics->AskReset();  // the question over the card: its labels are checked with the card's
    }
    Step(2);
    for (engine::ui::TextLabel* label : ShownLabels()) {
      const std::string where = std::string(panel) + "/" + label->Owner().Name() + " \"" + label->Text() + "\"";
      checked.insert(label->Owner().Name());
      EXPECT_NE(label->Text(), "Undefined") << where;
      EXPECT_FALSE(label->Text().empty()) << where;
      EXPECT_TRUE(label->TextFits()) << where << " in " << Tarvo::Localization::ToString(language) << " at "
                                     << label->DrawnFontSize();
      const engine::ui::UiRect rect = label->Placement().rect;
      EXPECT_LE(rect.YMax(), banner.y + 0.5f) << where << " reaches into the banner strip";
    }
  }
  EXPECT_GT(checked.size(), 40u);
  EXPECT_TRUE(checked.contains("StatsResetText"));
  if (notice) {
    EXPECT_TRUE(checked.contains("SaveNoticeText"));
    EXPECT_TRUE(checked.contains("SaveNoticeFailed"));
  }
  LocalCalendar::SetTodayForTesting(std::nullopt);
}

// The board's labels in the same language: the overlay's message (after a win and after a loss) and its buttons.
TEST_P(MenuSceneLanguageTest, EveryLabelOfTheBoardFitsItsBoxToo) {
  device.Prefs().SetInt("SELECTED_LANGUAGE", GetParam());
  engine::Screen::SetSize(1080, 1920);
  engine::Runtime runtime;
  RegisterMenuScene(runtime);
  OpenBoardSceneForTest(runtime);
  UIController* overlay = runtime.FindObjectOfType<UIController>(true);
  ASSERT_NE(overlay, nullptr);
  overlay->ShowMessageArea(true);
  overlay->ShowEndButtons(true);
  for (int result = 0; result < 2; ++result) {
    if (result == 0) overlay->SetWinText(15);
    if (result == 1) overlay->SetLooseText();
    for (int i = 0; i < 2; ++i) runtime.Step(engine::test::kStep);
    const auto labels = runtime.FindObjectsOfType<engine::ui::TextLabel>();
    EXPECT_GE(labels.size(), 3u);
    for (engine::ui::TextLabel* label : labels) {
      EXPECT_NE(label->Text(), "Undefined") << label->Owner().Name();
      EXPECT_TRUE(label->TextFits()) << label->Owner().Name() << " \"" << label->Text() << "\"";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, MenuSceneLanguageTest, ::testing::Range(0, Tarvo::Localization::kLanguageCount),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return Tarvo::Localization::ToString(static_cast<Languages>(p.param));
                         });

// Every control's hit box in dp at the canvas's scale (1080 reference pixels = 360 dp), on a 9:16 phone, a smaller
// one and a tall one: the buttons, switches and sliders of every panel, the reset's question, the save notice, the
// About text's mail link and the consent dialog's buttons stand 44 dp or more both ways. The table is printed for
// the first screen.
TEST_F(MenuSceneTest, EveryControlIsALargeTouchTarget) {
  struct Size {
    int width, height;
  };
  const bool notice = MakeStoreReadOnly();  // the save notice's buttons are measured with the main panel's
  for (const Size screen : {Size{1080, 1920}, Size{540, 960}, Size{1080, 2400}}) {
    const bool print = screen.width == 1080 && screen.height == 1920;
    engine::Screen::SetDpi(420.0f);  // the display's density plays no part
    device.Prefs().SetString("LastGame", "{}");
    Open(screen.width, screen.height);
    const float dp = engine::Screen::PixelsPerDp();
    EXPECT_FLOAT_EQ(dp, static_cast<float>(screen.width) / 360.0f);
    std::ostringstream table;
    int checked = 0;
    const auto check = [&](const std::string& what, float width, float height) {
      table << std::left << std::setw(44) << what << std::fixed << std::setprecision(1) << width / dp << " x "
            << height / dp << " dp\n";
      EXPECT_GE(std::min(width, height) / dp, 44.0f) << what << " at " << screen.width << "x" << screen.height;
      ++checked;
    };
    for (const char* panel : kPanels) {
      Show(panel);
      if (std::string_view(panel) == "StatisticsHolder") Controller().statistics->AskReset();
      Step(2);
      for (engine::ui::Selectable* control : Runtime().FindObjectsOfType<engine::ui::Selectable>()) {
        const engine::ui::UiRect rect = control->Owner().GetComponent<engine::ui::RectLayout>()->ScreenRect();
        check(std::string(panel) + "/" + control->Owner().Name(), rect.width, rect.height);
      }
      if (std::string_view(panel) == "AboutHolder") {
        // The link's hit box: the farthest points round its middle that still find it.
        auto& label = *Find("AboutText").GetComponent<engine::ui::TextLabel>();
        ASSERT_EQ(label.LinkCount(), 1);
        const engine::ui::UiRect box = label.CurrentLayout().links.front().rect;
        const engine::Vec2 middle = label.Placement().rect.Min() + box.Center();
        const auto reach = [&](engine::Vec2 direction) {
          float distance = 0.0f;
          while (distance < 100.0f * dp && label.FindIntersectingLink(middle + direction * (distance + 1.0f)) == 0)
            distance += 1.0f;
          return distance;
        };
        check("AboutHolder/AboutText mail link", reach({-1, 0}) + reach({1, 0}), reach({0, -1}) + reach({0, 1}));
      }
    }
    const engine::ads::ConsentDialogRects dialog = engine::ads::AdLayout::ConsentDialog();
    check("consent dialog/Accept", dialog.accept.width, dialog.accept.height);
    check("consent dialog/Refuse", dialog.refuse.width, dialog.refuse.height);
    EXPECT_GE(checked, (menuSettings.quitButton ? 12 : 11) + 3 + 3 + 9 + 3 + 1 + 2 + (notice ? 2 : 0));
    if (print) std::cout << "touch targets at " << screen.width << "x" << screen.height << ":\n" << table.str();
  }
}

TEST_F(MenuSceneTest, TheKeyboardReachesEveryControlAndEscapeOnlyLeavesSubPanels) {
  device.Prefs().SetString("LastGame", "{}");
  Open();
  std::vector<std::string> order;
  for (int i = 0; i < 12; ++i) {
    Key(engine::Key::Tab);
    order.push_back(Ui().Focused() ? Ui().Focused()->Owner().Name() : "none");
  }
  std::vector<std::string> expected = {"NewGame", "Daily", "Statistics", "Continue", "Settings", "Achievements",
                                       "Manual", "About", "Share", "Quit", "SoundToggle", "MusicToggle", "NewGame"};
  if (!menuSettings.quitButton) expected.erase(expected.begin() + 9);  // the browser build's menu
  expected.resize(12);
  EXPECT_EQ(order, expected);

  // Settings by keyboard: the focus moves into the panel, the arrows set a slider.
  for (int i = 0; i < (menuSettings.quitButton ? 5 : 4); ++i) Key(engine::Key::Tab);  // wraps round to Settings
  ASSERT_EQ(Ui().Focused()->Owner().Name(), "Settings");
  Key(engine::Key::Return);
  EXPECT_TRUE(Find("SettingsHolder").ActiveSelf());
  ASSERT_NE(Ui().Focused(), nullptr);
  EXPECT_EQ(Ui().Focused()->Owner().Name(), "SettingsHolderBack");
  Key(engine::Key::Tab);
  ASSERT_EQ(Ui().Focused()->Owner().Name(), "CodeLength");
  Key(engine::Key::Left);
  Key(engine::Key::Left);
  EXPECT_EQ(device.Prefs().TryGetInt("CodeLength"), 3);
  EXPECT_EQ(Find("CodeLengthValue").GetComponent<engine::ui::RichTextLabel>()->Text(), "3");
  EXPECT_EQ(Runtime().FindObject("Continue"), nullptr);  // a changed setting withdrew the offer

  Key(engine::Key::Escape);
  EXPECT_TRUE(Find("MenuHolder").ActiveSelf());
  EXPECT_FALSE(Find("SettingsHolder").ActiveSelf());
  Key(engine::Key::Escape);
  EXPECT_TRUE(Find("MenuHolder").ActiveSelf());
  EXPECT_EQ(boardLoads, 0);
}

// The browser build's menu (a page cannot end itself): no Quit; Share takes the whole of its row, edge to edge with
// the buttons above, and the keyboard goes from it to the switches.
TEST_F(MenuSceneTest, WithoutQuitShareFillsItsRow) {
  menuSettings.quitButton = false;
  device.Prefs().SetString("LastGame", "{}");
  Open();
  EXPECT_EQ(Runtime().FindObject("Quit"), nullptr);
  const auto rect = [&](std::string_view name) {
    return Find(name).GetComponent<engine::ui::RectLayout>()->ScreenRect();
  };
  const engine::ui::UiRect share = rect("Share"), left = rect("Manual"), right = rect("About");
  EXPECT_NEAR(share.x, left.x, 0.5f);
  EXPECT_NEAR(share.x + share.width, right.x + right.width, 0.5f);
  EXPECT_NEAR(share.height, left.height, 0.5f);
  EXPECT_LT(share.y + share.height, left.y);  // its own row, below Manual and About
  for (int i = 0; i < 20 && !(Ui().Focused() && Ui().Focused()->Owner().Name() == "Share"); ++i) Key(engine::Key::Tab);
  Key(engine::Key::Tab);
  ASSERT_NE(Ui().Focused(), nullptr);
  EXPECT_EQ(Ui().Focused()->Owner().Name(), "SoundToggle");
}

TEST_F(MenuSceneTest, WithoutASavedGameTheButtonsCloseUpInTheFirstFrameDrawn) {
  Open(1080, 1920, 1);
  const float spacing = Find("MenuHolder").GetComponent<engine::ui::VerticalLayout>()->spacing;
  const auto* daily = Find("DailyRow").GetComponent<engine::ui::RectLayout>();
  const auto* settings = Find("SettingsRow").GetComponent<engine::ui::RectLayout>();
  EXPECT_FLOAT_EQ(daily->offsetMin.y - settings->offsetMax.y, spacing);   // no empty slot where Continue was
  EXPECT_EQ(Runtime().FindObject("Continue"), nullptr);
}

TEST_F(MenuSceneTest, AClickedButtonShowsNoTintOnceItsPanelIsLeft) {
  Open();
  auto& settings = *Find("Settings").GetComponentInChildren<engine::ui::Button>();
  const engine::Vec2 onIt = CentreOf(Find("Settings"));
  Runtime().GetInput().PointerHover(onIt);
  Step();
  EXPECT_EQ(settings.State(), engine::ui::SelectionState::Highlighted);  // a mouse over it lights it

  Tap(onIt);
  ASSERT_TRUE(Find("SettingsHolder").ActiveSelf());
  Key(engine::Key::Escape);
  Step(30);
  ASSERT_TRUE(Find("MenuHolder").ActiveSelf());
  EXPECT_EQ(settings.State(), engine::ui::SelectionState::Normal);
  const engine::Color tint = settings.CurrentTint();
  EXPECT_EQ(tint, settings.colors.normalColor);

  // The mouse moved on it again lights it again; the keyboard's focus shows its own look.
  Runtime().GetInput().PointerHover(onIt + engine::Vec2{2.0f, 0.0f});
  Step();
  EXPECT_EQ(settings.State(), engine::ui::SelectionState::Highlighted);
  Runtime().GetInput().PointerHover({1.0f, 1.0f});
  Step();
  EXPECT_EQ(settings.State(), engine::ui::SelectionState::Normal);   // focused by the tap, but no ring: no look
  for (int i = 0; i < 20 && !(Ui().Focused() == &settings && Ui().IsFocusVisible()); ++i) Key(engine::Key::Tab);
  EXPECT_EQ(settings.State(), engine::ui::SelectionState::Selected);
}

TEST_F(MenuSceneTest, ALanguageButtonRelabelsEveryLabelOfTheSceneAtOnce) {
  device.Prefs().SetInt("SELECTED_LANGUAGE", 0);
  Open();
  Tap("Settings");
  ASSERT_TRUE(Find("SettingsHolder").ActiveSelf());
  Tap("Language Deutsch");
  EXPECT_EQ(TextManager::GetSelectedLanguage(), Languages::de);
  TextManager* texts = TextManager::Instance();
  int relabelled = 0;
  // Without a further frame: the labels that are running changed inside the tap.
  for (auto* getter : Runtime().FindObjectsOfType<Tarvo::Localization::TextGetter>(true)) {
    if (!getter->IsSubscribed()) continue;
    EXPECT_EQ(getter->ScreenLabel()->Text(), texts->GetText(getter->textFileKey, Languages::de))
        << getter->Owner().Name();
    ++relabelled;
  }
  EXPECT_GT(relabelled, 15);
  EXPECT_TRUE(Find("Language Deutsch").FindChild("Mark")->ActiveSelf());
  EXPECT_FALSE(Find("Language English").FindChild("Mark")->ActiveSelf());
  // Panels not shown yet start in German.
  Tap("SettingsHolderBack");
  Tap("Achievements");
  const auto& defined = Tarvo::Utility::AchievementManager::achievements;
  engine::SceneObject& content = Controller().achievementsContent->Owner();
  ASSERT_EQ(content.ChildCount(), static_cast<int>(defined.size()));
  EXPECT_EQ(content.GetChild(0)->GetComponentInChildren<engine::ui::RichTextLabel>()->Text(),
            texts->GetText(defined[0].displayName, Languages::de));
}

TEST_F(MenuSceneTest, TheSwitchesSetTheMixerAndTheOutsideButtonsOpenTheirPages) {
  engine::AudioService audio(engine::AudioOutput::Offline);
  Open();
  Tap("MusicToggle");
  float decibels = 0.0f;
  ASSERT_TRUE(engine::Mixer().GetFloat("musicVolume", decibels));
  EXPECT_FLOAT_EQ(decibels, -80.0f);
  EXPECT_EQ(device.Prefs().TryGetInt("UseMusic"), 0);
  const engine::ui::UiRect sound = Find("SoundToggle").GetComponent<engine::ui::RectLayout>()->ScreenRect();
  Tap(engine::Vec2(sound.x + 40.0f, sound.y + sound.height / 2));  // on the card's label: the whole card flips it
  ASSERT_TRUE(engine::Mixer().GetFloat("fxVolume", decibels));
  EXPECT_FLOAT_EQ(decibels, -80.0f);
  Tap("Settings");
  Tap("SocialPage");
  Tap("VideoChannel");
  const MenuSceneSettings defaults;
  EXPECT_THAT(openedUrls, ::testing::ElementsAre(defaults.socialPageUrl, defaults.videoChannelUrl));
}

// The music loop plays through the mixer's "music" group for the whole run (the app starts it so); the switch on the
// main panel is what silences it and brings it back.
TEST_F(MenuSceneTest, TheMusicSwitchSilencesTheLoopAndBringsItBack) {
  engine::AudioService audio(engine::AudioOutput::Offline);
  engine::VoiceSettings loop;
  loop.loop = true;
  ASSERT_NE(engine::Mixer().Play(engine::sounds::MusicLoop(), "music", loop), 0u);
  Open();
  auto loudness = [] {
    std::vector<float> samples(2 * 9600);
    engine::Mixer().Render(samples.data(), 9600);  // 0.2 s: the switch's glide is long over
    double sum = 0.0;
    for (std::size_t i = samples.size() / 2; i < samples.size(); ++i)
      sum += static_cast<double>(samples[i]) * static_cast<double>(samples[i]);
    return std::sqrt(sum / double(samples.size() / 2));
  };
  EXPECT_GT(loudness(), 1e-3);
  Tap("MusicToggle");
  EXPECT_LT(loudness(), 1e-5);
  Tap("MusicToggle");
  EXPECT_GT(loudness(), 1e-3);
  EXPECT_EQ(device.Prefs().TryGetInt("UseMusic"), 1);
}

TEST_F(MenuSceneTest, TheAboutPanelShowsTheVersionsAndItsMailLinkOpensTheContactAddress) {
  Open();
  Tap("About");
  auto* label = Find("AboutText").GetComponent<engine::ui::RichTextLabel>();
  EXPECT_NE(label->Text().find(engine::Device::AppVersion()), std::string::npos) << label->Text();
  EXPECT_EQ(label->Text().find("[VER]"), std::string::npos);
  EXPECT_EQ(label->Text().find("[QVD]"), std::string::npos);
  const engine::ui::TextLayout& layout = label->CurrentLayout();
  ASSERT_EQ(layout.links.size(), 1u);
  const engine::ui::UiRect box = label->Placement().rect;
  Tap(box.Min() + layout.links[0].rect.Center());
  EXPECT_THAT(openedUrls, ::testing::ElementsAre(MenuSceneSettings{}.contactAddress));
  Tap(box.Min() + Vec2(4.0f, 4.0f));  // beside the link: nothing opens
  EXPECT_EQ(openedUrls.size(), 1u);
}

TEST_F(MenuSceneTest, TheShareButtonOpensTheShareSheetWithTheInvitation) {
  engine::test::EnvOverride home("HOME", device.Folder().Path().c_str());
  Open();
  Tap("Share");
  EXPECT_TRUE(Runtime().GetSystem<engine::share::ShareService>().IsOpen());
  for (int i = 0; i < 240 && device.LinesStartingWith("[SocialMediaShare] Finished sharing").empty(); ++i) Step();
  EXPECT_EQ(device.LinesStartingWith("[SocialMediaShare] Finished sharing, result: ").size(), 1u);
}

TEST_F(MenuSceneTest, NewGameByTapSavesAndLoadsTheBoard) {
  device.Prefs().SetString("LastGame", "{}");
  Open();
  Tap("NewGame");
  Step();
  EXPECT_EQ(boardLoads, 1);
  engine::PreferenceStore saved(device.Folder() / "preferences.sqlite3");
  EXPECT_FALSE(saved.HasKey("LastGame"));
  EXPECT_EQ(saved.TryGetInt("CodeLength"), 5);  // the first run's defaults went out with the save
}

}  // namespace

namespace {

// The symbols of the menu's pin heads (the emblem, the manual's example row) that are shown now.
int ShownSymbols(engine::Runtime& runtime) {
  int shown = 0;
  for (menu_scene::PinSymbolMark* mark : runtime.FindObjectsOfType<menu_scene::PinSymbolMark>(true))
    shown += mark->Owner().ActiveSelf();
  return shown;
}

}  // namespace

// A tap anywhere on the "Symbols on pins" card flips the switch, stores "PinSymbols" and shows the symbols on the
// menu's own pins; the next run starts with the stored state.
TEST_F(MenuSceneTest, TheSymbolsSwitchTakesATapOnItsCardAndShowsTheMenusSymbols) {
  Open();
  EXPECT_EQ(ShownSymbols(Runtime()), 0);
  Tap("Settings");
  const engine::ui::UiRect card = Find("PinSymbolsSwitch").GetComponent<engine::ui::RectLayout>()->ScreenRect();
  Tap(engine::Vec2(card.x + 40.0f, card.y + card.height / 2));  // on the label, far from the switch
  EXPECT_EQ(device.Prefs().GetInt("PinSymbols"), 1);
  EXPECT_EQ(ShownSymbols(Runtime()), 8);  // four on the emblem, four in the manual
  Tap("PinSymbolsToggle");
  EXPECT_EQ(device.Prefs().GetInt("PinSymbols"), 0);
  EXPECT_EQ(ShownSymbols(Runtime()), 0);
  Tap("PinSymbolsToggle");
  Open();
  EXPECT_TRUE(Find("PinSymbolsToggle").GetComponent<engine::ui::Toggle>()->IsOn());
  EXPECT_EQ(ShownSymbols(Runtime()), 8);
}
