// localization: the older label component that keeps its texts itself, one per language of its own
// three-language list (Localization), and does not use the text manager. On its first frame it takes the
// language stored under "languageSettings" and fills the plain and the rich-text label on its object.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fresh.h"
#include "engine/core/ref.h"
#include "engine/ui/text_label.h"

// The entries of a localization component's LanguageStrings; independent of Tarvo::Localization::Languages.
enum class Localization : std::int32_t { eng = 0, ger = 1, rus = 2 };

class localization : public engine::ComponentOf<localization> {
 public:
  static constexpr std::string_view kPreferenceKey = "languageSettings";  // the stored Localization value
  static constexpr std::string_view kBreakToken = "[break]";              // becomes "\r\n"

  std::vector<std::string> LanguageStrings;          // entry i: the text for Localization value i
  Localization CurrentLanguage = Localization::eng;  // the entry shown

  static void ChangeLanguage(std::int32_t language);  // stores it; shown labels keep their text

  engine::ui::PlainTextLabel* OwnTextField() const { return _ownTextField->Get(); }  // found on the first frame
  engine::ui::RichTextLabel* TextField() const { return _textField->Get(); }         // found on the first frame

 protected:
  void OnFirstFrame() override;  // reads the language, fills the labels

 private:
  engine::Fresh<engine::Ref<engine::ui::PlainTextLabel>> _ownTextField;
  engine::Fresh<engine::Ref<engine::ui::RichTextLabel>> _textField;
};
