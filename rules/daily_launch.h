// DailyLaunch: the menu's word to the next board scene that it plays a daily, held in memory only. The menu
// begins the daily (DailyRecord::Begin) and hands its start over here; the board's turn cycle takes it when it
// is created. The store cannot say this on its own: "DailyGameDay" stays set while a daily is in progress,
// also when the player leaves it and starts a normal game meanwhile. Taken once, the word is gone, so the
// board that play-again loads after a daily plays a normal game.
#pragma once

#include <optional>

#include "rules/daily_record.h"

class DailyLaunch {
 public:
  static void Request(DailyRecord::Start start);     // the next board plays this daily
  static std::optional<DailyRecord::Start> Take();  // the daily asked for, once; nullopt: a normal game
  static bool IsRequested();                         // a daily waits for the next board
  static void ClearForTesting();                     // no daily asked for
};
