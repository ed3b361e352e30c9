/*
 * Turns the player's consent answer into a small JSON file and back. Answered stamps a new record,
 * Save writes it, and Load gives it back only when the answer itself can be read as a boolean.
 */
#include "engine/platform/ads/consent_record.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"

namespace engine::ads {
namespace {

constexpr int kFormatVersion = 1;

std::string NowUtc() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  // gmtime_r fills the caller's own struct, so no static buffer is shared between threads.
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

ConsentRecord ConsentRecord::Answered(bool personalised) {
  ConsentRecord record;
  record.personalised = personalised;
  record.answeredAt = NowUtc();
  return record;
}

std::filesystem::path ConsentRecord::DefaultFile() { return DataFolder() / kFileName; }

std::optional<ConsentRecord> ConsentRecord::Load(const std::filesystem::path& file) {
  std::error_code error;
  // A missing file is the normal state before the first answer, so it returns without a warning.
  if (!std::filesystem::exists(file, error)) return std::nullopt;
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream text;
  text << stream.rdbuf();
  // The false turns off parse exceptions: broken text, including an empty file, yields a discarded
  // value for the next check.
  const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
  if (json.is_discarded() || !json.is_object() || !json.contains("personalised") ||
      !json["personalised"].is_boolean()) {
    log::Warning("[Ads] Consent record " + file.string() + " is unreadable; consent will be asked again");
    return std::nullopt;
  }
  ConsentRecord record;
  record.personalised = json["personalised"].get<bool>();
  // The time is optional: without it the answer still counts and answeredAt stays empty.
  if (json.contains("answeredAt") && json["answeredAt"].is_string()) record.answeredAt = json["answeredAt"];
  return record;
}

bool ConsentRecord::Save(const std::filesystem::path& file) const {
  nlohmann::json json;
  json["version"] = kFormatVersion;
  json["personalised"] = personalised;
  json["answeredAt"] = answeredAt;
  const std::string text = json.dump(2) + "\n";
  return WriteFileAtomically(file, std::as_bytes(std::span(text.data(), text.size())));
}

}  // namespace engine::ads
