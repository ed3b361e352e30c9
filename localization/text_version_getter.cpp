/*
 * Fills a label with a text that carries version numbers. The first frame finds the label, shows
 * the text and subscribes; each later event runs SetText again, which fetches the text, expands it
 * and writes it.
 */
#include "localization/text_version_getter.h"

#include "engine/core/assert.h"
#include "engine/core/scene_object.h"
#include "engine/platform/ads/ad_service.h"
#include "engine/platform/device.h"
#include "localization/text_getter.h"
#include "localization/text_manager.h"

namespace Tarvo::Localization {

void TextVersionGetter::OnFirstFrame() {
  m_text = engine::Ref<engine::ui::RichTextLabel>(GetComponent<engine::ui::RichTextLabel>());
  ENGINE_ASSERT(m_text->IsLive(), "TextVersionGetter needs a RichTextLabel on its object: add one in the scene");
  SetText(TextManager::GetSelectedLanguage());
  // The listener holds a reference instead of this, so an event after the component is gone finds
  // null and does nothing.
  const engine::Ref<TextVersionGetter> self(this);
  _token = TextManager::LanguageChange.Subscribe([self] {
    if (TextVersionGetter* getter = self.Get()) getter->OnLanguageSelect();
  });
}

void TextVersionGetter::OnDestroy() {
  if (_token->has_value()) TextManager::LanguageChange.Unsubscribe(**_token);
  _token = std::nullopt;
}

void TextVersionGetter::OnLanguageSelect() {
  SetText(TextManager::GetSelectedLanguage());
}

std::string TextVersionGetter::Expand(std::string text) {
  // The second pass also searches the inserted app version, so a [QVD] in it would be replaced
  // too.
  text = ReplaceAll(std::move(text), kVersionToken, engine::Device::AppVersion());
  // The version the advertising SDK reports, as QVDHandling logs it after "QVD Version ".
  return ReplaceAll(std::move(text), kAdsToken, engine::ads::AdService::kVersion);
}

void TextVersionGetter::SetText(Languages lan) {
  if (engine::ui::RichTextLabel* label = m_text->Get())
    label->SetText(Expand(LabelText("TextVersionGetter", textFileKey, lan)));
}

void TextVersionGetter::SetText(std::int32_t lan) {
  SetText(static_cast<Languages>(lan));
}

}  // namespace Tarvo::Localization
