// Play statistics: the counters of finished games and the milestone awards, against the shipped
// achievement list.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "achievements/achievement_manager.h"
#include "rules/play_statistics.h"
#include "tests/utility/test_world.h"

namespace {

using Tarvo::Utility::AchievementManager;

// Records wins and losses through PlayStatistics and checks two results: the counters in the
// preference store and the award lines in the log. RecordWin raises TotalPlayed, TotalWins and
// ConsecutiveWins, RecordLoss only TotalPlayed, and a counter that reaches a milestone makes the
// AchievementManager award and log it. Awarded empties the log, so each call covers only what
// happened since the last one. The manager's shared state is cleared before the world is built and
// after it is destroyed, so that no award carries over between tests.
class PlayStatisticsTest : public testing::Test {
 protected:
  PlayStatisticsTest() {
    AchievementManager::ResetForTesting();
    _world = std::make_unique<game::test::TestWorld>();
    _world->Runtime().CreateObject("Achievements").AddComponent<AchievementManager>();
    _world->Step();
    _world->TakeLog();
  }
  ~PlayStatisticsTest() override {
    _world.reset();
    AchievementManager::ResetForTesting();
  }

  // Tells a missing key from a stored 0, which matters where a loss must not create the win
  // counters.
  std::optional<int> Stored(std::string_view key) const {
    if (!_world->Prefs().HasKey(key)) return std::nullopt;
    return _world->Prefs().GetInt(key);
  }
  void Store(std::string_view key, std::optional<int> value) {
    if (value) {
      _world->Prefs().SetInt(key, *value);
    } else {
      _world->Prefs().DeleteKey(key);
    }
  }
  // The achievements awarded since the last call, in award order.
  std::vector<std::string> Awarded() {
    std::vector<std::string> ids;
    // The ids are cut from the manager's log text, so a change to that wording empties the list
    // and fails the award checks.
    const std::string prefix = "[AchievementManager] Achievement Reached: ";
    for (const auto& row : _world->TakeLog())
      if (row.text.starts_with(prefix)) ids.push_back(row.text.substr(prefix.size()));
    return ids;
  }

  std::unique_ptr<game::test::TestWorld> _world;
};

// The milestone table, row by row: the value stored before a finished game and what it awards.
TEST_F(PlayStatisticsTest, EachMilestoneAwardsAtExactlyItsStoredValue) {
  struct Row {
    const char* counter;
    std::optional<int> before;
    const char* award;  // nullptr: none
  };
  // An award needs the counter to land on the milestone: 9 becomes 10 and gives novice, while 10
  // becomes 11 and gives nothing. A counter already past a milestone gets no late award, as 5000
  // shows. A first win in a row gives nothing; that series starts at 2.
  const Row rows[] = {
      {"TotalPlayed", std::nullopt, "beginner"},
      {"TotalPlayed", 0, "beginner"},
      {"TotalPlayed", 1, nullptr},
      {"TotalPlayed", 9, "novice"},
      {"TotalPlayed", 10, nullptr},
      {"TotalPlayed", 49, "experienced"},
      {"TotalPlayed", 99, "skilled"},
      {"TotalPlayed", 249, "expert"},
      {"TotalPlayed", 499, "master"},
      {"TotalPlayed", 999, "godlike"},
      {"TotalPlayed", 1000, nullptr},
      {"TotalPlayed", 5000, nullptr},
      {"TotalWins", std::nullopt, "win1"},
      {"TotalWins", 0, "win1"},
      {"TotalWins", 4, "win5"},
      {"TotalWins", 9, "win10"},
      {"TotalWins", 49, "win50"},
      {"TotalWins", 99, "win100"},
      {"TotalWins", 100, nullptr},
      {"ConsecutiveWins", std::nullopt, nullptr},
      {"ConsecutiveWins", 0, nullptr},
      {"ConsecutiveWins", 1, "row2"},
      {"ConsecutiveWins", 2, nullptr},
      {"ConsecutiveWins", 4, "row5"},
      {"ConsecutiveWins", 9, "row10"},
      {"ConsecutiveWins", 24, "row25"},
      {"ConsecutiveWins", 49, "row50"},
      {"ConsecutiveWins", 50, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.counter) + " from " + (row.before ? std::to_string(*row.before) : "missing"));
    AchievementManager& store = *AchievementManager::Instance();
    // The first two rows both expect beginner, so an award held from the row before has to be
    // cleared to be given again.
    for (const auto& info : AchievementManager::achievements) store.ResetAchievement(info.id);
    // The other counters sit between milestones, so that only the row's counter can award.
    for (const char* key : {"TotalPlayed", "TotalWins", "ConsecutiveWins"}) Store(key, 3);
    // Must follow the loop above, which sets this counter to 3 as well. The others go from 3 to 4,
    // which is no milestone.
    Store(row.counter, row.before);
    // Discards what the resets above may have logged, so the next call sees only this win.
    Awarded();

    // A win raises all three counters, so one call serves every row of the table.
    PlayStatistics::RecordWin();
    EXPECT_EQ(Awarded(), row.award ? std::vector<std::string>{row.award} : std::vector<std::string>{});
    EXPECT_EQ(Stored(row.counter), row.before.value_or(0) + 1);
  }
}

