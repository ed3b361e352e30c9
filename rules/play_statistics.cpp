/*
 * Counts finished games in the preference store and awards an achievement when a counter reaches a
 * milestone. A win raises three counters and a loss one, each through Update(), and the store is
 * saved once after them. Update() looks up the milestone by the value stored before this game and
 * then writes the raised value.
 */
#include "rules/play_statistics.h"

#include <climits>
#include <string>

#include "achievements/achievement_manager.h"
#include "engine/core/log.h"
#include "engine/platform/preference_store.h"

namespace {

// The number in each row is the count before the game being recorded: 9 under kTotalPlayed matches
// while the tenth game is added.
constexpr PlayStatistics::Milestone kMilestones[] = {
    {PlayStatistics::kTotalPlayed, 0, "beginner"},     {PlayStatistics::kTotalPlayed, 9, "novice"},
    {PlayStatistics::kTotalPlayed, 49, "experienced"}, {PlayStatistics::kTotalPlayed, 99, "skilled"},
    {PlayStatistics::kTotalPlayed, 249, "expert"},     {PlayStatistics::kTotalPlayed, 499, "master"},
    {PlayStatistics::kTotalPlayed, 999, "godlike"},    {PlayStatistics::kTotalWins, 0, "win1"},
    {PlayStatistics::kTotalWins, 4, "win5"},           {PlayStatistics::kTotalWins, 9, "win10"},
    {PlayStatistics::kTotalWins, 49, "win50"},         {PlayStatistics::kTotalWins, 99, "win100"},
    {PlayStatistics::kConsecutiveWins, 1, "row2"},     {PlayStatistics::kConsecutiveWins, 4, "row5"},
    {PlayStatistics::kConsecutiveWins, 9, "row10"},    {PlayStatistics::kConsecutiveWins, 24, "row25"},
    {PlayStatistics::kConsecutiveWins, 49, "row50"},
};

// The match is exact, not "at least", so a counter edited from 5 to 20 gets no award for the
// milestones it skipped.
const PlayStatistics::Milestone* Find(std::string_view counter, int stored) {
  for (const auto& milestone : kMilestones)
    if (milestone.counter == counter && milestone.stored == stored) return &milestone;
  return nullptr;
}

}  // namespace

std::span<const PlayStatistics::Milestone> PlayStatistics::Milestones() {
  return kMilestones;
}

void PlayStatistics::RecordWin() {
  Update(kTotalPlayed);
  Update(kTotalWins);
  Update(kConsecutiveWins);
  engine::Prefs().Save();
}

void PlayStatistics::RecordLoss() {
  // "ConsecutiveWins" is left as it is: it counts wins for the row milestones and never goes down.
  Update(kTotalPlayed);
  engine::Prefs().Save();
}

void PlayStatistics::Update(std::string_view counter) {
  engine::PreferenceStore& prefs = engine::Prefs();
  // A missing counter acts as a stored 0: this game is the first, so the milestone at 0 is awarded
  // and 1 is written.
  if (!prefs.HasKey(counter)) {
    prefs.SetInt(counter, 1);
    if (const Milestone* first = Find(counter, 0)) Award(first->id);
    return;
  }
  const std::optional<int> value = prefs.TryGetInt(counter);
  if (!value) engine::log::Warning("[PlayStatistics] " + std::string(counter) + " holds no integer; counting from 0");
  const int stored = value.value_or(0);
  // The lookup uses the value before the increment, as the table expects. A value that is no
  // integer became 0 above, so it meets the first milestone and is replaced by 1.
  if (const Milestone* reached = Find(counter, stored)) Award(reached->id);
  if (stored < INT_MAX) prefs.SetInt(counter, stored + 1);  // an edited store at the top stays there
}

void PlayStatistics::Award(std::string_view id) {
  Tarvo::Utility::AchievementManager* store = Tarvo::Utility::AchievementManager::Instance();
  if (!store) {
    engine::log::Warning("[PlayStatistics] No achievement store in this scene; " + std::string(id) + " not awarded");
    return;
  }
  // ALREADYSET and UNAVAILABLE change nothing here; the store logs what needs logging.
  (void)store->SetAchievement(id);
}
