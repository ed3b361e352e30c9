// The game's rows written again after a run whose store could not be written (rules/progress_merge.h): games
// finished on a read-only file and on a file that could not be read at all, then merged with what another run
// wrote meanwhile. The file is made unwritable by file faults (tests may run as root, where a chmod stops nothing).
#include "rules/progress_merge.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <variant>

#include "achievements/achievement_manager.h"
#include "engine/platform/preference_store.h"
#include "rules/game_statistics.h"
#include "rules/stored_value.h"
#include "tests/support/file_faults.h"
#include "tests/utility/desktop_only.h"
#include "tests/utility/test_world.h"

namespace {

using Tarvo::Utility::AchievementManager;
using Stored = std::variant<std::monostate, int, std::string>;

Stored Read(const engine::PreferenceStore& store, const std::string& key) {
  if (!store.HasKey(key)) return {};
  if (const std::optional<int> number = store.TryGetInt(key)) return *number;
  return store.GetString(key);
}

// The player's history as the file holds it before this run.
const std::pair<std::string, Stored> kHistory[] = {
    {"StatsPlayed", 10},      {"StatsWon", 6},          {"StatsWonIn4", 2},        {"StatsStreak", 2},
    {"StatsBestStreak", 4},   {"StatsLastRows", 4},     {"TotalPlayed", 10},       {"TotalWins", 6},
    {"ConsecutiveWins", 6},   {"HintsUsed", 3},         {"UseSound", 0},           {"CodeLength", 4},
    {"LastGame", std::string("{\"saveTurn\":3}")},
    {"DailyRecord", std::string("{\"days\":[{\"day\":40,\"won\":true,\"rows\":5}]}")},
};

class ProgressMergeTest : public testing::Test {
 protected:
  void SetUp() override {
    VASKOR_DESKTOP_ONLY("file faults stand in front of the C library");
    AchievementManager::ResetForTesting();
    stored::ForgetReportsForTesting();
    GameStatistics::ForgetRunForTesting();
    engine::PreferenceStore seed(File());
    for (const auto& [key, value] : kHistory) Set(seed, key, value);
    ASSERT_TRUE(seed.Save());
  }
  void TearDown() override {
    vaskor_faults_clear();
    engine::PreferenceStore::SetOpenRetryTime(std::chrono::milliseconds(2000));
    _world.reset();
    _store.reset();
    AchievementManager::ResetForTesting();
    GameStatistics::ForgetRunForTesting();
  }

  std::filesystem::path File() const { return _world->DataFolder() / engine::PreferenceStore::kFileName; }
  static void Set(engine::PreferenceStore& store, const std::string& key, const Stored& value) {
    if (const int* number = std::get_if<int>(&value)) store.SetInt(key, *number);
    if (const std::string* text = std::get_if<std::string>(&value)) store.SetString(key, *text);
  }

  // This run, on the file as the faults leave it, with the achievement store the finished games award through.
  void Start() {
    _store = std::make_unique<engine::PreferenceStore>(File());
    engine::SetCurrentPrefs(_store.get());
    _world->Runtime().CreateObject("Achievements").AddComponent<AchievementManager>();
    _world->Step();
  }

  // Another run, meanwhile, once the file can be written again: three games won in 2 rows, and Daily #39.
  void AnotherRunPlayed() {
    engine::PreferenceStore other(File());
    const std::pair<std::string, Stored> played[] = {
        {"StatsPlayed", 13},     {"StatsWon", 9},     {"StatsWonIn2", 3},      {"StatsStreak", 5},
        {"StatsBestStreak", 5},  {"StatsLastRows", 2}, {"TotalPlayed", 13},    {"TotalWins", 9},
        {"ConsecutiveWins", 9},
        {"DailyRecord", std::string("{\"days\":[{\"day\":39,\"won\":true,\"rows\":3},"
                                    "{\"day\":40,\"won\":true,\"rows\":5}]}")},
    };
    for (const auto& [key, value] : played) Set(other, key, value);
    ASSERT_TRUE(other.Save());
  }

  void ExpectFile(std::initializer_list<std::pair<std::string, Stored>> rows) {
    const engine::PreferenceStore reopened(File());
    for (const auto& [key, value] : rows) {
      EXPECT_EQ(Read(reopened, key), value) << key;
      EXPECT_EQ(Read(*_store, key), value) << key << ", as this run goes on with it";
    }
  }

