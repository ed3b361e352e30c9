// The save notice on the real menu scene: a preferences file the game can read but not write shows the player's
// own settings and the notice; Try again fails and says so while it stays unwritable, and once it can be written
// merges this run's changes and goes; Not now puts it away for the run; the achievement file failing is told
// alike. By keyboard as by touch.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "achievements/achievement_file.h"
#include "engine/platform/ads/ad_layout.h"
#include "engine/render/screen.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "localization/languages.h"
#include "tests/scenes/menu/menu_scene_fixture.h"

namespace {

using menu::test::MenuSceneFixture;

class SaveNoticeMenuTest : public MenuSceneFixture {
 protected:
  // The player's store from earlier runs: German, sound off, short codes, ten games played.
  void SeedThePlayersStore() {
    engine::PreferenceStore& prefs = device.Prefs();
    prefs.SetInt("Consent", 1);  // answered on an earlier run: no dialog takes the keyboard
    prefs.SetInt("SELECTED_LANGUAGE", static_cast<int>(Tarvo::Localization::Languages::de));
    prefs.SetInt("UseSound", 0);
    prefs.SetInt("CodeLength", 3);
    prefs.SetInt("TotalPlayed", 10);
  }
  bool CardShown() { return Find("SaveNoticeCard").ActiveInHierarchy(); }
  bool FailedLineShown() { return Find("SaveNoticeFailed").ActiveInHierarchy(); }
  std::string FocusedName() {
    const engine::ui::Selectable* focused = Ui().Focused();
    return focused ? focused->Owner().Name() : std::string("(none)");
  }
  std::string Text(std::string_view object) {
    return Find(object).GetComponent<engine::ui::RichTextLabel>()->Text();
  }
  engine::ui::UiRect Rect(std::string_view object) {
    return Find(object).GetComponent<engine::ui::RectLayout>()->ScreenRect();
  }
};

TEST_F(SaveNoticeMenuTest, AReadOnlyStoreShowsThePlayersSettingsAndTheNoticeUntilTryAgainGetsThrough) {
  SeedThePlayersStore();
  if (!MakeStoreReadOnly()) GTEST_SKIP() << "file faults cannot be injected here";
  Open();
  // The player's own settings, in their language.
  LandingController& menu = Controller();
  EXPECT_EQ(menu.codeLength->Value(), 3.0f);
  EXPECT_FALSE(menu.audioToggle->IsOn());
  EXPECT_EQ(Text("NewGameLabel"), "Neues Spiel");
  // The notice, in the same language, above the buttons and below the banner strip.
  ASSERT_TRUE(CardShown());
  EXPECT_FALSE(FailedLineShown());
  EXPECT_EQ(Text("SaveNoticeText"), "Dein Fortschritt kann gerade nicht gespeichert werden");
  EXPECT_EQ(Text("SaveNoticeTryAgainLabel"), "Erneut versuchen");
  EXPECT_GE(Rect("SaveNoticeCard").y, Rect("MenuHolder").YMax()) << "it covers no button of the panel";
  EXPECT_LE(Rect("SaveNoticeCard").YMax(), engine::ads::AdLayout::Banner(engine::ads::Alignment::TopCenter).y);
  const float dp = engine::Screen::PixelsPerDp();
  for (const char* button : {"SaveNoticeTryAgain", "SaveNoticeNotNow"}) {
    EXPECT_GE(Rect(button).height / dp, 44.0f) << button;
    EXPECT_GE(Rect(button).width / dp, 44.0f) << button;
  }

  // By keyboard: the notice's buttons come first, then the panel's.
  std::vector<std::string> order;
  for (int i = 0; i < 3; ++i) {
    Key(engine::Key::Tab);
    order.push_back(FocusedName());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"SaveNoticeNotNow", "SaveNoticeTryAgain", "NewGame"}));
  Key(engine::Key::Tab);
  menu.audioToggle->SetIsOn(true);  // the player switches the sound on meanwhile
  Key(engine::Key::Tab);            // round again to the notice
  while (FocusedName() != "SaveNoticeTryAgain") Key(engine::Key::Tab);

  // Still read-only: the try fails, says so, and the focus stays for another.
  Key(engine::Key::Return);
  EXPECT_TRUE(CardShown());
  EXPECT_TRUE(FailedLineShown());
  EXPECT_EQ(Text("SaveNoticeFailed"), "Immer noch nicht gespeichert.");
  EXPECT_EQ(FocusedName(), "SaveNoticeTryAgain");
  EXPECT_FALSE(device.LinesStartingWith("Preferences: ").empty());

  // Writable again: this run's change goes in, the rows it never touched stay, and the card goes.
  MakeStoreWritable();
  Key(engine::Key::Return);
  EXPECT_FALSE(CardShown());
  EXPECT_EQ(FocusedName(), "NewGame");
  EXPECT_EQ(device.Prefs().GetAccess(), engine::PreferenceStore::Access::Writable);
  device.Reopen();
  EXPECT_EQ(device.Prefs().TryGetInt("UseSound"), 1);
  EXPECT_EQ(device.Prefs().TryGetInt("CodeLength"), 3);
  EXPECT_EQ(device.Prefs().TryGetInt("TotalPlayed"), 10);
}

