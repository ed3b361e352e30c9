// The advertising service's own record of the player's consent answer, kept in its own small file in the data
// folder ("ads_consent.json"), apart from the game's preferences. A missing or unreadable file means consent is
// still open: the service asks again, and the file is rewritten when the player answers.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine::ads {

struct ConsentRecord {
  static constexpr const char* kFileName = "ads_consent.json";  // its name in the data folder

  bool personalised = false;   // the player allowed adverts chosen by interest
  std::string answeredAt;      // UTC time of the answer, ISO 8601

  static ConsentRecord Answered(bool personalised);                      // a new answer, stamped with the time now
  static std::filesystem::path DefaultFile();                            // DataFolder() / kFileName
  static std::optional<ConsentRecord> Load(const std::filesystem::path& file);  // nullopt: open (logged if damaged)
  bool Save(const std::filesystem::path& file) const;                    // atomically; false: failed, logged
};

}  // namespace engine::ads
