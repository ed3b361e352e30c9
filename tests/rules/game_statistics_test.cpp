// The statistics panel's counters: seeded once from the milestone counters, raised by every finished game
// (the daily's record and the milestone counters with them, in one call), reset without touching the
// played days, the milestone counters, the hints count or the achievements; old and damaged stores.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "achievements/achievement_manager.h"
#include "rules/daily_code.h"
#include "rules/daily_record.h"
#include "rules/game_statistics.h"
#include "rules/stored_value.h"
#include "tests/utility/test_world.h"

namespace {

using Tarvo::Utility::AchievementManager;
using Panel = GameStatistics::Panel;

constexpr CalendarDate kToday{2027, 1, 10};  // Daily #41

// A distribution with the given counts at the given rows (1-based).
std::array<int, GameStatistics::kMaxRows> Bars(std::initializer_list<std::pair<int, int>> rowsAndCounts) {
  // Rows not named stay 0. Row counts are 1-based and the array is 0-based, so {4, 9} puts 9 into
  // bars[3]; rows must lie between 1 and kMaxRows.
  std::array<int, GameStatistics::kMaxRows> bars{};
  for (const auto& [rows, count] : rowsAndCounts) bars[static_cast<std::size_t>(rows - 1)] = count;
  return bars;
}

// Holds the world by pointer so that a test can replace it halfway: the table of stores with more
// won than played calls Fresh() for each row, and the constructor takes the same path.
class GameStatisticsTest : public testing::Test {
 protected:
  GameStatisticsTest() { Fresh(); }
  // A new run on an empty store.
  void Fresh() {
    // The old world goes first, so that its objects are gone before the manager's state is reset
    // and the new world is built; the destructor keeps the same order. The report memory lies
    // outside the world and has to be cleared separately.
    _world.reset();
    AchievementManager::ResetForTesting();
    stored::ForgetReportsForTesting();
    _world = std::make_unique<game::test::TestWorld>();
    _world->Runtime().CreateObject("Achievements").AddComponent<AchievementManager>();
    _world->Step();
    _world->TakeLog();
  }
  ~GameStatisticsTest() override {
    _world.reset();
    AchievementManager::ResetForTesting();
    stored::ForgetReportsForTesting();
  }

  engine::PreferenceStore& Prefs() { return _world->Prefs(); }
  std::vector<std::string> Warnings() {
    std::vector<std::string> texts;
    for (const auto& row : _world->TakeLog())
      if (row.level == engine::log::Level::Warning) texts.push_back(row.text);
    return texts;
  }

