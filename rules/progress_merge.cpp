#include "rules/progress_merge.h"

#include <string>

#include "engine/platform/motion.h"
#include "rules/board_settings.h"
#include "rules/daily_record.h"
#include "rules/game_statistics.h"
#include "rules/hint_counters.h"
#include "rules/play_statistics.h"

namespace {

// The settings the menu stores, by their keys (their owners, the menu, the text manager and the board, sit above
// this folder): what the player chose in this run is the choice.
constexpr std::string_view kSettings[] = {
    BoardSettings::kCodeLength.key, BoardSettings::kNumTrials.key, BoardSettings::kNumColors.key,
    "UseSound", "UseMusic", "SELECTED_LANGUAGE", "languageSettings", "PinSymbols", engine::kReduceMotionKey,
    "Consent",
};

}  // namespace

engine::MergeRules ProgressMergeRules() {
  engine::MergeRules rules;
  for (const std::string_view counter :
       {PlayStatistics::kTotalPlayed, PlayStatistics::kTotalWins, PlayStatistics::kConsecutiveWins,
        GameStatistics::kPlayed, GameStatistics::kWon, HintCounters::kHintsUsed, HintCounters::kWinsWithoutHint})
    rules.Set(std::string(counter), engine::MergeRules::Add());
  for (int rows = 1; rows <= GameStatistics::kMaxRows; ++rows)
    rules.Set(GameStatistics::WonInKey(rows), engine::MergeRules::Add());
  rules.Set(std::string(GameStatistics::kStreak), GameStatistics::StreakMergeRule());
  for (const std::string_view later : {GameStatistics::kLastRows, GameStatistics::kHintsFrom, GameStatistics::kDailyFrom})
    rules.Set(std::string(later), engine::MergeRules::Later());
  rules.Set(std::string(GameStatistics::kBestStreak), engine::MergeRules::Max());
  for (const std::string_view setting : kSettings) rules.Set(std::string(setting), engine::MergeRules::Later());
  rules.Set(std::string(DailyRecord::kRecordKey), DailyRecord::MergeRule());
  return rules;
}
