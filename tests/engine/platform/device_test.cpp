/*
 * Checks how locale text becomes a language, first with the mapping alone and then through Device,
 * which takes the text from a provider or from the system. Both the provider and the environment
 * are process-wide, so the tests that touch the provider leave it empty and ScopedEnvironment
 * undoes their variables.
 */
#include "engine/platform/device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <regex>
#include "tests/utility/desktop_only.h"

namespace engine {

// Failure messages name the language instead of printing its number.
void PrintTo(SystemLanguage language, std::ostream* out) { *out << SystemLanguageName(language); }

namespace {

TEST(SystemLanguageFromLocale, MapsLocaleCodes) {
  // Letter case is ignored and the language ends at '_' or '-', so "DE-de" is German while "ptx"
  // is nothing known. Full names are accepted as well, as in "German_Germany.1252".
  const std::pair<const char*, SystemLanguage> cases[] = {
      {"en_US.UTF-8", SystemLanguage::English},
      {"de", SystemLanguage::German},
      {"de_AT", SystemLanguage::German},
      {"DE-de", SystemLanguage::German},
      {"German_Germany.1252", SystemLanguage::German},
      {"ru_RU.UTF-8", SystemLanguage::Russian},
      {"pt_BR", SystemLanguage::Portuguese},
      {"pt-PT", SystemLanguage::Portuguese},
      {"es-419", SystemLanguage::Spanish},
      {"fr_FR@euro", SystemLanguage::French},
      {"it", SystemLanguage::Italian},
      {"tr_TR", SystemLanguage::Turkish},
      {"nl_BE", SystemLanguage::Dutch},
      {"zh_TW", SystemLanguage::Chinese},
      {"zh-Hans-CN", SystemLanguage::Chinese},
      {"ja_JP.eucJP", SystemLanguage::Japanese},
      {"ko_KR", SystemLanguage::Korean},
      {"nb_NO", SystemLanguage::Norwegian},
      {"uk_UA", SystemLanguage::Ukrainian},
      {"C", SystemLanguage::English},
      {"C.UTF-8", SystemLanguage::English},
      {"POSIX", SystemLanguage::English},
      {"", SystemLanguage::Other},
      {"_US", SystemLanguage::Other},
      {"xx_YY", SystemLanguage::Other},
      {"e", SystemLanguage::Other},      // a prefix of a code is not the code
      {"ptx", SystemLanguage::Other},    // nor is a code followed by more letters
      {"cz_CZ", SystemLanguage::Other},  // the country code, not Czech's language code
  };
  for (const auto& [locale, language] : cases) EXPECT_EQ(SystemLanguageFromLocale(locale), language) << locale;
}

// Sets environment variables for one scope and puts the old values back.
class ScopedEnvironment {
 public:
  // Copies the old value before changing it, as setenv may invalidate getenv's pointer. A null
  // value removes the variable, and nullopt in the saved list means it was not set, which differs
  // from set but empty.
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnvironment() {
    // Newest first, so a name set twice ends at its oldest value: unset, then "1", then "2" goes
    // back to "1" and then to unset.
    for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
      if (it->second)
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        ::unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST(Device, DefaultProviderReadsTheSystemLocales) {
  VASKOR_DESKTOP_ONLY("locales come from LANG and LANGUAGE");
  struct Case {
    const char* lang;
    const char* preferred;  // SDL_PREFERRED_LOCALES
    SystemLanguage expected;
  };
  const Case cases[] = {
      {"C.UTF-8", nullptr, SystemLanguage::English},  // SDL reports no locale at all here
      {"C.UTF-8", "ru_RU", SystemLanguage::Russian},
      {"pt_BR.UTF-8", nullptr, SystemLanguage::Portuguese},
      {"pt_BR.UTF-8", "de,en", SystemLanguage::German},
  };
  Device::SetSystemLanguageProvider({});
  for (const Case& c : cases) {
    ScopedEnvironment environment;
    // Any of these inherited from the machine could outrank LANG and decide the result.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) environment.Set(name, nullptr);
    environment.Set("LANG", c.lang);
    environment.Set("SDL_PREFERRED_LOCALES", c.preferred);
    EXPECT_EQ(Device::SystemLanguage(), c.expected) << c.lang << " / " << (c.preferred ? c.preferred : "-");
  }
}

TEST(Device, ProviderReplacesTheSystemLocales) {
  ScopedEnvironment environment;
  // Stays "de" throughout, so Japanese can only come from the provider, and Other shows that an
  // empty answer is not replaced by the system's.
  environment.Set("SDL_PREFERRED_LOCALES", "de");
  Device::SetSystemLanguageProvider([] { return std::string("ja_JP"); });
  EXPECT_EQ(Device::SystemLanguage(), SystemLanguage::Japanese);
  Device::SetSystemLanguageProvider([] { return std::string(); });
  EXPECT_EQ(Device::SystemLanguage(), SystemLanguage::Other);
  // An empty function, unlike a function returning empty text, brings the system locales back.
  Device::SetSystemLanguageProvider({});
  EXPECT_EQ(Device::SystemLanguage(), SystemLanguage::German);
}

TEST(Device, AppVersionComesFromTheBuild) {
  // regex_match needs the whole text to fit: "1.2.3" passes, "1.2" and "1.2.3-beta" do not.
  EXPECT_TRUE(std::regex_match(std::string(Device::AppVersion()), std::regex(R"(\d+\.\d+\.\d+)")))
      << Device::AppVersion();
}

}  // namespace
}  // namespace engine
