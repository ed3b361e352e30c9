// The two roles a UI component can play for the UiSystem (engine/ui/ui_system.h): a graphic that adds
// quads to the draw list, and a pointer target that blocks and takes touches. Components implement them
// beside ComponentOf<T>, as MessageHandler is implemented (engine/core/scene_object.h).
#pragma once

#include "engine/core/math.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/font_library.h"
#include "engine/ui/shape_cache.h"

namespace engine::ui {

struct UiDrawContext {
  DrawList& list;               // where the quads go
  ShapeCache& shapes;           // rounded shapes and shadows
  FontLibrary& fonts;           // glyphs
  UiRect rect;                  // the object's rectangle, screen pixels
  Vec2 scale{1.0f};             // screen pixels per reference pixel
  UiRect clip;                  // the scissor for everything it draws
  Color tint = Color::White();  // the object's selectable state (multiplies its graphics)
  float alpha = 1.0f;           // inherited opacity

  float Px(float referencePixels) const { return referencePixels * scale.y; }  // reference → screen pixels
  Color Apply(Color c) const {  // the tint and opacity applied to a colour
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha};
  }
};

class UiGraphic {
 public:
  virtual ~UiGraphic() = default;
  virtual void DrawUi(UiDrawContext& context) = 0;  // adds its quads (the object is active and enabled)
};

struct UiPointerEvent {
  int fingerId = 0;     // the touch (0: the mouse)
  Vec2 position{0.0f};  // screen pixels
  UiRect rect;          // the target's rectangle when the event was made
  Vec2 scale{1.0f};     // its screen pixels per reference pixel
};

class UiPointerTarget {
 public:
  virtual ~UiPointerTarget() = default;
  virtual bool BlocksPointer() const = 0;            // stops the pointer here (claims the touch)
  virtual bool TakesPress() const { return false; }  // wants the press, drag and release events
  virtual bool KeepsDrag() const { return false; }   // a drag stays here (a slider) instead of scrolling a list
  virtual void OnUiPointerDown(const UiPointerEvent&) {}
  virtual void OnUiPointerDrag(const UiPointerEvent&) {}
  virtual void OnUiPointerUp(const UiPointerEvent&, bool inside) { (void)inside; }  // inside: a click
  virtual void OnUiPointerCancel() {}  // a scroll list took the drag, or the touch was cancelled
};

}  // namespace engine::ui
