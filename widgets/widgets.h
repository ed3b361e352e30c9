// The interface pieces the scene builders and the look back build alike: an object placed by a RectLayout, a
// label (with or without its text key), a rounded fill, and a rounded button with its label.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text_label.h"

namespace widgets {

// An object under parent with a RectLayout: anchors and offsets as a RectLayout takes them.
engine::SceneObject& Box(engine::Runtime& runtime, const std::string& name, engine::SceneObject& parent,
                         engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 offsetMin, engine::Vec2 offsetMax,
                         engine::Vec2 pivot = {0.5f, 0.5f});

// A label on object; a long translation shrinks it a little (to 70 %) rather than leave its box.
engine::ui::RichTextLabel& Text(engine::SceneObject& object, float size, engine::Color color,
                                engine::ui::HorizontalAlignment h = engine::ui::HorizontalAlignment::Left,
                                engine::ui::VerticalAlignment v = engine::ui::VerticalAlignment::Middle);
// The same label showing a text key in the selected language; it follows language changes.
engine::ui::RichTextLabel& Localized(engine::SceneObject& object, const std::string& key, float size,
                                     engine::Color color,
                                     engine::ui::HorizontalAlignment h = engine::ui::HorizontalAlignment::Left,
                                     engine::ui::VerticalAlignment v = engine::ui::VerticalAlignment::Middle);

// A filled rectangle with rounded corners on object.
engine::ui::Image& Rounded(engine::SceneObject& object, engine::Color fill, float cornerRadius);

struct ButtonLook {
  engine::Color fill;                           // the button's face
  float cornerRadius = 0.0f;                    // reference pixels
  engine::ui::ImageShadow shadow;               // under the face
  engine::Color text;                           // the label's colour
  float fontSize = 48.0f;                       // the label's size, reference pixels
  engine::Vec2 labelInset{0.0f};                // between the face's edge and the label, on each side
  engine::Color edge = engine::Color::Clear();  // a line just inside the face's edge (a light face on a light card)
  float edgeWidth = 0.0f;                       // reference pixels
};

struct ButtonParts {
  engine::ui::Button& button;
  engine::ui::RichTextLabel& label;  // centred; shows key, or the text the caller gives it when key is empty
};

// A rounded button filling object, its label on a child named labelName.
ButtonParts RoundedButton(engine::Runtime& runtime, engine::SceneObject& object, const std::string& labelName,
                          const ButtonLook& look, const std::string& key);

}  // namespace widgets
