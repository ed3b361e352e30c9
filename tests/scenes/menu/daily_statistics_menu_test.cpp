// The menu's daily entry and statistics panel in the real menu scene, driven by taps and keys: what the entry
// says before and after today's daily and with the clock moved back, what its tap does; the panel's figures and
// bars after several games; the reset's modal question and what a reset leaves alone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "achievements/achievement_manager.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/ui_system.h"
#include "rules/calendar_date.h"
#include "rules/daily_launch.h"
#include "rules/daily_record.h"
#include "rules/game_statistics.h"
#include "screens/statistics_panel.h"
#include "tests/scenes/menu/menu_scene_fixture.h"

namespace {

using menu::test::MenuSceneFixture;

constexpr CalendarDate kToday{2026, 12, 24};  // Daily #24

class DailyStatisticsMenuTest : public MenuSceneFixture {
 protected:
  DailyStatisticsMenuTest() {
    LocalCalendar::SetTodayForTesting(kToday);
    DailyLaunch::ClearForTesting();
  }
  ~DailyStatisticsMenuTest() override {
    DailyLaunch::ClearForTesting();
    LocalCalendar::SetTodayForTesting(std::nullopt);
  }
  std::string Label(std::string_view object) {
    return Find(object).GetComponentInChildren<engine::ui::RichTextLabel>()->Text();
  }
  std::string DailyEntry() { return Label("Daily"); }
  StatisticsPanel& Panel() { return *Runtime().FindObjectOfType<StatisticsPanel>(true); }
  float BarLength(int rows) {
    return Find("StatsBar" + std::to_string(rows) + "Fill").GetComponent<engine::ui::RectLayout>()->anchorMax.x;
  }
  // The reset button sits at the end of the card's scrolling list: the player scrolls down to it.
  void ScrollToTheEnd() {
    auto& list = *Find("StatisticsHolderScroll").GetComponent<engine::ui::ScrollList>();
    list.SetScrollOffset(list.MaxScrollOffset());
    Step();
  }
  engine::Color BarColour(int rows) {
    return Find("StatsBar" + std::to_string(rows) + "Fill").GetComponent<engine::ui::Image>()->color;
  }
};

TEST_F(DailyStatisticsMenuTest, TheDailyEntrySaysWhetherTodaysIsPlayedAndStartsItOnce) {
  Open();
  EXPECT_THAT(DailyEntry(), ::testing::HasSubstr("Daily #24"));
  EXPECT_THAT(DailyEntry(), ::testing::HasSubstr("Today's code is waiting"));
  Tap("Daily");
  Step();
  EXPECT_EQ(boardLoads, 1);
  EXPECT_TRUE(DailyLaunch::IsRequested());
  EXPECT_EQ(device.Prefs().TryGetInt("DailyGameDay"), 24);
  EXPECT_FALSE(device.Prefs().HasKey("LastGame"));
  EXPECT_FALSE(device.Prefs().HasKey("ContinueLast"));
  DailyLaunch::ClearForTesting();

  Open();  // back from the board mid-way
  EXPECT_THAT(DailyEntry(), ::testing::HasSubstr("In progress"));

  DailyRecord::Finish(24, true, 4);  // as the board records its end
  Open();
  EXPECT_THAT(DailyEntry(), ::testing::HasSubstr("Cracked in 4/10"));
  Tap("Daily");  // no second try: its result is on the statistics
  Step();
  EXPECT_EQ(boardLoads, 1);
  EXPECT_FALSE(DailyLaunch::IsRequested());
  EXPECT_TRUE(Find("StatisticsHolder").ActiveSelf());
  EXPECT_EQ(Label("StatsDailyStreakValue"), "1");

  // The clock moved back a day: that day is still to play; moved forward again, today's stays played.
  LocalCalendar::SetTodayForTesting(CalendarDate{2026, 12, 23});
  Open();
  EXPECT_THAT(DailyEntry(), ::testing::HasSubstr("Daily #23"));
  EXPECT_THAT(DailyEntry(), ::testing::HasSubstr("waiting"));
  DailyRecord::Finish(23, false, 10);
  Open();
  EXPECT_THAT(DailyEntry(), ::testing::HasSubstr("Not cracked"));
  LocalCalendar::SetTodayForTesting(kToday);
  Open();
  EXPECT_THAT(DailyEntry(), ::testing::HasSubstr("Cracked in 4/10"));
  Tap("Daily");
  EXPECT_EQ(boardLoads, 1);

  // Before the first daily there is none to play.
  LocalCalendar::SetTodayForTesting(CalendarDate{2026, 11, 30});
  Open();
  EXPECT_THAT(DailyEntry(), ::testing::HasSubstr("2026-12-01"));
}

TEST_F(DailyStatisticsMenuTest, ThePanelShowsTheCountersAndTheDistributionAsBars) {
  Open();
  for (const FinishedGame& game : {FinishedGame{true, 3, std::nullopt}, FinishedGame{true, 3, std::nullopt},
                                   FinishedGame{false, 12, std::nullopt}, FinishedGame{true, 6, 23},
                                   FinishedGame{true, 5, 24}, FinishedGame{true, 3, std::nullopt},
                                   FinishedGame{true, 5, std::nullopt}})
    GameStatistics::RecordFinishedGame(game);
  device.Prefs().SetInt("HintsUsed", 2);
  Tap("Statistics");
  ASSERT_TRUE(Find("StatisticsHolder").ActiveSelf());
  EXPECT_EQ(Label("StatsPlayedValue"), "7");
  EXPECT_EQ(Label("StatsWonValue"), "6");
  EXPECT_EQ(Label("StatsWinPercentValue"), "85%");
  EXPECT_EQ(Label("StatsStreakValue"), "4");
  EXPECT_EQ(Label("StatsBestStreakValue"), "4");
  EXPECT_EQ(Label("StatsDailyStreakValue"), "2");
  EXPECT_EQ(Label("StatsDailyBestValue"), "2");
  EXPECT_EQ(Label("StatsHintsValue"), "2");

  // Three games in 3 rows make the longest bar; two in 5 half of it; the last game's bar (5) is lit.
  EXPECT_FLOAT_EQ(BarLength(3), 1.0f);
  EXPECT_FLOAT_EQ(BarLength(5), 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(BarLength(6), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(BarLength(1), 0.0f);
  EXPECT_EQ(Label("StatsBar3Count"), "3");
  EXPECT_EQ(Label("StatsBar4Count"), "0");
  EXPECT_EQ(BarColour(5), StatisticsPanel::kLastBar);
  EXPECT_EQ(BarColour(3), StatisticsPanel::kBar);
  for (int rows = 1; rows <= 15; ++rows) EXPECT_EQ(Find("StatsBar" + std::to_string(rows)).ActiveSelf(), rows <= 10);

  // A game won in 12 rows brings the chart out to 12.
  Tap("StatisticsHolderBack");
  GameStatistics::RecordFinishedGame({true, 12, std::nullopt});
  Tap("Statistics");
  EXPECT_TRUE(Find("StatsBar12").ActiveSelf());
  EXPECT_FALSE(Find("StatsBar13").ActiveSelf());
  EXPECT_EQ(BarColour(12), StatisticsPanel::kLastBar);
}

TEST_F(DailyStatisticsMenuTest, TheResetAsksInAModalQuestionAndClearsThePanelsCountersOnly) {
  Open();
  GameStatistics::RecordFinishedGame({true, 4, 24});
  GameStatistics::RecordFinishedGame({false, 12, std::nullopt});
  device.Prefs().SetInt("HintsUsed", 3);
  const std::string record = device.Prefs().GetString("DailyRecord");
  Tap("Statistics");
  ScrollToTheEnd();
  Tap("StatsReset");
  ASSERT_TRUE(Panel().IsAsking());

  // Touches outside the question's card reach nothing below it; the keyboard stays within its two buttons.
  Tap("StatisticsHolderBack");
  EXPECT_TRUE(Panel().IsAsking());
  EXPECT_TRUE(Find("StatisticsHolder").ActiveSelf());
  std::set<std::string> reached;
  for (int i = 0; i < 6; ++i) {
    Key(engine::Key::Tab);
    if (Ui().Focused()) reached.insert(Ui().Focused()->Owner().Name());
  }
  EXPECT_EQ(reached, (std::set<std::string>{"StatsResetCancel", "StatsResetConfirm"}));
  for (engine::Key key : {engine::Key::Num1, engine::Key::Num8, engine::Key::Backspace, engine::Key::S})
    Key(key);
  EXPECT_TRUE(Panel().IsAsking());
  // Escape answers the question (cancel) and leaves the panel open; nothing was reset, and the focus is back on
  // the button that asked.
  Key(engine::Key::Escape);
  EXPECT_FALSE(Panel().IsAsking());
  EXPECT_TRUE(Find("StatisticsHolder").ActiveSelf());
  EXPECT_EQ(Label("StatsPlayedValue"), "2");
  ASSERT_NE(Ui().Focused(), nullptr);
  EXPECT_EQ(Ui().Focused()->Owner().Name(), "StatsReset");
  EXPECT_TRUE(Ui().IsFocusVisible());

  Tap("StatsReset");
  Tap("StatsResetConfirm");
  EXPECT_FALSE(Panel().IsAsking());
  EXPECT_EQ(Panel().Shown(), GameStatistics::Panel{});
  EXPECT_EQ(Label("StatsPlayedValue"), "0");
  EXPECT_EQ(Label("StatsHintsValue"), "0");
  EXPECT_FLOAT_EQ(BarLength(4), 0.0f);
  // The milestone counters, the played days, the hints and the achievements stay.
  EXPECT_EQ(device.Prefs().TryGetInt("TotalPlayed"), 2);
  EXPECT_EQ(device.Prefs().TryGetInt("TotalWins"), 1);
  EXPECT_EQ(device.Prefs().GetString("DailyRecord"), record);
  EXPECT_EQ(device.Prefs().TryGetInt("HintsUsed"), 3);
  EXPECT_TRUE(Tarvo::Utility::AchievementManager::Instance()->CheckAchievement("beginner"));
  EXPECT_TRUE(Tarvo::Utility::AchievementManager::Instance()->CheckAchievement("win1"));
  // The panel's widgets answer again once the question has gone.
  Tap("StatisticsHolderBack");
  EXPECT_TRUE(Find("MenuHolder").ActiveSelf());
}

}  // namespace
