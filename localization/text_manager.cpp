#include "localization/text_manager.h"

#include <cctype>
#include <charconv>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/platform/preference_store.h"

namespace Tarvo::Localization {
namespace {

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// One comma-separated part: a member name in exact case, or a 32-bit decimal with an optional sign.
std::optional<std::int32_t> ParsePart(std::string_view part) {
  part = Trimmed(part);
  if (part.empty()) return std::nullopt;
  if (const std::optional<Languages> member = MemberNamed(part)) return static_cast<std::int32_t>(*member);
  if (part.front() == '+') part.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (part.empty() || error != std::errc() || end != part.data() + part.size()) return std::nullopt;
  return value;
}

}  // namespace

// [SECTION] creation

void TextManager::OnCreate() {
  // The base step may have asked to remove this object (another one is registered); the tables are built
  // anyway, as the component lives until the end of the frame.
  SingletonNoAutoCreate::OnCreate();
  if (fileNamePrefrix.empty()) fileNamePrefrix = "text_";

  // Rebuilt from nothing, so that a copied manager does not append a second set of tables.
  languageFiles.clear();
  languages.clear();
  for (int value = 0; value < kLanguageCount; ++value) {
    const std::string name = fileNamePrefrix + ToString(static_cast<Languages>(value));
    std::optional<std::string> text = engine::Resources::LoadText(name);
    if (!text) engine::log::Warning("[TextManager] Language file " + name + " is missing; its texts read as Undefined");
    languageFiles.push_back(std::move(text));
  }
  for (int value = 0; value < kLanguageCount; ++value) {
    const std::optional<std::string>& file = languageFiles[static_cast<std::size_t>(value)];
    // A missing or bad file keeps its place with an empty table: tables are found by position.
    languages.push_back(file ? Language::FromXml(*file, fileNamePrefrix + ToString(static_cast<Languages>(value)))
                             : Language{});
  }

  LoadFontAssets();
  if (!IsLanguageSet()) {
    const Languages device = FromSystemLanguage(engine::Device::SystemLanguage());
    SetSelectedLanguage(device);
    // The device's language, not the player's choice: a store that read nothing keeps the player's own row when it
    // is written again (engine::PreferenceStore::SetDefaultInt).
    engine::Prefs().SetDefaultInt(kSelectedLanguageKey, static_cast<int>(device));
  } else if (!IsMember(GetSelectedLanguage())) {
    // Kept as stored (a later choice in the menu replaces it), but said once: every text reads as Undefined.
    engine::log::Warning("[TextManager] SELECTED_LANGUAGE " + ToString(GetSelectedLanguage()) +
                         " is no language; texts read as Undefined until one is chosen");
  }
}

void TextManager::LoadFontAssets() {
  // A font that is not installed leaves its field empty: the label falls back to its own font.
  _fontAssetChinese = engine::Resources::LoadFont(kFontChinese);
  _fontAssetNormal = engine::Resources::LoadFont(kFontNormal);
}

Languages TextManager::FromSystemLanguage(engine::SystemLanguage language) {
  switch (language) {
    case engine::SystemLanguage::Dutch:
      return Languages::nl;
    case engine::SystemLanguage::French:
      return Languages::fr;
    case engine::SystemLanguage::German:
      return Languages::de;
    case engine::SystemLanguage::Italian:
      return Languages::it;
    case engine::SystemLanguage::Portuguese:
      return Languages::pt;
    case engine::SystemLanguage::Russian:
      return Languages::rus;
    case engine::SystemLanguage::Spanish:
      return Languages::es;
    case engine::SystemLanguage::Turkish:
      return Languages::tr;
    default:
      return Languages::en;
  }
}

// [SECTION] lookups

std::string TextManager::SystemLanguageText(std::string_view key) {
  const Languages system = FromSystemLanguage(engine::Device::SystemLanguage());
  for (const Languages language : {system, Languages::en}) {
    const std::string name = "text_" + ToString(language);
    const std::optional<std::string> file = engine::Resources::LoadText(name);
    if (!file) continue;
    const Language table = Language::FromXml(*file, name);
    if (const auto found = table.LanDictionary.find(key); found != table.LanDictionary.end()) return found->second;
  }
  return std::string(kUndefined);
}

std::string TextManager::GetText(std::string_view key, Languages lan) const {
  const auto position = static_cast<std::int32_t>(lan);
  if (position < 0 || static_cast<std::size_t>(position) >= languages.size()) return std::string(kUndefined);
  const Language::Dictionary& table = languages[static_cast<std::size_t>(position)].LanDictionary;
  const auto found = table.find(key);
  return found == table.end() ? std::string(kUndefined) : found->second;
}

std::string TextManager::GetText(std::string_view key) const {
  return GetText(key, GetSelectedLanguage());
}

// [SECTION] the selected language

Languages TextManager::GetSelectedLanguage() {
  return static_cast<Languages>(GetPref(kSelectedLanguageKey, static_cast<int>(Languages::en)));
}

void TextManager::SetSelectedLanguage(Languages language) {
  SetPrefInt(kSelectedLanguageKey, static_cast<int>(language));
  if (LanguageChange.HasListeners()) LanguageChange.Raise();
}

bool TextManager::IsLanguageSet() {
  return engine::Prefs().HasKey(kSelectedLanguageKey);
}

int TextManager::GetPref(std::string_view key, int dft) {
  const engine::PreferenceStore& prefs = engine::Prefs();
  return prefs.HasKey(key) ? prefs.GetInt(key, dft) : dft;
}

void TextManager::SetPrefInt(std::optional<std::string_view> key, int value) {
  if (!key) {
    engine::log::Info("Key darf nicht null sein.");
    return;
  }
  engine::log::Info("KEVO: Set PREF: " + std::string(*key) + ":" + std::to_string(value));
  engine::Prefs().SetInt(*key, value);  // written to disk with the store's next save
}

Languages TextManager::FromString(std::optional<std::string_view> langStr) {
  std::optional<std::int32_t> combined;
  if (langStr) {
    std::string_view rest = *langStr;
    combined = 0;
    while (combined) {
      const std::size_t comma = rest.find(',');
      const std::optional<std::int32_t> part = ParsePart(rest.substr(0, comma));
      combined = part ? std::optional<std::int32_t>(*combined | *part) : std::nullopt;
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  if (!combined) {
    engine::log::Error(std::string(langStr.value_or("")) +
                       " is not a member of the Languages enumeration. Set to German!");
    return Languages::de;
  }
  const auto parsed = static_cast<Languages>(*combined);
  return IsMember(parsed) ? parsed : Languages::de;
}

}  // namespace Tarvo::Localization
