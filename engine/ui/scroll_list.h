// ScrollList: a vertical list whose content (a child RectLayout anchored to the top, usually with a
// VerticalLayout) is taller than the viewport, its own rectangle. Children are clipped to the viewport.
// It scrolls with the wheel, with drags (and their inertia after release), with Up/Down/PageUp/PageDown/
// Home/End while the pointer is over it or the focus is inside it, and it scrolls a focused child into view.
#pragma once

#include "engine/core/component.h"
#include "engine/core/fresh.h"
#include "engine/core/object_template.h"
#include "engine/core/ref.h"
#include "engine/input/input.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_element.h"

namespace engine::ui {

class ScrollList : public ComponentOf<ScrollList>, public UiPointerTarget {
 public:
  Ref<RectLayout> content;           // the scrolled child; empty: the first child with a RectLayout
  float scrollSensitivity = 120.0f;  // reference pixels per wheel step and per Up/Down key
  bool inertia = true;               // glide on after a drag is released
  float decelerationRate = 0.135f;   // the velocity kept after one second

  float ScrollOffset() const;          // reference pixels the content is scrolled up (0: top)
  void SetScrollOffset(float offset);  // clamped to 0..MaxScrollOffset()
  float MaxScrollOffset() const;       // content height beyond the viewport
  void ScrollBy(float delta) { SetScrollOffset(ScrollOffset() + delta); }
  void ScrollToShow(const UiRect& screenRect);   // the least scroll that brings the rectangle inside
  bool HandleKey(Key key);                       // true when the key scrolled (or would scroll) the list
  float Velocity() const { return *_velocity; }  // reference pixels per second, while gliding

  // The UiSystem's.
  bool BlocksPointer() const override { return true; }
  bool TakesPress() const override { return true; }
  void BeginDrag(Vec2 screenPoint);                  // a drag starts at this point
  void Drag(Vec2 screenPoint, float unscaledDelta);  // the finger is here now
  void EndDrag();                                    // the finger lifted; the glide begins
  void OnUiPointerDown(const UiPointerEvent& event) override { BeginDrag(event.position); }
  void OnUiPointerDrag(const UiPointerEvent& event) override { Drag(event.position, 1.0f / 60.0f); }
  void OnUiPointerUp(const UiPointerEvent& event, bool inside) override;  // ends a drag on the list itself
  void OnUiPointerCancel() override { EndDrag(); }
  void Glide(float unscaledDelta);  // inertia; once per frame
  bool IsDragging() const { return *_dragging; }

  void Prepare();  // hangs the content from the top (before layout)

 protected:
  void RemapReferences(const CopyMap& map) override { map.Remap(content); }

 private:
  RectLayout* Content() const;
  float ViewportHeight() const;  // reference pixels
  float Scale() const;
  Fresh<bool> _dragging{false};
  Fresh<Vec2> _lastPoint{Vec2(0.0f)};
  Fresh<float> _velocity{0.0f};
};

}  // namespace engine::ui
