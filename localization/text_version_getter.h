// TextVersionGetter: a TextGetter for texts that show versions. It fills the screen rich-text label on its
// own scene object with the text of one key in the selected language, "[VER]" replaced by the app's version
// and "[QVD]" by the advertising SDK's version, and follows every change of language.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/fresh.h"
#include "engine/core/ref.h"
#include "engine/ui/text_label.h"
#include "localization/languages.h"

namespace Tarvo::Localization {

class TextVersionGetter : public engine::ComponentOf<TextVersionGetter> {
 public:
  static constexpr std::string_view kVersionToken = "[VER]";  // the app's version
  static constexpr std::string_view kAdsToken = "[QVD]";      // the advertising SDK's version

  std::string textFileKey;  // the text key to show; set on the label with the scene

  void OnLanguageSelect();                                            // listener of TextManager::LanguageChange
  engine::ui::RichTextLabel* Label() const { return m_text->Get(); }  // found on the first frame
  bool IsSubscribed() const { return _token->has_value(); }           // from the first frame to destruction
  static std::string Expand(std::string text);                        // both tokens replaced, [VER] first

 protected:
  void OnFirstFrame() override;  // finds the label, shows the text, subscribes
  void OnDestroy() override;     // unsubscribes

 private:
  void SetText(Languages lan);
  void SetText(std::int32_t lan);  // the value taken as a Languages value

  engine::Fresh<engine::Ref<engine::ui::RichTextLabel>> m_text;
  engine::Fresh<std::optional<engine::Event<>::Token>> _token;
};

}  // namespace Tarvo::Localization
