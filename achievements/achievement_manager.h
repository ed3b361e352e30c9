// AchievementManager: the defined achievements and the reached ones, kept class-wide for the whole run and
// written to "Achievements.prg" (achievements/achievement_file.h) after every saving change and whenever a
// manager is destroyed. Each scene carries one; the first one's creation step loads the list and the file,
// later ones use what is loaded. Reached through Instance() (utility/singleton_no_auto_create.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "achievements/achievement_file.h"
#include "achievements/achievement_info.h"
#include "engine/core/component.h"
#include "engine/core/sequence.h"
#include "utility/singleton_no_auto_create.h"

namespace Tarvo::Utility {

class AchievementManager : public engine::ComponentOf<AchievementManager, SingletonNoAutoCreate<AchievementManager>> {
 public:
  static constexpr std::string_view kTypeName = "Tarvo.Utility.AchievementManager";  // in singleton messages

  enum class ErrorCode : std::int32_t {
    NONE = 0,         // done
    UNAVAILABLE = 1,  // the ID is not in achievements
    ALREADYSET = 2,   // SetAchievement: the ID has a record already
    NOTSET = 3,       // ResetAchievement: the ID has no record
  };

  static inline std::vector<AchievementInfo> achievements;  // the defined achievements, in display order

  ErrorCode SetAchievement(std::string_view id);    // adds the record (1, 1) and saves
  void SetAchievementTrigger(std::string_view id);  // SetAchievement for UI controls and animation events
  ErrorCode ResetAchievement(std::string_view id);  // removes the record and saves
  ErrorCode SetAchievementProgress(std::string_view id, std::uint32_t progress, std::uint32_t total);  // saves
  ErrorCode IncreaseAchievementProgress(std::string_view id, std::uint32_t total);                     // does not save
  bool CheckAchievement(std::string_view id) const;  // whether the ID has a record, whatever its progress
  bool CheckExists(std::string_view id) const;       // whether the ID is defined in achievements

  static std::optional<AchievementRecord> GetRecord(std::string_view id);  // the ID's record, if any
  static bool IsInSync();  // true from one frame after the file was read
  // The reached achievements are not reaching the file: it could not be read (then it is never written), or the
  // last save failed (they stay in memory for the next).
  static bool SaveFails();
  // Reads the file again and writes the union of its records and this run's (of an ID in both, the one further
  // on); true once written, and saves go on as usual. False: nothing changed, said in the log.
  static bool TryAgain();

  // Test-only: forgets the records, the list, the sync flag and the registration, as at the start of a
  // run. The class-wide state would otherwise carry from one test into the next.
  static void ResetForTesting();  // test-only, see above

 protected:
  void OnCreate() override;   // the base step, then Init() unless an earlier manager loaded everything
  void OnDestroy() override;  // saves, then the base step

 private:
  void Init();
  static engine::Sequence Synchronize();  // reads the file at once, then marks the records in sync a frame later
  static void LoadAchievements();
  static void SaveAchievements();

  static inline std::optional<AchievementRecords> _achieved;  // none until the first manager's creation step
  static inline bool _inSync = false;
  static inline bool _fileUnreadable = false;  // the file exists but could not be read: never replaced
  static inline bool _saveFailed = false;      // the last save did not reach the file
};

}  // namespace Tarvo::Utility