  std::unique_ptr<game::test::TestWorld> _world;
};

// The first Read must not store its zeros: if it did, the milestone values set afterwards would no
// longer serve as the seed and the second Read would still be empty.
TEST_F(GameStatisticsTest, AStoreWithoutTheKeysReadsAsEmptyOrAsTheMilestoneCounters) {
  EXPECT_EQ(GameStatistics::Read(kToday), Panel{});

  Prefs().SetInt("TotalPlayed", 20);
  Prefs().SetInt("TotalWins", 8);
  Prefs().SetInt("ConsecutiveWins", 8);  // never goes down: not a streak
  Panel expected;
  expected.played = 20;
  expected.won = 8;
  expected.winPercent = 40;
  EXPECT_EQ(GameStatistics::Read(kToday), expected);

  EXPECT_TRUE(Warnings().empty());
}

// A damaged store that claims more games won than played: the panel never shows more won than played nor over
// 100 %, and a finished game adds one to each counter as stored, never writing the shown figure back.
TEST_F(GameStatisticsTest, MoreWonThanPlayedIsShownAsEveryGameWonAndCountedOnAsStored) {
  struct Row {
    const char* what;
    std::optional<int> played, won;  // "StatsPlayed", "StatsWon"; unset: seeded from "TotalPlayed" 10, "TotalWins" 12
    bool gameWon;
    int shownPlayed, shownWon, shownPercent;
    int afterPlayed, afterWon;  // stored after the game
  };
  // In "won", 30 wins of 20 games show as 20 of 20, and a further win stores 21 and 31. "none
  // played" shows 0 % rather than dividing by zero, then stores 1 and 6. "seeded" has no counters
  // of its own, so 10 and 12 are taken over and become 11 and 13.
  const Row rows[] = {
      {"won", 20, 30, true, 20, 20, 100, 21, 31},
      {"lost", 20, 30, false, 20, 20, 100, 21, 30},
      {"none played", 0, 5, true, 0, 0, 0, 1, 6},
      {"seeded", std::nullopt, std::nullopt, true, 10, 10, 100, 11, 13},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Fresh();
    // Set for all rows: where StatsPlayed and StatsWon exist, they must take precedence over these
    // values.
    Prefs().SetInt("TotalPlayed", 10);
    Prefs().SetInt("TotalWins", 12);
    if (row.played) Prefs().SetInt("StatsPlayed", *row.played);
    if (row.won) Prefs().SetInt("StatsWon", *row.won);
    Prefs().SetInt("StatsStreak", 3);
    Prefs().SetInt("StatsBestStreak", 7);
    Prefs().SetInt("StatsWonIn4", 9);
    Prefs().SetInt("HintsUsed", 2);

    for (int read = 0; read < 2; ++read) {
      const Panel panel = GameStatistics::Read(kToday);
      EXPECT_EQ(panel.played, row.shownPlayed);
      EXPECT_EQ(panel.won, row.shownWon);
      EXPECT_EQ(panel.winPercent, row.shownPercent);
      EXPECT_EQ(panel.wonInRows, Bars({{4, 9}}));
    }
    const int storedWon = row.won.value_or(12);
    const int storedPlayed = row.played.value_or(10);
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"[GameStatistics] " + std::to_string(storedWon) +
                                                    " games won but " + std::to_string(storedPlayed) +
                                                    " played; shown as " + std::to_string(row.shownWon) + " won"}));
    EXPECT_EQ(Prefs().TryGetInt("StatsWon"), row.won);  // reading writes nothing

    GameStatistics::RecordFinishedGame({row.gameWon, 6, std::nullopt});
    EXPECT_EQ(Prefs().TryGetInt("StatsPlayed"), row.afterPlayed);
    EXPECT_EQ(Prefs().TryGetInt("StatsWon"), row.afterWon);
    // Everything else counts on as in any store.
    EXPECT_EQ(Prefs().TryGetInt("TotalPlayed"), 11);
    EXPECT_EQ(Prefs().TryGetInt("TotalWins"), row.gameWon ? 13 : 12);
    // 3 becomes 4 on a win and 0 on a loss; the best stays 7, as 4 does not beat it.
    EXPECT_EQ(Prefs().TryGetInt("StatsStreak"), row.gameWon ? 4 : 0);
    EXPECT_EQ(Prefs().TryGetInt("StatsBestStreak"), 7);
    EXPECT_EQ(Prefs().TryGetInt("StatsWonIn4"), 9);
    // A loss must not even create the key, which is why the expected value is an empty optional
    // and not 0.
    EXPECT_EQ(Prefs().TryGetInt("StatsWonIn6"), row.gameWon ? std::optional<int>(1) : std::nullopt);
    EXPECT_EQ(Prefs().TryGetInt("HintsUsed"), 2);
    const Panel panel = GameStatistics::Read(kToday);
    EXPECT_EQ(panel.played, row.afterPlayed);
    // The stored wins may stay above the games played, so the cap applies on reading: in "none
    // played", 6 stored wins show as 1 of 1.
    EXPECT_EQ(panel.won, std::min(row.afterWon, row.afterPlayed));
    EXPECT_LE(panel.winPercent, 100);
  }
}

