// TextManager: every text the player reads, looked up by key in the selected language. Its creation step
// loads one language file per Languages member (resource fileNamePrefrix + member name) into a table at the
// member's position, and on the very first start stores the device's language. The selected language lives
// in the preference "SELECTED_LANGUAGE"; its operations are class operations and need no instance.
// LanguageChange fires after it was stored; labels subscribe to it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/fresh.h"
#include "engine/platform/device.h"
#include "engine/platform/resources.h"
#include "localization/language.h"
#include "localization/languages.h"
#include "utility/singleton_no_auto_create.h"

namespace Tarvo::Localization {

class TextManager : public engine::ComponentOf<TextManager, Utility::SingletonNoAutoCreate<TextManager>> {
 public:
  static constexpr std::string_view kTypeName = "Tarvo.Localization.TextManager";  // in singleton messages
  static constexpr std::string_view kSelectedLanguageKey = "SELECTED_LANGUAGE";    // the stored Languages value
  static constexpr std::string_view kUndefined = "Undefined";  // the text of a key or language without one
  static constexpr std::string_view kFontNormal = "Fonts & Materials/LiberationSans SDF";      // font resource
  static constexpr std::string_view kFontChinese = "Fonts & Materials/LiberationSansChinese";  // font resource

  std::vector<std::optional<std::string>> languageFiles;  // per member, in value order; nullopt: no such file
  std::vector<Language> languages;                        // per member, in value order; empty for a bad file
  std::string fileNamePrefrix = "text_";                  // prefix of the files' resource names

  static inline engine::Event<> LanguageChange;  // after SetSelectedLanguage stored a language

  std::string GetText(std::string_view key, Languages lan) const;  // "Undefined" when lan or key has none
  std::string GetText(std::string_view key) const;                 // in GetSelectedLanguage()

  static Languages GetSelectedLanguage();               // the stored value, else en; kept even if no member
  static void SetSelectedLanguage(Languages language);  // stores it, then fires LanguageChange
  static bool IsLanguageSet();                          // whether "SELECTED_LANGUAGE" is stored
  static Languages FromString(std::optional<std::string_view> langStr);    // names or numbers; de when unparsable
  static int GetPref(std::string_view key, int dft);                       // the stored integer, else dft
  static void SetPrefInt(std::optional<std::string_view> key, int value);  // logged; the store saves later
  static Languages FromSystemLanguage(engine::SystemLanguage language);    // the first start's choice
  // key's text in the system's language (FromSystemLanguage), else in English, read from that one language file
  // alone, without an instance or the preference store: for what is said before the store may be opened.
  // "Undefined" when neither file has it.
  static std::string SystemLanguageText(std::string_view key);

  const std::shared_ptr<engine::FontAsset>& FontAssetNormal() const { return *_fontAssetNormal; }    // or null
  const std::shared_ptr<engine::FontAsset>& FontAssetChinese() const { return *_fontAssetChinese; }  // or null

 protected:
  void OnCreate() override;  // the base step, then the tables, the fonts and the first start's language

 private:
  void LoadFontAssets();

  engine::Fresh<std::shared_ptr<engine::FontAsset>> _fontAssetNormal;
  engine::Fresh<std::shared_ptr<engine::FontAsset>> _fontAssetChinese;
};

}  // namespace Tarvo::Localization
