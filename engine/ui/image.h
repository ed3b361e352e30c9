// Image: a coloured rounded rectangle with an optional soft drop shadow and outline, or a sprite (an RGBA
// texture with a uv rectangle), filling its RectLayout. With raycastTarget it takes the pointer, so a
// dialog or an advert blocks what lies under it.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/ui/ui_element.h"

namespace engine::ui {

struct ImageShadow {
  bool enabled = false;                 // draw the shadow
  Color color{0.0f, 0.0f, 0.0f, 0.3f};  // shadow colour (its alpha is its strength)
  Vec2 offset{0.0f, -10.0f};            // reference pixels (down by default)
  float blur = 24.0f;                   // reference pixels
  float spread = 0.0f;                  // grows the shadow's rectangle, reference pixels
};

class Image : public ComponentOf<Image>, public UiGraphic, public UiPointerTarget {
 public:
  Color color = Color::White();           // fill, or the sprite's tint
  float cornerRadius = 0.0f;              // reference pixels
  ImageShadow shadow;                     // soft drop shadow under the shape
  Color outlineColor = Color::Clear();    // outline colour
  float outlineWidth = 0.0f;              // reference pixels, drawn just inside the edge
  bool useGradient = false;               // a vertical gradient from color (bottom) to gradientTop
  Color gradientTop = Color::White();     // top colour of the gradient
  TextureRef sprite;                      // RGBA8 texture; none draws the shape
  UiRect uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // part of the sprite shown
  bool raycastTarget = true;              // blocks the pointer

  void DrawUi(UiDrawContext& context) override;  // shadow, fill or sprite, outline
  bool BlocksPointer() const override { return raycastTarget; }
};

}  // namespace engine::ui
