// The advertising service's own settings, read once at Initialize from "ads_settings.json" in the data folder
// (the account set-up of a real service; not a game preference). Every field is optional:
//   { "serving": true, "interstitialSeconds": 5, "bannerRefreshSeconds": 60, "houseTitle": "Vaskor" }
// A missing file gives the defaults silently; a damaged file or a field of the wrong kind is logged and that
// part falls back to its default.
#pragma once

#include <filesystem>
#include <string>

namespace engine::ads {

struct AdSettings {
  static constexpr const char* kFileName = "ads_settings.json";  // its name in the data folder

  bool serving = true;                // false: no advert is ever loaded (the consent flow still runs)
  float interstitialSeconds = 5.0f;   // a full-screen advert closes by itself after this much unscaled time
  float bannerRefreshSeconds = 60.0f; // an automatically reloaded banner gets a fresh advert this often
  std::string houseTitle;             // overrides the house campaign's title when not empty

  static std::filesystem::path DefaultFile();                  // DataFolder() / kFileName
  static AdSettings Load(const std::filesystem::path& file);   // never fails; see above
};

}  // namespace engine::ads
