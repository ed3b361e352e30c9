/*
 * Keeps a label in step with the selected language. The first frame finds the label, subscribes
 * and shows the text; later events repeat only the last step, with the language read anew.
 * LabelText gets the text from the scene's manager, and ReplaceAll serves other label components
 * too.
 */
#include "localization/text_getter.h"

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "localization/text_manager.h"

namespace Tarvo::Localization {

std::string LabelText(std::string_view caller, std::string_view key, Languages lan) {
  const TextManager* manager = TextManager::Instance();
  if (!manager) {
    engine::log::Warning("[" + std::string(caller) + "] No TextManager in this scene; \"" + std::string(key) +
                         "\" shows " + std::string(TextManager::kUndefined));
    return std::string(TextManager::kUndefined);
  }
  return manager->GetText(key, lan);
}

std::string ReplaceAll(std::string text, std::string_view token, std::string_view value) {
  // An empty token is found at every position, so the loop below would never end.
  if (token.empty()) return text;
  for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
    text.replace(at, token.size(), value);
  return text;
}

void TextGetter::OnFirstFrame() {
  m_text = engine::Ref<engine::ui::RichTextLabel>(GetComponent<engine::ui::RichTextLabel>());
  if (!m_text->IsLive())
    m_textWorld = engine::Ref<engine::ui::WorldRichTextLabel>(GetComponent<engine::ui::WorldRichTextLabel>());
  ENGINE_ASSERT(m_text->IsLive() || m_textWorld->IsLive(),
                "TextGetter needs a RichTextLabel or a WorldRichTextLabel on its object: add one in the scene");
  // By id: the event outlives every scene, and a listener must never reach a destroyed label.
  const engine::Ref<TextGetter> self(this);
  _token = TextManager::LanguageChange.Subscribe([self] {
    if (TextGetter* getter = self.Get()) getter->OnLanguageSelect();
  });
  SetText(TextManager::GetSelectedLanguage());
}

void TextGetter::OnDestroy() {
  // No token means there is no subscription to end; clearing it afterwards makes IsSubscribed
  // false and keeps a second call from using the same token again.
  if (_token->has_value()) TextManager::LanguageChange.Unsubscribe(**_token);
  _token = std::nullopt;
}

void TextGetter::OnLanguageSelect() {
  SetText(TextManager::GetSelectedLanguage());
}

void TextGetter::SetText(Languages lan) {
  // The references are resolved anew on each change, so no raw label pointer is kept between
  // events.
  engine::ui::TextLabel* target = m_text->Get();
  if (!target) target = m_textWorld->Get();
  if (!target) return;  // the label went before this component
  target->SetText(LabelText("TextGetter", textFileKey, lan));
}

}  // namespace Tarvo::Localization
