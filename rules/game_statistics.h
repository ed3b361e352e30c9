// GameStatistics: the statistics panel's counters in the preference store, and the one call that records a
// finished game, normal or daily, in every counter of the game.
//
// Keys (integers unless said; a missing key reads as 0):
//   "StatsPlayed", "StatsWon"        finished and won games; while "StatsPlayed" is missing both read as the
//                                    milestone counters "TotalPlayed" and "TotalWins", and the first finished
//                                    game (or a reset) writes them, so they are seeded once; more won than
//                                    played (a damaged store) shows as every game won, reported once, and a
//                                    finished game still adds one to each as stored
//   "StatsStreak", "StatsBestStreak" won games in a row (a loss ends the run) and the longest run
//   "StatsWonIn1" … "StatsWonIn15"   the guess distribution: won games by the rows they used, whatever the
//                                    settings of the board (the daily's ten rows included)
//   "StatsLastRows"                  the rows the last finished game was won in; 0 after a loss (no bar lit)
//   "StatsHintsFrom"                 "HintsUsed" at the last reset: the panel shows the hints used since
//   "StatsDailyFrom"                 the first daily number the daily streaks count since the last reset
// The milestone counters ("TotalPlayed", "TotalWins", "ConsecutiveWins") stay PlayStatistics' alone; a
// reset never touches them, the played dailies, "HintsUsed" or the achievements.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/preference_merge.h"
#include "rules/calendar_date.h"

struct FinishedGame {
  bool won = false;
  int rowsUsed = 0;          // rows played: the winning row's number, or every row of a lost game (1..15)
  std::optional<int> daily;  // the daily's number, when the game was a daily
};

class GameStatistics {
 public:
  static constexpr int kMaxRows = 15;  // the distribution's bars: the board's most rows
  static constexpr std::string_view kPlayed = "StatsPlayed";
  static constexpr std::string_view kWon = "StatsWon";
  static constexpr std::string_view kStreak = "StatsStreak";
  static constexpr std::string_view kBestStreak = "StatsBestStreak";
  static constexpr std::string_view kLastRows = "StatsLastRows";
  static constexpr std::string_view kHintsFrom = "StatsHintsFrom";
  static constexpr std::string_view kDailyFrom = "StatsDailyFrom";
  static constexpr std::string_view kHintsUsed = "HintsUsed";  // written by the hints, only read here
  static std::string WonInKey(int rows);                       // "StatsWonIn<rows>", rows 1..kMaxRows

  struct Panel {
    int played = 0;
    int won = 0;         // never more than played
    int winPercent = 0;  // won * 100 / played, rounded down (100 only when every game was won)
    int streak = 0;
    int bestStreak = 0;
    int dailyStreak = 0;
    int dailyBestStreak = 0;
    int hintsUsed = 0;
    std::array<int, kMaxRows> wonInRows{};  // entry r: games won in r + 1 rows
    int lastWonRows = 0;                    // the bar to highlight (1..15), 0 for none
    friend bool operator==(const Panel&, const Panel&) = default;
  };

  static Panel Read(CalendarDate today);  // what the panel shows; damaged counters read as 0, reported once
  // The end of a game, before its message shows: the panel's counters, the daily's record (for a daily),
  // then the milestone counters and their awards (PlayStatistics), and the store saved.
  static void RecordFinishedGame(const FinishedGame& game);
  static void Reset(CalendarDate today);  // the panel's counters to 0, the store saved

  // "StatsStreak" when a store is written again (rules/progress_merge.h), as the later game would have it: this
  // run's streak when a loss or a reset of this run ended the one before, else the stored streak carried on by
  // this run's wins.
  static engine::MergeRule StreakMergeRule();
  static void ForgetRunForTesting();  // as at the start of a run: no streak ended

 private:
  static inline bool _streakEnded = false;  // a loss or a reset in this run
};
