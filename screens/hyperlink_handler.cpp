#include "screens/hyperlink_handler.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/device/url_opener.h"
#include "engine/platform/share/url_escape.h"

void HyperlinkHandler::OnFirstFrame() {
  _linkText = engine::Ref<engine::ui::RichTextLabel>(GetComponent<engine::ui::RichTextLabel>());
  engine::ui::RichTextLabel* label = _linkText->Get();
  if (!label) {
    engine::log::Warning("[HyperlinkHandler] No rich-text label on " + Owner().Name() + "; its links stay dead");
    return;
  }
  engine::Ref<HyperlinkHandler> self(this);
  _clickToken = label->onClick.Subscribe([self] {
    if (HyperlinkHandler* handler = self.Get()) handler->OnLinkClick();
  });
}

void HyperlinkHandler::OnDestroy() {
  if (engine::ui::RichTextLabel* label = _linkText->Get(); label && *_clickToken != 0) label->onClick.Unsubscribe(*_clickToken);
}

void HyperlinkHandler::OnLinkClick() {
  engine::ui::RichTextLabel* label = _linkText->Get();
  if (!label) return;
  // The pointer's position, not the click's: touches move it too, and the label sits on a screen-space overlay,
  // so no camera is involved.
  const int index = label->FindIntersectingLink(engine::GameInput().PointerPosition());
  if (index < 0) return;
  const std::string& id = label->LinkId(index);
  const auto target = linkTargets.find(id);
  engine::OpenUrl(target != linkTargets.end() ? target->second : id);
}

void HyperlinkHandler::SendEmail(std::string_view email, std::string_view subject, std::string_view body) {
  std::string address = "mailto:";
  address.append(email).append("?subject=").append(subject).append("&body=").append(body);
  engine::OpenUrl(address);
}

std::string HyperlinkHandler::MyEscapeURL(std::string_view url) {
  std::string escaped = engine::EscapeUrlForm(url);
  // A literal "+" of the text is already "%2B" here, so every "+" left stands for a space.
  for (std::size_t at = escaped.find('+'); at != std::string::npos; at = escaped.find('+', at + 3))
    escaped.replace(at, 1, "%20");
  return escaped;
}