// A file another program kept locked at start: the menu shows defaults, and once Try again gets through it shows
// what the player had stored (their language too), which the defaults never replaced.
TEST_F(SaveNoticeMenuTest, ARunThatReadNothingShowsThePlayersSettingsOnceTryAgainGetsThrough) {
  SeedThePlayersStore();
  ASSERT_TRUE(device.Prefs().Save());
  if (vaskor_faults_add("open", "preferences.sqlite3", EBUSY, -1) != 0) GTEST_SKIP() << "no file faults here";
  engine::PreferenceStore::SetOpenRetryTime(std::chrono::milliseconds(0));
  device.Reopen();
  engine::PreferenceStore::SetOpenRetryTime(std::chrono::milliseconds(2000));
  ASSERT_TRUE(device.Prefs().IsUnread());
  Open();
  LandingController& menu = Controller();
  EXPECT_EQ(menu.codeLength->Value(), 5.0f) << "the default";
  EXPECT_TRUE(menu.audioToggle->IsOn());
  ASSERT_TRUE(CardShown());

  MakeStoreWritable();
  Tap("SaveNoticeTryAgain");
  Step();
  EXPECT_FALSE(CardShown());
  EXPECT_EQ(menu.codeLength->Value(), 3.0f);
  EXPECT_FALSE(menu.audioToggle->IsOn());
  EXPECT_EQ(Text("NewGameLabel"), "Neues Spiel");
  device.Reopen();
  EXPECT_EQ(device.Prefs().TryGetInt("CodeLength"), 3);
  EXPECT_EQ(device.Prefs().TryGetInt("UseSound"), 0);
  EXPECT_EQ(device.Prefs().TryGetInt("SELECTED_LANGUAGE"), static_cast<int>(Tarvo::Localization::Languages::de));
  EXPECT_EQ(device.Prefs().TryGetInt("TotalPlayed"), 10);
}

TEST_F(SaveNoticeMenuTest, NotNowPutsItAwayForTheRunAndTheNextRunTellsAgain) {
  SeedThePlayersStore();
  if (!MakeStoreReadOnly()) GTEST_SKIP() << "file faults cannot be injected here";
  Open();
  ASSERT_TRUE(CardShown());
  Tap("SaveNoticeNotNow");
  EXPECT_FALSE(CardShown());
  // Back from a game in the same run: still away.
  Runtime().LoadScene(0);
  Step(3);
  EXPECT_FALSE(CardShown());
  // A new run on the same read-only file: told again.
  Open();
  EXPECT_TRUE(CardShown());
}

TEST_F(SaveNoticeMenuTest, AnAchievementFileThatCannotBeWrittenIsToldAndTriedAgainToo) {
  device.Prefs().SetInt("Consent", 1);
  Tarvo::Utility::AchievementRecords before;
  before.emplace("win1", Tarvo::Utility::AchievementRecord{1, 1});
  const auto bytes = Tarvo::Utility::AchievementFile::Encode(before);
  engine::test::WriteText(device.Folder() / "Achievements.prg",
                          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  Open();
  EXPECT_FALSE(CardShown()) << "every store is writable";
  if (vaskor_faults_add("create", "Achievements.prg", EACCES, -1) != 0)
    GTEST_SKIP() << "file faults cannot be injected here";
  // An achievement reached while the file cannot be replaced (a read-only folder): its save fails.
  EXPECT_EQ(Tarvo::Utility::AchievementManager::Instance()->SetAchievement("beginner"),
            Tarvo::Utility::AchievementManager::ErrorCode::NONE);
  Step();
  EXPECT_TRUE(CardShown());
  Tap("SaveNoticeTryAgain");
  EXPECT_TRUE(FailedLineShown());
  MakeStoreWritable();
  Tap("SaveNoticeTryAgain");
  EXPECT_FALSE(CardShown());
  const std::string file = engine::test::ReadText(device.Folder() / "Achievements.prg");
  const auto records =
      Tarvo::Utility::AchievementFile::Decode(std::as_bytes(std::span<const char>(file.data(), file.size()))).records;
  EXPECT_TRUE(records.contains("win1"));
  EXPECT_TRUE(records.contains("beginner"));
}

}  // namespace