TEST_F(GameStatisticsTest, FinishedGamesRaiseTheCountersStreaksAndBars) {
  Prefs().SetInt("TotalPlayed", 3);
  Prefs().SetInt("TotalWins", 2);
  struct Row {
    FinishedGame game;
    int played, won, winPercent, streak, best;
    std::array<int, GameStatistics::kMaxRows> bars;
    int lastWonRows;
  };
  // The games build on one another and on the seed of 3 played and 2 won, so the order of the rows
  // matters. Percentages are cut, not rounded: 4 of 6 is 66 and 7 of 9 is 77. A loss sets the
  // streak and lastWonRows to 0 but leaves the best streak and the bars. The seed adds no streak
  // and no bars.
  const Row rows[] = {
      {{true, 4, std::nullopt}, 4, 3, 75, 1, 1, Bars({{4, 1}}), 4},
      {{true, 12, std::nullopt}, 5, 4, 80, 2, 2, Bars({{4, 1}, {12, 1}}), 12},
      {{false, 12, std::nullopt}, 6, 4, 66, 0, 2, Bars({{4, 1}, {12, 1}}), 0},
      {{true, 4, std::nullopt}, 7, 5, 71, 1, 2, Bars({{4, 2}, {12, 1}}), 4},
      {{true, 1, std::nullopt}, 8, 6, 75, 2, 2, Bars({{1, 1}, {4, 2}, {12, 1}}), 1},
      {{true, 15, std::nullopt}, 9, 7, 77, 3, 3, Bars({{1, 1}, {4, 2}, {12, 1}, {15, 1}}), 15},
  };
  int game = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE("game " + std::to_string(++game));
    GameStatistics::RecordFinishedGame(row.game);
    EXPECT_EQ(Prefs().PendingChangeCount(), 0u);  // saved before the end message shows
    const Panel panel = GameStatistics::Read(kToday);
    EXPECT_EQ(panel.played, row.played);
    EXPECT_EQ(panel.won, row.won);
    EXPECT_EQ(panel.winPercent, row.winPercent);
    EXPECT_EQ(panel.streak, row.streak);
    EXPECT_EQ(panel.bestStreak, row.best);
    EXPECT_EQ(panel.wonInRows, row.bars);
    EXPECT_EQ(panel.lastWonRows, row.lastWonRows);
    // The milestone counters count the same games, once each: the seed was taken before they rose.
    EXPECT_EQ(Prefs().TryGetInt("TotalPlayed"), row.played);
    EXPECT_EQ(Prefs().TryGetInt("TotalWins"), row.won);
  }
  EXPECT_TRUE(AchievementManager::Instance()->CheckAchievement("win5"));
  EXPECT_TRUE(Warnings().empty());
}

// The third value of a finished game is its daily number. With it set, one RecordFinishedGame call
// raises the counters, writes the day into the daily's record and ends the daily in progress.
TEST_F(GameStatisticsTest, ADailyCountsAsAGameAndInTheDailysRecord) {
  ASSERT_TRUE(DailyRecord::Begin({2027, 1, 9}));
  GameStatistics::RecordFinishedGame({true, 6, 40});
  ASSERT_TRUE(DailyRecord::Begin(kToday));
  GameStatistics::RecordFinishedGame({true, 3, 41});

  EXPECT_EQ(DailyRecord::Days(), (std::vector<DailyRecord::Day>{{40, true, 6}, {41, true, 3}}));
  EXPECT_EQ(DailyRecord::InProgress(), std::nullopt);
  const Panel panel = GameStatistics::Read(kToday);
  EXPECT_EQ(panel.played, 2);
  EXPECT_EQ(panel.dailyStreak, 2);
  EXPECT_EQ(panel.dailyBestStreak, 2);
  EXPECT_EQ(panel.wonInRows, Bars({{3, 1}, {6, 1}}));
  EXPECT_EQ(Prefs().TryGetInt("TotalPlayed"), 2);
  EXPECT_EQ(Prefs().TryGetInt("TotalWins"), 2);
  EXPECT_EQ(Prefs().TryGetInt("ConsecutiveWins"), 2);
  // 12 January is number 43 and 42 was not played, so the run of 40 and 41 has ended.
  EXPECT_EQ(GameStatistics::Read({2027, 1, 12}).dailyStreak, 0);  // a day missed since
}

