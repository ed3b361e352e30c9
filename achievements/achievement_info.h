// AchievementInfo: one defined achievement of the "AchievementList" data asset.
#pragma once

#include <cstdint>
#include <string>

namespace Tarvo::Utility {

struct AchievementInfo {
  std::string id;           // compared exactly (case-sensitive); the play statistics award by it
  std::string displayName;  // a text key; the menu shows its text in the selected language
  std::string sprite;       // the picture's resource name, when the asset names one; the game does not read it
  std::uint32_t count = 0;  // set in the asset; the game does not read it

  friend bool operator==(const AchievementInfo&, const AchievementInfo&) = default;  // every field
};

}  // namespace Tarvo::Utility
