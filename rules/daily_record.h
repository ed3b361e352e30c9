// DailyRecord: which dailies were played and how they ended, the daily in progress, and the daily streaks,
// all in the preference store. One game a day: a daily that was finished, won or lost, is never offered
// again, whatever the device's clock says later.
//
// Keys (the daily never reads, writes or deletes "LastGame" or "ContinueLast"):
//   "DailyRecord"        string  every finished daily: {"days":[{"day":42,"won":true,"rows":6},…]}, by day
//   "DailyRecordDamaged" string  an unreadable "DailyRecord", kept aside when a finished daily replaces it
//   "DailyGame"          string  the daily in progress, in the JSON of "LastGame" (SaveGame)
//   "DailyGameDay"       int     the number of the daily in progress, set when it starts
//
// The clock. The record keeps the day numbers themselves, not "the last day played", so a clock moved back to
// a played day finds it played, a clock moved forward and back again loses nothing, and a day missed and
// reached again by moving the clock back may still be played once. A daily keeps the day it was started on
// ("DailyGameDay"), so one started before midnight, or before a clock change, stays that day's daily.
//
// Damage. An unreadable record (wrong type, not JSON) is reported once and read as no daily played; an
// unreadable entry is skipped; nothing else is touched. An unreadable "DailyGame" plays its day from the first
// row: the day's code comes from the date, so only the rows are lost.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/platform/preference_merge.h"
#include "rules/calendar_date.h"
#include "rules/save_game.h"

class DailyRecord {
 public:
  static constexpr std::string_view kRecordKey = "DailyRecord";
  static constexpr std::string_view kDamagedKey = "DailyRecordDamaged";
  static constexpr std::string_view kGameKey = "DailyGame";
  static constexpr std::string_view kGameDayKey = "DailyGameDay";

  struct Day {  // one finished daily
    int number = 0;
    bool won = false;
    int rows = 0;  // rows used, 1..DailyCode::kNumTrials
    friend bool operator==(const Day&, const Day&) = default;
  };

  enum class State { Unavailable, NotPlayed, InProgress, Won, Lost };
  struct Entry {     // what the menu's daily entry shows
    int number = 0;  // 0 with Unavailable
    State state = State::Unavailable;
    int rows = 0;  // rows used, with Won and Lost
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  struct Start {  // the daily the board is to play
    int number = 0;
    std::vector<std::int32_t> code;  // DailyCode::Code(number)
    std::optional<SaveGame> saved;   // the rows played so far, when it is continued
  };

  static std::vector<Day> Days();              // every finished daily, by number; damage read as none
  static std::optional<Day> Find(int number);  // that daily, if it was finished
  static std::optional<int> InProgress();      // the number of a daily started and not finished
  static Entry MenuEntry(CalendarDate today);  // the daily in progress, else today's (Unavailable before #1)
  // The daily to play: the one in progress (any day), else today's when it was not finished (then marked
  // in progress and the store saved); nullopt when today's was finished or there is no daily today.
  static std::optional<Start> Begin(CalendarDate today);
  static void SaveProgress(int number, const SaveGame& game);  // after a guess that does not end it; saves
  // Records the end of a daily and clears its progress, then saves. A daily already recorded keeps its
  // first result (a warning): the record never gives a second try.
  static void Finish(int number, bool won, int rows);

  // Dailies won on consecutive days, counting only days numbered fromNumber or later (the statistics'
  // reset). The current run ends today, or yesterday while today's daily is not finished; a lost or a
  // missed day breaks it. Days after today (a clock moved back) count for the best run only.
  static int CurrentStreak(CalendarDate today, int fromNumber = 1);
  static int BestStreak(int fromNumber = 1);

  // "DailyRecord" when a store is written again (rules/progress_merge.h): the dailies finished on either side.
  static engine::MergeRule MergeRule();
};
