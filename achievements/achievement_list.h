// AchievementList: the defined achievements in display order, read from the data asset "AchievementList"
// ({"achievements":[{"id","displayName","count"}]}, JSON).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "achievements/achievement_info.h"

namespace Tarvo::Utility {

class AchievementList {
 public:
  static constexpr std::string_view kResourceName = "AchievementList";  // the asset's resource name

  std::vector<AchievementInfo> achievements;  // in display order

  // The asset's text parsed; nullopt (with the reason in problem) when it is no such document. Entries
  // without a text id are left out with a warning.
  static std::optional<AchievementList> Parse(std::string_view json, std::string& problem);  // see above
  // The asset from the resources; a missing or unreadable asset is logged as an error and gives no entries.
  static AchievementList Load();  // never fails; see above
};

}  // namespace Tarvo::Utility