TEST_F(PlayStatisticsTest, FirstGamesOnAFreshInstall) {
  struct Row {
    bool won;
    std::vector<std::string> awards;
    // std::nullopt means the key must not exist: the opening loss creates TotalPlayed and nothing
    // else.
    std::optional<int> played, wins, consecutive;
  };
  const Row games[] = {
      {false, {"beginner"}, 1, std::nullopt, std::nullopt},
      {true, {"win1"}, 2, 1, 1},
      {true, {"row2"}, 3, 2, 2},
      {false, {}, 4, 2, 2},  // a loss leaves the win counter for the row milestones as it is
      {true, {}, 5, 3, 3},
  };
  int game = 0;
  for (const Row& row : games) {
    SCOPED_TRACE("game " + std::to_string(++game));
    row.won ? PlayStatistics::RecordWin() : PlayStatistics::RecordLoss();
    EXPECT_EQ(Awarded(), row.awards);
    EXPECT_EQ(Stored("TotalPlayed"), row.played);
    EXPECT_EQ(Stored("TotalWins"), row.wins);
    EXPECT_EQ(Stored("ConsecutiveWins"), row.consecutive);
    EXPECT_EQ(_world->Prefs().PendingChangeCount(), 0u);  // the store was saved
  }
}

TEST_F(PlayStatisticsTest, FirstGameWonAwardsBothFirstMilestones) {
  PlayStatistics::RecordWin();
  // The order is fixed too: the award for games played comes before the one for wins.
  EXPECT_EQ(Awarded(), (std::vector<std::string>{"beginner", "win1"}));
  EXPECT_EQ(Stored("ConsecutiveWins"), 1);
}

TEST_F(PlayStatisticsTest, EveryAwardedIdIsDefinedInTheShippedList) {
  // Walks the table the rules themselves use, so a new milestone without an achievement fails here
  // and is named in the message.
  for (const PlayStatistics::Milestone& milestone : PlayStatistics::Milestones())
    EXPECT_TRUE(AchievementManager::Instance()->CheckExists(milestone.id)) << milestone.id;
}

TEST_F(PlayStatisticsTest, BadStoredCounterAndMissingStoreStillCount) {
  // A counter holding text counts as 0, so the loss makes it 1 and still earns the first award.
  _world->Prefs().SetString("TotalPlayed", "many");
  PlayStatistics::RecordLoss();
  EXPECT_EQ(Stored("TotalPlayed"), 1);
  EXPECT_EQ(Awarded(), (std::vector<std::string>{"beginner"}));

  _world->Runtime().Destroy(AchievementManager::Instance()->Owner());
  // The step lets the destruction take effect, so that the win below finds no manager.
  _world->Step();
  _world->TakeLog();
  // TotalPlayed goes from 1 to 2, which is no milestone, while TotalWins reaches 1. That is why
  // win1 is the award named in the warning.
  PlayStatistics::RecordWin();
  EXPECT_EQ(Stored("TotalPlayed"), 2);
  EXPECT_EQ(Stored("TotalWins"), 1);
  // Kept in a variable because taking the log empties it, and the search needs both ends of the
  // same list.
  const auto log = _world->TakeLog();
  EXPECT_NE(std::find(log.begin(), log.end(),
                      game::test::LogRow{engine::log::Level::Warning,
                                         "[PlayStatistics] No achievement store in this scene; win1 not awarded"}),
            log.end());
}

}  // namespace
