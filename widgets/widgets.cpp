/*
 * Builds interface pieces by adding components to scene objects and returning references to them,
 * so a caller can go on adjusting what it gets. RoundedButton combines the other helpers: Rounded
 * for the face, Box for the label's child object, then Text or Localized for the label. No state
 * is kept here between calls.
 */
#include "widgets/widgets.h"

#include "engine/ui/rect_layout.h"
#include "localization/text_getter.h"

namespace widgets {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
namespace ui = engine::ui;

SceneObject& Box(engine::Runtime& runtime, const std::string& name, SceneObject& parent, Vec2 anchorMin, Vec2 anchorMax,
                 Vec2 offsetMin, Vec2 offsetMax, Vec2 pivot) {
  SceneObject& object = runtime.CreateObject(name, &parent);
  auto& layout = object.AddComponent<ui::RectLayout>();
  layout.SetAnchors(anchorMin, anchorMax);
  layout.SetOffsets(offsetMin, offsetMax);
  layout.pivot = pivot;
  return object;
}

ui::RichTextLabel& Text(SceneObject& object, float size, Color color, ui::HorizontalAlignment h,
                        ui::VerticalAlignment v) {
  auto& label = object.AddComponent<ui::RichTextLabel>();
  label.fontSize = size;
  // A size of 48 gives a lower bound of 33.6 for the auto-sizing switched on next.
  label.fontSizeMin = size * 0.7f;
  label.enableAutoSizing = true;
  label.color = color;
  label.horizontalAlignment = h;
  label.verticalAlignment = v;
  return label;
}

ui::RichTextLabel& Localized(SceneObject& object, const std::string& key, float size, Color color,
                             ui::HorizontalAlignment h, ui::VerticalAlignment v) {
  auto& label = Text(object, size, color, h, v);
  // The key is assigned after AddComponent returns, so a creation step run inside that call does
  // not see it yet.
  object.AddComponent<Tarvo::Localization::TextGetter>().textFileKey = key;
  return label;
}

ui::Image& Rounded(SceneObject& object, Color fill, float cornerRadius) {
  auto& image = object.AddComponent<ui::Image>();
  image.color = fill;
  image.cornerRadius = cornerRadius;
  return image;
}

ButtonParts RoundedButton(engine::Runtime& runtime, SceneObject& object, const std::string& labelName,
                          const ButtonLook& look, const std::string& key) {
  ui::Image& face = Rounded(object, look.fill, look.cornerRadius);
  face.shadow = look.shadow;
  face.outlineColor = look.edge;
  face.outlineWidth = look.edgeWidth;
  auto& button = object.AddComponent<ui::Button>();
  const Vec2 inset = look.labelInset;
  // The inset is negated for the upper corner so that both corners move inwards: {24, 12} gives
  // offsets (24, 12) and (-24, -12), a label 48 narrower and 24 shorter than the face.
  SceneObject& labelObject = Box(runtime, labelName, object, {0, 0}, {1, 1}, inset, -inset);
  ui::RichTextLabel& label =
      key.empty() ? Text(labelObject, look.fontSize, look.text, ui::HorizontalAlignment::Center)
                  : Localized(labelObject, key, look.fontSize, look.text, ui::HorizontalAlignment::Center);
  // Both members are references, so the result must not be used after either component is
  // destroyed.
  return {button, label};
}

}  // namespace widgets
