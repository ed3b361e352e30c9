#include "rules/game_statistics.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/assert.h"
#include "engine/platform/preference_store.h"
#include "rules/board_settings.h"
#include "rules/daily_code.h"
#include "rules/daily_record.h"
#include "rules/play_statistics.h"
#include "rules/stored_value.h"

static_assert(GameStatistics::kMaxRows == BoardSettings::kNumTrials.max, "one bar per row the board can have");

namespace {

constexpr std::string_view kOwner = "GameStatistics";

int Count(std::string_view key) {
  return stored::Count(kOwner, key);
}

int Raised(int value) {
  return value < INT_MAX ? value + 1 : value;  // an edited store at the top stays there
}

struct PlayedAndWon {
  int played;
  int won;
};

// The counters as stored, or the milestone counters they are seeded from. An edited store may claim more
// games won than played: the panel never shows more, but a finished game counts on from what is stored, so
// that no counter is ever written back lower than it was.
PlayedAndWon StoredPlayedAndWon() {
  if (engine::Prefs().HasKey(GameStatistics::kPlayed))
    return {Count(GameStatistics::kPlayed), Count(GameStatistics::kWon)};
  return {stored::Count("PlayStatistics", PlayStatistics::kTotalPlayed),
          stored::Count("PlayStatistics", PlayStatistics::kTotalWins)};
}

}  // namespace

std::string GameStatistics::WonInKey(int rows) {
  ENGINE_ASSERT(rows >= 1 && rows <= kMaxRows, "GameStatistics::WonInKey: rows are 1 to 15");
  return "StatsWonIn" + std::to_string(rows);
}

GameStatistics::Panel GameStatistics::Read(CalendarDate today) {
  Panel panel;
  const PlayedAndWon counts = StoredPlayedAndWon();
  panel.played = counts.played;
  panel.won = std::min(counts.won, counts.played);
  if (counts.won > counts.played)
    stored::ReportOnce("[GameStatistics] " + std::to_string(counts.won) + " games won but " +
                       std::to_string(counts.played) + " played; shown as " + std::to_string(panel.won) + " won");
  if (panel.played > 0)
    panel.winPercent = static_cast<int>(std::min<std::int64_t>(std::int64_t{panel.won} * 100 / panel.played, 100));
  panel.streak = Count(kStreak);
  panel.bestStreak = std::max(Count(kBestStreak), panel.streak);
  const int dailyFrom = std::max(Count(kDailyFrom), 1);
  panel.dailyStreak = DailyRecord::CurrentStreak(today, dailyFrom);
  panel.dailyBestStreak = DailyRecord::BestStreak(dailyFrom);
  panel.hintsUsed = std::max(Count(kHintsUsed) - Count(kHintsFrom), 0);
  for (int rows = 1; rows <= kMaxRows; ++rows)
    panel.wonInRows[static_cast<std::size_t>(rows - 1)] = Count(WonInKey(rows));
  const int last = Count(kLastRows);
  panel.lastWonRows = last <= kMaxRows ? last : 0;
  return panel;
}

void GameStatistics::RecordFinishedGame(const FinishedGame& game) {
  ENGINE_ASSERT(game.rowsUsed >= 1 && game.rowsUsed <= kMaxRows,
                "GameStatistics::RecordFinishedGame: rowsUsed is the number of rows played, 1 to 15");
  _streakEnded = _streakEnded || !game.won;
  engine::PreferenceStore& prefs = engine::Prefs();
  // Seeded before the milestone counters count this game, so that it is counted once.
  const PlayedAndWon counts = StoredPlayedAndWon();
  prefs.SetInt(kPlayed, Raised(counts.played));
  prefs.SetInt(kWon, game.won ? Raised(counts.won) : counts.won);
  const int streak = game.won ? Raised(Count(kStreak)) : 0;
  prefs.SetInt(kStreak, streak);
  prefs.SetInt(kBestStreak, std::max(Count(kBestStreak), streak));
  if (game.won) prefs.SetInt(WonInKey(game.rowsUsed), Raised(Count(WonInKey(game.rowsUsed))));
  prefs.SetInt(kLastRows, game.won ? game.rowsUsed : 0);

  if (game.daily) DailyRecord::Finish(*game.daily, game.won, game.rowsUsed);  // saves the store
  if (game.won) {
    PlayStatistics::RecordWin();  // saves the store
  } else {
    PlayStatistics::RecordLoss();
  }
}

void GameStatistics::Reset(CalendarDate today) {
  _streakEnded = true;
  engine::PreferenceStore& prefs = engine::Prefs();
  // Written as 0 rather than deleted: a missing "StatsPlayed" would seed from the milestone counters again.
  prefs.SetInt(kPlayed, 0);
  prefs.SetInt(kWon, 0);
  prefs.SetInt(kStreak, 0);
  prefs.SetInt(kBestStreak, 0);
  for (int rows = 1; rows <= kMaxRows; ++rows)
    if (prefs.HasKey(WonInKey(rows))) prefs.DeleteKey(WonInKey(rows));
  prefs.SetInt(kLastRows, 0);
  prefs.SetInt(kHintsFrom, Count(kHintsUsed));

  // The daily streaks count from the next daily not yet finished: today's, or tomorrow's once today's is
  // done; without a daily today (a clock before the first), from the day after the last one finished.
  int dailyFrom = 1;
  if (const std::optional<int> number = DailyCode::Number(today)) {
    dailyFrom = DailyRecord::Find(*number) ? *number + 1 : *number;
  } else if (const std::vector<DailyRecord::Day> days = DailyRecord::Days(); !days.empty()) {
    dailyFrom = Raised(days.back().number);
  }
  prefs.SetInt(kDailyFrom, dailyFrom);
  prefs.Save();
}

engine::MergeRule GameStatistics::StreakMergeRule() {
  return _streakEnded ? engine::MergeRules::Later() : engine::MergeRules::Add();
}

void GameStatistics::ForgetRunForTesting() {
  _streakEnded = false;
}
