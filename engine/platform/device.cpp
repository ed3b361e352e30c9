/*
 * Turns the system's locale code into a SystemLanguage and reports the app version.
 * Device::SystemLanguage() gets a code from the installed provider, or from SDL when there is
 * none, and hands it to SystemLanguageFromLocale(), which cuts out the language part and looks it
 * up in kLanguages. The same table supplies the names for logs. The provider is shared state,
 * guarded by a mutex.
 */
#include "engine/platform/device.h"

#include <SDL.h>

#include <mutex>
#include <utility>

#include "build_info.h"

namespace engine {
namespace {

// Codes must be written in lower case, because only the locale is lowered before they are
// compared; the name may be capitalised, as it is lowered at the comparison.
struct LanguageEntry {
  SystemLanguage language;
  std::string_view name;   // also how some systems spell the locale ("German_Germany.1252")
  std::string_view codes;  // ISO 639-1 and 639-2 codes, space-separated
};

// Searched from the top, and the first match wins. Other has no row: both lookups return it, or
// its name, when the search finds nothing.
constexpr LanguageEntry kLanguages[] = {
    {SystemLanguage::English, "English", "en eng"},
    {SystemLanguage::German, "German", "de deu ger"},
    {SystemLanguage::Russian, "Russian", "ru rus"},
    {SystemLanguage::Spanish, "Spanish", "es spa"},
    {SystemLanguage::French, "French", "fr fra fre"},
    {SystemLanguage::Italian, "Italian", "it ita"},
    {SystemLanguage::Turkish, "Turkish", "tr tur"},
    {SystemLanguage::Portuguese, "Portuguese", "pt por"},
    {SystemLanguage::Dutch, "Dutch", "nl nld dut"},
    {SystemLanguage::Chinese, "Chinese", "zh zho chi"},
    {SystemLanguage::Japanese, "Japanese", "ja jpn"},
    {SystemLanguage::Korean, "Korean", "ko kor"},
    {SystemLanguage::Polish, "Polish", "pl pol"},
    {SystemLanguage::Ukrainian, "Ukrainian", "uk ukr"},
    {SystemLanguage::Czech, "Czech", "cs ces cze"},
    {SystemLanguage::Swedish, "Swedish", "sv swe"},
    {SystemLanguage::Danish, "Danish", "da dan"},
    {SystemLanguage::Norwegian, "Norwegian", "no nb nn nor nob nno"},
    {SystemLanguage::Finnish, "Finnish", "fi fin"},
    {SystemLanguage::Hungarian, "Hungarian", "hu hun"},
    {SystemLanguage::Greek, "Greek", "el ell gre"},
    {SystemLanguage::Arabic, "Arabic", "ar ara"},
    {SystemLanguage::Indonesian, "Indonesian", "id ind"},
};

// Changes only A to Z, whatever the C locale is set to; other bytes, such as those of UTF-8
// letters, pass through.
std::string Lowered(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

// Compares whole words, so "en eng" contains "eng" but not "e". The last word has no space after
// it: find() gives npos, substr() takes the rest, and the list becomes empty, which ends the loop.
bool ListContains(std::string_view list, std::string_view word) {
  while (!list.empty()) {
    const std::size_t space = list.find(' ');
    if (list.substr(0, space) == word) return true;
    list = space == std::string_view::npos ? std::string_view() : list.substr(space + 1);
  }
  return false;
}

std::mutex gProviderMutex;
Device::LocaleProvider gProvider;

}  // namespace

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
  while (!locale.empty() && (locale.front() == ' ' || locale.front() == '\t')) locale.remove_prefix(1);
  // language[_territory][.codeset][@modifier], BCP 47 "pt-BR", and "German_Germany.1252" all start the same way.
  const std::string language = Lowered(locale.substr(0, locale.find_first_of("_-.@ \t")));
  // By now "pt-BR" is "pt" and "C.UTF-8" is "c", so the C locale is recognised with or without a
  // codeset.
  if (language == "c" || language == "posix") return SystemLanguage::English;
  if (language.empty()) return SystemLanguage::Other;
  for (const LanguageEntry& entry : kLanguages)
    if (ListContains(entry.codes, language) || Lowered(entry.name) == language) return entry.language;
  return SystemLanguage::Other;
}

// The views point to string literals, so callers may keep them.
std::string_view SystemLanguageName(SystemLanguage language) {
  for (const LanguageEntry& entry : kLanguages)
    if (entry.language == language) return entry.name;
  return "Other";
}

void Device::SetSystemLanguageProvider(LocaleProvider provider) {
  std::lock_guard lock(gProviderMutex);
  gProvider = std::move(provider);
}

engine::SystemLanguage Device::SystemLanguage() {
  // The provider is copied under the lock and called after its release: one that itself calls
  // SetSystemLanguageProvider() would otherwise block on the mutex this thread holds.
  LocaleProvider provider;
  {
    std::lock_guard lock(gProviderMutex);
    provider = gProvider;
  }
  return SystemLanguageFromLocale(provider ? provider() : PreferredLocale());
}

std::string Device::PreferredLocale() {
  // Needs no SDL_Init. Under LANG=C(.UTF-8) SDL reports no locale at all: that is the C locale, i.e. English.
  SDL_Locale* locales = SDL_GetPreferredLocales();
  // Stays "C" when SDL returns null or a list whose first entry has no language, its end mark. The
  // country may be missing too: "pt" with "BR" gives "pt_BR", "de" alone stays "de".
  std::string code = "C";
  if (locales && locales[0].language) {
    code = locales[0].language;
    if (locales[0].country) code += std::string("_") + locales[0].country;
  }
  SDL_free(locales);
  return code;
}

std::string_view Device::AppVersion() { return build::kAppVersion; }

}  // namespace engine
