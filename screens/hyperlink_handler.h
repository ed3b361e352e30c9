// HyperlinkHandler: makes the links of the rich-text label on its own scene object clickable. A click or tap on
// the label hit-tests the pointer position against the label's links; the link under it is opened with the
// platform's URL opener (engine/device/url_opener.h, which opens only http, https and mailto addresses).
//
// Link identifiers: the language files tag links with short identifiers ("mail" in the about text), while a
// label may also carry a full address as its identifier. `linkTargets`, set with the scene, maps identifiers
// to addresses; an identifier it does not list is passed to the opener unchanged.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/fresh.h"
#include "engine/core/ref.h"
#include "engine/ui/rich_text_label.h"

class HyperlinkHandler : public engine::ComponentOf<HyperlinkHandler> {
 public:
  std::map<std::string, std::string, std::less<>> linkTargets;   // link identifier → address (set with the scene)

  // Opens "mailto:" + email + "?subject=" + subject + "&body=" + body; the caller escapes subject and body.
  static void SendEmail(std::string_view email, std::string_view subject, std::string_view body);
  void OnLinkClick();   // the label was clicked or tapped: opens the link under the pointer, if any

 protected:
  void OnFirstFrame() override;   // takes the label and listens to its clicks
  void OnDestroy() override;      // stops listening

 private:
  friend struct HyperlinkHandlerTestAccess;
  static std::string MyEscapeURL(std::string_view url);   // form escaping with every space as "%20"

  engine::Fresh<engine::Ref<engine::ui::RichTextLabel>> _linkText;
  engine::Fresh<engine::Event<>::Token> _clickToken;
};
