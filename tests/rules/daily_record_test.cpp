// The daily's record: one game a day whatever the clock does, the daily in progress across midnight, the
// streaks across missed days, and damaged records read as nothing played without touching anything else.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rules/daily_code.h"
#include "rules/daily_record.h"
#include "rules/stored_value.h"
#include "tests/utility/test_world.h"

namespace {

using Day = DailyRecord::Day;
using State = DailyRecord::State;

// The numbering starts with 1 on 1 December 2026, so 10 January 2027 is 31 + 10 = 41. The
// neighbouring days let the tests move the clock one day either way.
constexpr CalendarDate kJan10{2027, 1, 10};  // Daily #41
constexpr CalendarDate kJan11{2027, 1, 11};  // Daily #42
constexpr CalendarDate kJan9{2027, 1, 9};    // Daily #40

// A daily's unfinished game with `rows` guesses of colours 0..4, as the turn cycle would save it.
SaveGame DailyGameAfter(int number, int rows) {
  SaveGame game;
  game.saveCode = DailyCode::Code(number);
  // The table gets its full length even when few rows are played; the rows past `rows` stay
  // default trials. `rows` must not exceed kNumTrials, since the loop below indexes without a
  // check.
  game.saveTrial.resize(DailyCode::kNumTrials);
  for (int row = 0; row < rows; ++row) {
    Trial& trial = game.saveTrial[static_cast<std::size_t>(row)];
    trial.TriedCode = {0, 1, 2, 3, 4};
    // The clues come from the game's own scoring of this guess against this day's code, so the
    // save agrees with itself.
    trial.Clues = Trial::CluesFor(trial.TriedCode, game.saveCode);
    trial.ColorMap = {1, 1, 1, 1, 1, 0, 0, 0};
  }
  game.saveTurn = rows;
  game.numColors = DailyCode::kNumColors;
  return game;
}

// Gives each test its own TestWorld, and with it a preference store and a log. The memory of which
// damage was already reported lies outside that world, so it is cleared before and after each
// test; otherwise a warning raised in one test could be missing in the next.
class DailyRecordTest : public testing::Test {
 protected:
  DailyRecordTest() { stored::ForgetReportsForTesting(); }
  ~DailyRecordTest() override { stored::ForgetReportsForTesting(); }

  engine::PreferenceStore& Prefs() { return _world.Prefs(); }
  // TakeLog empties the log, so each call gives the warnings since the last one. Tests also call
  // it for that effect alone, to drop what their setup logged.
  std::vector<std::string> Warnings() {
    std::vector<std::string> texts;
    for (const auto& row : _world.TakeLog())
      if (row.level == engine::log::Level::Warning) texts.push_back(row.text);
    return texts;
  }

