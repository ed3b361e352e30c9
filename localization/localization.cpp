/*
 * Puts one of the component's own texts on the labels of its object, once, on the first frame;
 * ChangeLanguage writes only the preference, so a new choice shows when such a component next runs
 * its first frame.
 */
#include "localization/localization.h"

#include "engine/core/scene_object.h"
#include "engine/platform/preference_store.h"
#include "localization/text_getter.h"

void localization::OnFirstFrame() {
  _ownTextField = engine::Ref<engine::ui::PlainTextLabel>(GetComponent<engine::ui::PlainTextLabel>());
  _textField = engine::Ref<engine::ui::RichTextLabel>(GetComponent<engine::ui::RichTextLabel>());

  const engine::PreferenceStore& prefs = engine::Prefs();
  if (prefs.HasKey(kPreferenceKey)) CurrentLanguage = static_cast<Localization>(prefs.GetInt(kPreferenceKey));

  // A stored language without an entry leaves the labels as they are, quietly: the list is the scene's.
  const auto index = static_cast<std::int32_t>(CurrentLanguage);
  // The sign is tested before the cast, as -1 would become a huge unsigned index; with three
  // entries, 3 also stops here.
  if (index < 0 || static_cast<std::size_t>(index) >= LanguageStrings.size()) return;
  const std::string text =
      Tarvo::Localization::ReplaceAll(LanguageStrings[static_cast<std::size_t>(index)], kBreakToken, "\r\n");

  if (engine::ui::PlainTextLabel* own = _ownTextField->Get()) own->SetText(text);
  if (engine::ui::RichTextLabel* rich = _textField->Get()) rich->SetText(text);
}

void localization::ChangeLanguage(std::int32_t language) {
  engine::Prefs().SetInt(kPreferenceKey, language);
}