TEST_F(GameStatisticsTest, ResetClearsThePanelOnly) {
  Prefs().SetInt("TotalPlayed", 30);
  Prefs().SetInt("TotalWins", 10);
  Prefs().SetInt("HintsUsed", 4);
  ASSERT_TRUE(DailyRecord::Begin(kToday));
  GameStatistics::RecordFinishedGame({true, 5, 41});
  GameStatistics::RecordFinishedGame({true, 2, std::nullopt});
  // These two checks make sure the panel has something to clear; without them the empty panel
  // after Reset would prove little.
  ASSERT_EQ(GameStatistics::Read(kToday).hintsUsed, 4);
  ASSERT_EQ(GameStatistics::Read(kToday).dailyStreak, 1);
  const std::vector<DailyRecord::Day> days = DailyRecord::Days();

  GameStatistics::Reset(kToday);
  EXPECT_EQ(Prefs().PendingChangeCount(), 0u);
  // Hints show as 0 although HintsUsed stays at 4, because the panel shows the count since the
  // reset. That is also why 6 stored hints show as 2 further down.
  EXPECT_EQ(GameStatistics::Read(kToday), Panel{});
  EXPECT_EQ(Prefs().TryGetInt("TotalPlayed"), 32);
  EXPECT_EQ(Prefs().TryGetInt("TotalWins"), 12);
  EXPECT_EQ(Prefs().TryGetInt("ConsecutiveWins"), 2);
  EXPECT_EQ(Prefs().TryGetInt("HintsUsed"), 4);
  EXPECT_EQ(DailyRecord::Days(), days);
  EXPECT_FALSE(DailyRecord::Begin(kToday));  // today's is still played
  EXPECT_TRUE(AchievementManager::Instance()->CheckAchievement("row2"));

  // Counted again from the reset, never seeded a second time.
  Prefs().SetInt("HintsUsed", 6);
  GameStatistics::RecordFinishedGame({false, 12, std::nullopt});
  ASSERT_TRUE(DailyRecord::Begin({2027, 1, 11}));
  GameStatistics::RecordFinishedGame({true, 7, 42});
  const Panel panel = GameStatistics::Read({2027, 1, 11});
  // Just the two games after the reset count. Seeding again from the milestone counters would give
  // far more than 2, since TotalPlayed already stood at 32.
  EXPECT_EQ(panel.played, 2);
  EXPECT_EQ(panel.won, 1);
  EXPECT_EQ(panel.winPercent, 50);
  EXPECT_EQ(panel.hintsUsed, 2);
  EXPECT_EQ(panel.dailyStreak, 1);  // Daily #41, won before the reset, no longer counts
  EXPECT_EQ(panel.dailyBestStreak, 1);
  EXPECT_EQ(panel.wonInRows, Bars({{7, 1}}));
}

TEST_F(GameStatisticsTest, DamagedCountersReadAsZeroReportedOnce) {
  Prefs().SetString("StatsPlayed", "lots");
  Prefs().SetInt("StatsWon", 3);
  Prefs().SetInt("StatsWonIn3", -4);
  // Out of range and read as 0 too, but with no warning of its own in the list below.
  Prefs().SetInt("StatsLastRows", 99);
  Prefs().SetString("HintsUsed", "two");
  for (int read = 0; read < 3; ++read) {
    const Panel panel = GameStatistics::Read(kToday);
    EXPECT_EQ(panel.played, 0);
    EXPECT_EQ(panel.winPercent, 0);
    EXPECT_EQ(panel.wonInRows, Bars({}));
    EXPECT_EQ(panel.lastWonRows, 0);
    EXPECT_EQ(panel.hintsUsed, 0);
  }
  // The list is compared in order, so it also fixes the order in which Read logs its findings;
  // three reads give each message once.
  EXPECT_EQ(Warnings(), (std::vector<std::string>{"[GameStatistics] StatsPlayed holds no integer; read as 0",
                                                  "[GameStatistics] 3 games won but 0 played; shown as 0 won",
                                                  "[GameStatistics] HintsUsed holds no integer; read as 0",
                                                  "[GameStatistics] StatsWonIn3 holds -4; read as 0"}));

  // The win is added to what was read as 0: the bar goes from -4 to 1, not to -3, and the text in
  // StatsPlayed gives way to 1. The stored 3 wins are counted on, but the panel shows 1, since 1
  // game was played.
  GameStatistics::RecordFinishedGame({true, 3, std::nullopt});
  const Panel panel = GameStatistics::Read(kToday);
  EXPECT_EQ(panel.played, 1);
  EXPECT_EQ(panel.won, 1);
  EXPECT_EQ(panel.wonInRows, Bars({{3, 1}}));
}

}  // namespace