  std::unique_ptr<game::test::TestWorld> _world = std::make_unique<game::test::TestWorld>();
  std::unique_ptr<engine::PreferenceStore> _store;
};

// Read whole at start: the run counts on from the player's own figures, and its games join the other run's.
TEST_F(ProgressMergeTest, GamesOfAReadOnlyRunJoinWhatAnotherRunWroteMeanwhile) {
  ASSERT_EQ(vaskor_faults_add("openw", "preferences.sqlite3", EACCES, -1), 0);
  Start();
  ASSERT_EQ(_store->GetAccess(), engine::PreferenceStore::Access::ReadOnly);
  EXPECT_EQ(GameStatistics::Read(CalendarDate{2027, 1, 10}).played, 10) << "the player's own figures";
  GameStatistics::RecordFinishedGame({true, 4, std::nullopt});  // won in 4 rows
  GameStatistics::RecordFinishedGame({false, 10, 41});          // Daily #41 lost
  _store->SetInt("UseSound", 1);                                // the player switched the sound on
  EXPECT_TRUE(_store->SaveFails());

  vaskor_faults_clear();
  AnotherRunPlayed();
  ASSERT_TRUE(_store->TryAgain(ProgressMergeRules()));
  ExpectFile({
      {"StatsPlayed", 15},     // 13 + this run's 2
      {"StatsWon", 10},        // 9 + 1
      {"StatsWonIn4", 3},      // 2 + 1
      {"StatsWonIn2", 3},      // the other run's, untouched here
      {"StatsStreak", 0},      // this run's loss ended it
      {"StatsBestStreak", 5},  // the other run's was better
      {"StatsLastRows", 0},    // the later game: this run's loss
      {"TotalPlayed", 15},
      {"TotalWins", 10},
      {"ConsecutiveWins", 10},  // it only rises: 9 + this run's win
      {"UseSound", 1},
      {"CodeLength", 4},
      {"LastGame", std::string("{\"saveTurn\":3}")},
      {"DailyRecord", std::string("{\"days\":[{\"day\":39,\"won\":true,\"rows\":3},{\"day\":40,\"won\":true,"
                                  "\"rows\":5},{\"day\":41,\"won\":false,\"rows\":10}]}")},
  });
}

// Nothing read at start: the run goes on defaults, and what it computed from them never replaces a row.
TEST_F(ProgressMergeTest, ARunThatReadNothingAddsItsGamesAndLeavesEveryOtherRowAlone) {
  ASSERT_EQ(vaskor_faults_add("open", "preferences.sqlite3", EACCES, -1), 0);
  engine::PreferenceStore::SetOpenRetryTime(std::chrono::milliseconds(0));
  Start();
  ASSERT_EQ(_store->GetAccess(), engine::PreferenceStore::Access::Unread);
  _store->SetDefaultInt("UseSound", 1);  // the menu's first-run default, as it seemed
  GameStatistics::RecordFinishedGame({true, 4, std::nullopt});
  GameStatistics::RecordFinishedGame({true, 3, std::nullopt});
  _store->SetString("LastGame", "{\"saveTurn\":1}");  // a new game begun on top of nothing
  _store->SetInt("NumTrials", 9);                      // the player's choice

  vaskor_faults_clear();
  AnotherRunPlayed();
  ASSERT_TRUE(_store->TryAgain(ProgressMergeRules()));
  ExpectFile({
      {"StatsPlayed", 15},
      {"StatsWon", 11},
      {"StatsWonIn4", 3},
      {"StatsWonIn3", 1},
      {"StatsStreak", 7},      // no game of this run ended it: 5 carried on by two wins
      {"StatsBestStreak", 5},  // the higher one; the panel shows the streak where it is higher
      {"StatsLastRows", 3},
      {"TotalPlayed", 15},
      {"TotalWins", 11},
      {"ConsecutiveWins", 11},
      {"UseSound", 0},                                // the default yields to the player's row
      {"LastGame", std::string("{\"saveTurn\":3}")},  // a row this run never read stays
      {"NumTrials", 9},
      {"CodeLength", 4},
  });
}

}  // namespace