  game::test::TestWorld _world;
};

TEST_F(DailyRecordTest, OneGameADayWhateverTheClockSays) {
  EXPECT_EQ(DailyRecord::MenuEntry(kJan10), (DailyRecord::Entry{41, State::NotPlayed, 0}));

  std::optional<DailyRecord::Start> start = DailyRecord::Begin(kJan10);
  ASSERT_TRUE(start);
  EXPECT_EQ(start->number, 41);
  EXPECT_EQ(start->code, DailyCode::Code(41));
  EXPECT_FALSE(start->saved);
  EXPECT_EQ(Prefs().PendingChangeCount(), 0u);  // marked in progress and saved before the first guess
  EXPECT_EQ(DailyRecord::MenuEntry(kJan10), (DailyRecord::Entry{41, State::InProgress, 0}));

  // Two guesses, then midnight: the daily started yesterday goes on as yesterday's.
  DailyRecord::SaveProgress(41, DailyGameAfter(41, 2));
  EXPECT_EQ(DailyRecord::MenuEntry(kJan11), (DailyRecord::Entry{41, State::InProgress, 0}));
  // The stored day wins over the date passed in: with 41 in progress, 11 January yields 41 and not
  // 42.
  start = DailyRecord::Begin(kJan11);
  ASSERT_TRUE(start);
  EXPECT_EQ(start->number, 41);
  EXPECT_EQ(start->saved, DailyGameAfter(41, 2));

  // Finishing has three effects checked here: the result goes into the record, both in-progress
  // keys are removed and no change is left unsaved.
  DailyRecord::Finish(41, false, 10);
  EXPECT_EQ(Prefs().PendingChangeCount(), 0u);
  EXPECT_FALSE(Prefs().HasKey(DailyRecord::kGameKey));
  EXPECT_FALSE(Prefs().HasKey(DailyRecord::kGameDayKey));
  EXPECT_EQ(DailyRecord::Days(), (std::vector<Day>{{41, false, 10}}));

  // Today's is open; the clock moved back to the lost day finds it played and gives no second try.
  EXPECT_EQ(DailyRecord::MenuEntry(kJan11), (DailyRecord::Entry{42, State::NotPlayed, 0}));
  EXPECT_EQ(DailyRecord::MenuEntry(kJan10), (DailyRecord::Entry{41, State::Lost, 10}));
  EXPECT_FALSE(DailyRecord::Begin(kJan10));

  ASSERT_TRUE(DailyRecord::Begin(kJan11));
  DailyRecord::Finish(42, true, 3);
  EXPECT_FALSE(DailyRecord::Begin(kJan11));
  EXPECT_EQ(DailyRecord::MenuEntry(kJan11), (DailyRecord::Entry{42, State::Won, 3}));

  // A day missed and reached again by moving the clock back is played once; a day far ahead and the clock
  // set right again lose nothing.
  ASSERT_TRUE(DailyRecord::Begin(kJan9));
  DailyRecord::Finish(40, true, 5);
  ASSERT_TRUE(DailyRecord::Begin({2027, 3, 1}));
  DailyRecord::Finish(91, true, 7);
  EXPECT_FALSE(DailyRecord::Begin(kJan9));
  EXPECT_FALSE(DailyRecord::Begin({2027, 3, 1}));
  // The days were finished in the order 41, 42, 40, 91 but come back sorted by number.
  EXPECT_EQ(DailyRecord::Days(), (std::vector<Day>{{40, true, 5}, {41, false, 10}, {42, true, 3}, {91, true, 7}}));
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(DailyRecordTest, TheDailyLeavesTheSavedNormalGameAlone) {
  Prefs().SetString("LastGame", "{\"not\":\"the daily's\"}");
  Prefs().SetInt("ContinueLast", 1);

  ASSERT_TRUE(DailyRecord::Begin(kJan10));
  DailyRecord::SaveProgress(41, DailyGameAfter(41, 3));
  // A second Begin on the same day resumes the daily rather than refusing it, because it is not
  // finished yet; the saved rows come with it.
  ASSERT_TRUE(DailyRecord::Begin(kJan10)->saved);
  DailyRecord::Finish(41, true, 4);

  EXPECT_EQ(Prefs().GetString("LastGame"), "{\"not\":\"the daily's\"}");
  EXPECT_EQ(Prefs().TryGetInt("ContinueLast"), 1);
  EXPECT_TRUE(Warnings().empty());
}

// 30 November 2026 is the day before number 1. The menu gets a default Entry, and the refused
// Begin must not leave a day marked as in progress.
TEST_F(DailyRecordTest, NoDailyBeforeTheFirstDay) {
  EXPECT_EQ(DailyRecord::MenuEntry({2026, 11, 30}), DailyRecord::Entry{});
  EXPECT_FALSE(DailyRecord::Begin({2026, 11, 30}));
  EXPECT_FALSE(Prefs().HasKey(DailyRecord::kGameDayKey));
}

// Finish works without a Begin before it. The second call for 41 leaves the record as it was, even
// though it claims a win, and logs a warning.
TEST_F(DailyRecordTest, AFinishedDailyKeepsItsFirstResult) {
  DailyRecord::Finish(41, false, 10);
  DailyRecord::Finish(41, true, 2);
  EXPECT_EQ(DailyRecord::Days(), (std::vector<Day>{{41, false, 10}}));
  EXPECT_EQ(Warnings(),
            (std::vector<std::string>{"[DailyRecord] Daily #41 was already finished; its first result is kept"}));
}

// The current streak is the run of won days that ends today or, while today is unplayed,
// yesterday. With 1 to 3 won, today 4 still gives 3, but today 5 gives 0 because 4 was missed. The
// best streak does not depend on today: days 5 and 6 count as 2 even when the clock says 3.
TEST_F(DailyRecordTest, StreaksCountWonDaysInARowAndBreakOnALossOrAMissedDay) {
  struct Row {
    const char* name;
    std::vector<Day> days;
    int today;  // daily number of today
    // Days before this number are left out of both streaks: with 1 to 3 won and `from` at 3, day 3
    // alone counts and both streaks are 1.
    int from;   // the statistics' reset
    int current, best;
  };
  const Row rows[] = {
      {"three won up to today", {{1, true, 3}, {2, true, 3}, {3, true, 3}}, 3, 1, 3, 3},
      {"today still open", {{1, true, 3}, {2, true, 3}, {3, true, 3}}, 4, 1, 3, 3},
      {"yesterday missed", {{1, true, 3}, {2, true, 3}, {3, true, 3}}, 5, 1, 0, 3},
      {"a loss between", {{1, true, 3}, {2, false, 10}, {3, true, 3}, {4, true, 3}}, 4, 1, 2, 2},
      {"a missed day between", {{1, true, 3}, {2, true, 3}, {4, true, 3}}, 4, 1, 1, 2},
      {"lost today", {{1, true, 3}, {2, true, 3}, {3, false, 10}}, 3, 1, 0, 2},
      {"won days ahead of a clock set back", {{5, true, 3}, {6, true, 3}}, 3, 1, 0, 2},
      {"counted since a reset", {{1, true, 3}, {2, true, 3}, {3, true, 3}}, 3, 3, 1, 1},
      {"nothing played", {}, 3, 1, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The rows share one store. Without this, Finish would find days such as 1 already played and
    // keep the previous row's results.
    Prefs().DeleteKey(DailyRecord::kRecordKey);
    for (const Day& day : row.days) DailyRecord::Finish(day.number, day.won, day.rows);
    EXPECT_EQ(DailyRecord::CurrentStreak(DailyCode::Date(row.today), row.from), row.current);
    EXPECT_EQ(DailyRecord::BestStreak(row.from), row.best);
  }
}

TEST_F(DailyRecordTest, DamagedRecordReadsAsNotPlayedReportedOnceAndTouchesNothingElse) {
  struct Row {
    const char* name;
    std::optional<int> asInt;
    std::string text;
    std::vector<Day> readable;
    std::string warning;
  };
  // 2000 arrays opened and none closed: the reader must turn this down as unreadable instead of
  // recursing until the stack runs out.
  const std::string deep(2000, '[');
  const Row rows[] = {
      {"an integer", 7, "", {}, "[DailyRecord] DailyRecord holds no text; read as no daily played"},
      {"not JSON",
       std::nullopt,
       "{\"days\":[{\"day\":41,",
       {},
       "[DailyRecord] DailyRecord is unreadable; read as no daily played"},
      {"no days", std::nullopt, "{\"days\":5}", {}, "[DailyRecord] DailyRecord is unreadable; read as no daily played"},
      {"an array", std::nullopt, "[]", {}, "[DailyRecord] DailyRecord is unreadable; read as no daily played"},
      {"nested deep", std::nullopt, deep, {}, "[DailyRecord] DailyRecord is unreadable; read as no daily played"},
      {"one bad entry",
       std::nullopt,
       "{\"days\":[{\"day\":40,\"won\":true,\"rows\":4},{\"day\":41,\"won\":\"yes\",\"rows\":4}]}",
       {{40, true, 4}},
       "[DailyRecord] DailyRecord entry 1 is unreadable; skipped"},
      {"rows out of range",
       std::nullopt,
       "{\"days\":[{\"day\":41,\"won\":true,\"rows\":11}]}",
       {},
       "[DailyRecord] DailyRecord entry 0 is unreadable; skipped"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row expects its own warning, and a damaged record is reported once until this is
    // called.
    stored::ForgetReportsForTesting();
    Prefs().DeleteKey(DailyRecord::kDamagedKey);
    Prefs().SetString("LastGame", "kept");
    Prefs().SetInt("TotalPlayed", 12);
    if (row.asInt) {
      Prefs().SetInt(DailyRecord::kRecordKey, *row.asInt);
    } else {
      Prefs().SetString(DailyRecord::kRecordKey, row.text);
    }
    Warnings();

    EXPECT_EQ(DailyRecord::Days(), row.readable);
    EXPECT_EQ(DailyRecord::MenuEntry(kJan10), (DailyRecord::Entry{41, State::NotPlayed, 0}));
    EXPECT_EQ(DailyRecord::BestStreak(), row.readable.empty() ? 0 : 1);
    EXPECT_EQ(Warnings(), (std::vector<std::string>{row.warning}));  // once, for three reads

    // The day is played; the unreadable text is kept aside, the readable days stay, nothing else changes.
    ASSERT_TRUE(DailyRecord::Begin(kJan10));
    DailyRecord::Finish(41, true, 6);
    std::vector<Day> expected = row.readable;
    expected.push_back({41, true, 6});
    EXPECT_EQ(DailyRecord::Days(), expected);
    // The whole stored text is kept, readable entries included; an integer is kept as its decimal
    // digits, so 7 becomes "7".
    EXPECT_EQ(Prefs().GetString(DailyRecord::kDamagedKey), row.asInt ? std::to_string(*row.asInt) : row.text);
    EXPECT_EQ(Prefs().GetString("LastGame"), "kept");
    EXPECT_EQ(Prefs().TryGetInt("TotalPlayed"), 12);
    EXPECT_TRUE(Warnings().empty());
  }
}

// The day number and the rows are stored under separate keys, so one can be damaged while the
// other is still good. The rows are checked against the day's code: a save for 40 found under day
// 41 is dropped.
TEST_F(DailyRecordTest, DamagedProgressKeepsTheDayAndLosesOnlyTheRows) {
  // A save that is no game, or another code's game: the day goes on from its first row.
  for (const std::string& text : {std::string("garbage"), DailyGameAfter(40, 2).ToJson()}) {
    SCOPED_TRACE(text);
    stored::ForgetReportsForTesting();
    Prefs().SetInt(DailyRecord::kGameDayKey, 41);
    Prefs().SetString(DailyRecord::kGameKey, text);
    const std::optional<DailyRecord::Start> start = DailyRecord::Begin(kJan11);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->number, 41);
    EXPECT_FALSE(start->saved);
    EXPECT_EQ(Warnings().size(), 1u);
  }

  // A day number that is no number, or names a finished daily, is no daily in progress: today's starts
  // and the stale rows go.
  DailyRecord::Finish(40, true, 4);
  // The first pass stores a fitting number with the wrong type, the second a proper integer that
  // names daily 40, finished just above.
  for (const bool asText : {true, false}) {
    stored::ForgetReportsForTesting();
    if (asText) {
      Prefs().SetString(DailyRecord::kGameDayKey, "41");
    } else {
      Prefs().SetInt(DailyRecord::kGameDayKey, 40);
    }
    Prefs().SetString(DailyRecord::kGameKey, DailyGameAfter(40, 2).ToJson());
    // Drops what the setup logged, so that the count below covers the two InProgress reads alone.
    Warnings();
    EXPECT_EQ(DailyRecord::InProgress(), std::nullopt);
    EXPECT_EQ(DailyRecord::InProgress(), std::nullopt);
    EXPECT_EQ(Warnings().size(), 1u);
    const std::optional<DailyRecord::Start> start = DailyRecord::Begin(kJan11);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->number, 42);
    EXPECT_FALSE(Prefs().HasKey(DailyRecord::kGameKey));
    EXPECT_EQ(DailyRecord::InProgress(), 42);
    Prefs().DeleteKey(DailyRecord::kGameDayKey);
  }
}

}  // namespace
