// The about panel: the emblem, the name and the about text with its version and mail link.
#include <string>
#include "engine/ui/rect_layout.h"
#include "engine/ui/vertical_layout.h"
#include "localization/text_version_getter.h"
#include "screens/hyperlink_handler.h"
#include "scenes/menu_scene_parts.h"

namespace menu_scene {

SubPanel BuildAbout(const Builder& b, SceneObject& canvas) {
  SubPanel about = BuildSubPanel(b, canvas, "AboutHolder", "txtAboutTitle");
  SceneObject& emblem = b.Row("AboutEmblem", *about.content, 170.0f);
  const MenuSceneSettings& s = b.settings;
  const Color heads[] = {s.pinColors[3], s.pinColors[5], s.pinColors[2], s.pinColors[0]};
  for (int i = 0; i < 4; ++i)
    PinHead(b, emblem, "Head" + std::to_string(i), heads[i], {-186.0f + 124.0f * static_cast<float>(i), -10.0f},
            100.0f);
  constexpr float kNameHeight = 170.0f, kTextHeight = 400.0f;  // six lines of the about text
  SceneObject& name = b.Row("AboutName", *about.content, kNameHeight);
  Text(name, 130.0f, theme::kPrimary, ui::HorizontalAlignment::Center).SetText("<b>Vaskor</b>");
  SceneObject& text = b.Row("AboutText", *about.content, kTextHeight);
  auto& label = Text(text, kBodyText + 4, kPanelText, ui::HorizontalAlignment::Center, ui::VerticalAlignment::Top);
  label.lineSpacing = 1.15f;
  label.linkTargetSize = kTargetHeight;  // the mail link takes a finger's tap, not only its letters'
  text.AddComponent<Tarvo::Localization::TextVersionGetter>().textFileKey = "txtAboutText";
  text.AddComponent<HyperlinkHandler>().linkTargets.emplace("mail", b.settings.contactAddress);

  // The card hangs under the banner strip and ends below its text: no empty half.
  const auto& stack = *about.content->GetComponent<ui::VerticalLayout>();
  const float contentHeight =
      stack.paddingTop + 170.0f + kNameHeight + kTextHeight + 2.0f * stack.spacing + stack.paddingBottom;
  const float cardHeight = kHeaderHeight + 20.0f + contentHeight + 24.0f;
  auto& holder = *about.holder->GetComponent<ui::RectLayout>();
  holder.SetAnchors({0, 1}, {1, 1});
  holder.SetOffsets({s.sideMargin, -(s.bannerStrip + cardHeight)}, {-s.sideMargin, -s.bannerStrip});
  return about;
}

}  // namespace menu_scene
