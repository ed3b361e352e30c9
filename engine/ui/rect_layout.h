// RectLayout: a UI rectangle placed inside its parent's (or the canvas's). Anchors are fractions of the
// parent rectangle (0..1); offsets are reference pixels from the anchors, scaled by the canvas. The
// object's local scale shrinks or grows the rectangle about its pivot and everything inside it.
// A UI object without a RectLayout takes its parent's rectangle.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/ui_rect.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

class Canvas;

// Where a UI object lies on the screen: its rectangle and the screen pixels per reference pixel.
struct UiFrame {
  UiRect rect;       // screen pixels
  Vec2 scale{1.0f};  // screen pixels per reference pixel
};

class RectLayout : public ComponentOf<RectLayout> {
 public:
  Vec2 anchorMin{0.5f, 0.5f};      // bottom-left anchor, fraction of the parent
  Vec2 anchorMax{0.5f, 0.5f};      // top-right anchor
  Vec2 offsetMin{-50.0f, -50.0f};  // bottom-left corner from anchorMin, reference pixels
  Vec2 offsetMax{50.0f, 50.0f};    // top-right corner from anchorMax
  Vec2 pivot{0.5f, 0.5f};          // the point that anchoredPosition places and scaling keeps

  Vec2 SizeDelta() const { return offsetMax - offsetMin; }  // size beyond the anchors' span
  void SetSizeDelta(Vec2 size);                             // keeps anchoredPosition
  Vec2 AnchoredPosition() const;                            // pivot from the anchors' pivot point
  void SetAnchoredPosition(Vec2 position);                  // keeps the size
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  void SetOffsets(Vec2 min, Vec2 max) {
    offsetMin = min;
    offsetMax = max;
  }
  void Stretch(float inset = 0.0f);  // fill the parent, inset on every side

  UiRect ScreenRect() const;    // its rectangle on the screen now (walks up to the canvas)
  UiFrame ScreenFrame() const;  // the rectangle and the scale

  // This layout's rectangle inside a parent frame, in screen pixels (local scale not applied).
  UiRect Compute(const UiFrame& parent) const;
};

UiFrame ChildFrame(const UiFrame& parent, const SceneObject& child);  // the frame of a child object
UiFrame ChildFrame(const UiFrame& parent, const SceneObject& child, const RectLayout* layout);  // its layout known
UiFrame FrameOf(const SceneObject& object);     // the frame of any UI object, from its canvas down
Canvas* FindCanvas(const SceneObject& object);  // the nearest canvas at or above the object, or nullptr

}  // namespace engine::ui
