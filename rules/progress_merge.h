// ProgressMergeRules: how this game's rows come together when a preference store that could not be written is
// written again (engine::PreferenceStore::TryAgain, from the menu's save notice). This run's changes meet the
// rows the file holds then, which another run may have changed meanwhile:
//   counters add what this run added    "TotalPlayed", "TotalWins", "ConsecutiveWins" (it only ever rises, so
//                                       the later game's count is the stored one plus this run's wins),
//                                       "StatsPlayed", "StatsWon", "StatsWonIn1" … "StatsWonIn15", "HintsUsed",
//                                       "WinsWithoutHint"
//   the later game's value              "StatsStreak" (this run's, or the stored one carried on by this run's
//                                       wins when no game of this run ended it), "StatsLastRows", the
//                                       statistics' reset marks "StatsHintsFrom" and "StatsDailyFrom"
//   the best of both                    "StatsBestStreak" (a reset in this run stands)
//   the player's choice                 the settings: a change made in this run is set
//   every daily finished on either side "DailyRecord"
// Every other key (the saved games and their marks) keeps the engine's rule: this run's change where it read the
// row, never over a row it did not read.
#pragma once

#include "engine/platform/preference_merge.h"

engine::MergeRules ProgressMergeRules();
