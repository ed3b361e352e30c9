// What the game asks of the device it runs on: the system language and the app's own version.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class SystemLanguage {
  English,
  German,
  Russian,
  Spanish,
  French,
  Italian,
  Turkish,
  Portuguese,
  Dutch,
  Chinese,
  Japanese,
  Korean,
  Polish,
  Ukrainian,
  Czech,
  Swedish,
  Danish,
  Norwegian,
  Finnish,
  Hungarian,
  Greek,
  Arabic,
  Indonesian,
  Other,
};

// "pt_BR", "pt-PT", "de", "ru_RU.UTF-8", "German_Germany.1252" → the language; "C"/"POSIX" → English;
// empty or unknown → Other.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);
std::string_view SystemLanguageName(SystemLanguage language);  // "English", "German", … for logs

class Device {
 public:
  using LocaleProvider = std::function<std::string()>;  // returns a locale code such as "pt_BR"

  static void SetSystemLanguageProvider(LocaleProvider provider);  // empty function: back to SDL's locales
  static engine::SystemLanguage SystemLanguage();                  // the provider's locale, mapped
  static std::string PreferredLocale();                            // SDL's first preferred locale; "C" if none
  static std::string_view AppVersion();                            // "major.minor.patch" of this build
};

}  // namespace engine
