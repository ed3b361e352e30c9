// PlayStatistics: the three counters of finished games in the preference store and the milestone
// achievements they award. The turn cycle calls RecordWin() or RecordLoss() once per finished game, as the
// first step of its end-of-game handling; an unfinished game is never counted.
#pragma once

#include <span>
#include <string_view>

class PlayStatistics {
 public:
  static constexpr std::string_view kTotalPlayed = "TotalPlayed";          // finished games
  static constexpr std::string_view kTotalWins = "TotalWins";              // won games
  static constexpr std::string_view kConsecutiveWins = "ConsecutiveWins";  // wins, for the row milestones

  // An award: when counter holds exactly stored before the update (0 also stands for a missing counter).
  struct Milestone {
    std::string_view counter;
    int stored;
    std::string_view id;  // the achievement awarded
  };
  static std::span<const Milestone> Milestones();  // every counter's milestones

  static void RecordWin();   // raises all three counters with their awards, then saves the store
  static void RecordLoss();  // raises "TotalPlayed" with its awards, then saves the store

 private:
  static void Update(std::string_view counter);
  static void Award(std::string_view id);
};
