/*
 * Reads the advert settings from a JSON file, starting from the defaults and overwriting a field
 * only when its value has the right type and range. A missing file gives the defaults silently; a
 * bad value costs only that field and logs a warning.
 */
#include "engine/platform/ads/ad_settings.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"

namespace engine::ads {
namespace {

constexpr double kMinSeconds = 1.0;   // shorter adverts or refreshes would only flicker
constexpr double kMaxSeconds = 600.0;

void ReadSeconds(const nlohmann::json& json, const char* key, float& field, const std::string& file) {
  if (!json.contains(key)) return;
  const auto& value = json[key];
  // The type check must stay first, since get<double>() throws on a value that is not a number.
  // Out-of-range values are rejected, not clamped: 0.5 leaves the default in place.
  if (!value.is_number() || value.get<double>() < kMinSeconds || value.get<double>() > kMaxSeconds) {
    log::Warning("[Ads] " + file + ": \"" + key + "\" must be a number of seconds from 1 to 600; using " +
                 std::to_string(static_cast<int>(field)));
    return;
  }
  field = value.get<float>();
}

}  // namespace

std::filesystem::path AdSettings::DefaultFile() { return DataFolder() / kFileName; }

AdSettings AdSettings::Load(const std::filesystem::path& file) {
  AdSettings settings;
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return settings;
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream text;
  text << stream.rdbuf();
  // The false turns parse exceptions off, so broken text comes back as a discarded value; an empty
  // file takes the same path.
  const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
  const std::string name = file.filename().string();
  if (json.is_discarded() || !json.is_object()) {
    log::Warning("[Ads] " + name + " is not a JSON object; using the default settings");
    return settings;
  }
  if (json.contains("serving")) {
    if (json["serving"].is_boolean()) {
      settings.serving = json["serving"].get<bool>();
    } else {
      log::Warning("[Ads] " + name + ": \"serving\" must be true or false; serving stays on");
    }
  }
  ReadSeconds(json, "interstitialSeconds", settings.interstitialSeconds, name);
  ReadSeconds(json, "bannerRefreshSeconds", settings.bannerRefreshSeconds, name);
  if (json.contains("houseTitle")) {
    if (json["houseTitle"].is_string()) {
      settings.houseTitle = json["houseTitle"].get<std::string>();
    } else {
      log::Warning("[Ads] " + name + ": \"houseTitle\" must be a text; the campaign's title is used");
    }
  }
  return settings;
}

}  // namespace engine::ads
