// TextGetter: fills the label on its own scene object with the text of one key in the selected language
// and follows every change of language. It fills the screen rich-text label when the object has one, else
// the world rich-text label. Subscribed to TextManager::LanguageChange from its first frame until it is
// destroyed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/fresh.h"
#include "engine/core/ref.h"
#include "engine/ui/text_label.h"
#include "engine/ui/world_rich_text_label.h"
#include "localization/languages.h"

namespace Tarvo::Localization {

// TextManager::Instance()->GetText(key, lan); "Undefined", with a warning naming the caller, when the scene
// has no text manager (the board and the menu always carry one). The three label components share it.
std::string LabelText(std::string_view caller, std::string_view key, Languages lan);
// text with every occurrence of token replaced by value, left to right; inserted values are not searched again.
std::string ReplaceAll(std::string text, std::string_view token, std::string_view value);

class TextGetter : public engine::ComponentOf<TextGetter> {
 public:
  std::string textFileKey;  // the text key to show; set on each label with the scene

  void OnLanguageSelect();                                                  // listener of TextManager::LanguageChange
  engine::ui::RichTextLabel* ScreenLabel() const { return m_text->Get(); }  // found on the first frame
  engine::ui::WorldRichTextLabel* WorldLabel() const { return m_textWorld->Get(); }  // only without a screen label
  bool IsSubscribed() const { return _token->has_value(); }  // between the first frame and destruction

 protected:
  void OnFirstFrame() override;  // finds the label, subscribes, shows the text
  void OnDestroy() override;     // unsubscribes

 private:
  void SetText(Languages lan);

  // Found on the first frame: a copy of the object looks up its own labels.
  engine::Fresh<engine::Ref<engine::ui::RichTextLabel>> m_text;
  engine::Fresh<engine::Ref<engine::ui::WorldRichTextLabel>> m_textWorld;
  engine::Fresh<std::optional<engine::Event<>::Token>> _token;
};

}  // namespace Tarvo::Localization
