// The advertising service's own texts: its consent dialog and the labels of its house adverts. They follow the
// device's system language (nine languages, English for any other), never the game's language files.
#pragma once

#include <string>
#include <string_view>

#include "engine/platform/device.h"

namespace engine::ads {

struct AdTexts {
  std::string_view languageCode;    // "en", "de", "ru", "es", "fr", "it", "tr", "pt", "nl"
  std::string_view consentTitle;    // heading of the consent dialog
  std::string_view consentBody;     // what the player agrees to, in two or three sentences
  std::string_view accept;          // button: personalised adverts allowed
  std::string_view refuse;          // button: only non-personalised adverts
  std::string_view adBadge;         // the small marker on every advert ("Ad")
  std::string_view houseLine;       // the line under the app's name on house adverts
  std::string_view tapToContinue;   // hint on the full-screen advert
  std::string_view closesIn;        // "{0}" is replaced by the seconds left
};

const AdTexts& TextsFor(SystemLanguage language);   // the texts of one language (English for unsupported ones)
const AdTexts& DeviceTexts();                       // the texts for engine::Device::SystemLanguage()
std::string ClosesInText(const AdTexts& texts, int seconds);  // closesIn with its number filled in

}  // namespace engine::ads
