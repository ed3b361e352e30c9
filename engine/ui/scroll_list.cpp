/*
 * Scrolls a child by shifting its two vertical offsets together, so the child's offsetMax.y is
 * itself the scroll position and no second copy exists. Prepare sets up the top anchoring this
 * depends on. Keys, drags, glides and bringing a rectangle into view all end in SetScrollOffset,
 * which does the clamping. Drag measures a velocity that Glide uses up after the release.
 */
#include "engine/ui/scroll_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"

namespace engine::ui {

void ScrollList::Prepare() {
  // The content hangs from the top of the viewport; scrolling moves it up.
  RectLayout* c = Content();
  if (c && (c->anchorMin.y != 1.0f || c->anchorMax.y != 1.0f)) {
    // Must be read before the anchors change, as a stretched child gets part of its height from
    // them: anchors 0 to 1 with zero offsets in a 400 viewport give 400.
    const float height = c->offsetMax.y - c->offsetMin.y + (c->anchorMax.y - c->anchorMin.y) * ViewportHeight();
    c->anchorMin.y = 1.0f;
    c->anchorMax.y = 1.0f;
    c->pivot.y = 1.0f;
    c->offsetMax.y = 0.0f;
    c->offsetMin.y = -height;
  }
}

RectLayout* ScrollList::Content() const {
  if (RectLayout* c = content.Get()) return c;
  const SceneObject& owner = Owner();
  for (int i = 0; i < owner.ChildCount(); ++i)
    if (RectLayout* c = owner.GetChild(i)->GetComponent<RectLayout>()) return c;
  return nullptr;
}

// Falls back to 1 when the frame has no positive scale, so that callers can divide by it.
float ScrollList::Scale() const {
  const UiFrame frame = FrameOf(Owner());
  return frame.scale.y > 0.0f ? frame.scale.y : 1.0f;
}

float ScrollList::ViewportHeight() const {
  const UiFrame frame = FrameOf(Owner());
  return frame.rect.height / (frame.scale.y > 0.0f ? frame.scale.y : 1.0f);
}

float ScrollList::ScrollOffset() const {
  const RectLayout* c = Content();
  return c ? c->offsetMax.y : 0.0f;
}

float ScrollList::MaxScrollOffset() const {
  const RectLayout* c = Content();
  if (!c) return 0.0f;
  return std::max(0.0f, (c->offsetMax.y - c->offsetMin.y) - ViewportHeight());
}

void ScrollList::SetScrollOffset(float offset) {
  RectLayout* c = Content();
  if (!c) return;
  const float clamped = std::clamp(offset, 0.0f, MaxScrollOffset());
  // Both edges move by the same amount to keep the height. With content 1000 and viewport 400, a
  // request for 700 is clamped to 600 and the bottom offset becomes -400.
  const float height = c->offsetMax.y - c->offsetMin.y;
  c->offsetMax.y = clamped;
  c->offsetMin.y = clamped - height;
}

void ScrollList::ScrollToShow(const UiRect& screenRect) {
  const UiRect view = FrameOf(Owner()).rect;
  const float scale = Scale();
  // The top edge is tested first, so a rectangle sticking out at both ends is aligned by its top.
  // At scale 2, 30 screen pixels too high scrolls back by 15.
  if (screenRect.YMax() > view.YMax())
    ScrollBy(-(screenRect.YMax() - view.YMax()) / scale);
  else if (screenRect.y < view.y)
    ScrollBy((view.y - screenRect.y) / scale);
}

bool ScrollList::HandleKey(Key key) {
  const float page = ViewportHeight() * 0.9f;
  switch (key) {
    case Key::Up:
      ScrollBy(-scrollSensitivity);
      return true;
    case Key::Down:
      ScrollBy(scrollSensitivity);
      return true;
    case Key::PageUp:
      ScrollBy(-page);
      return true;
    case Key::PageDown:
      ScrollBy(page);
      return true;
    case Key::Home:
      SetScrollOffset(0.0f);
      return true;
    case Key::End:
      SetScrollOffset(MaxScrollOffset());
      return true;
    default:
      return false;
  }
}

void ScrollList::BeginDrag(Vec2 screenPoint) {
  _dragging = true;
  _lastPoint = screenPoint;
  _velocity = 0.0f;
}

void ScrollList::Drag(Vec2 screenPoint, float unscaledDelta) {
  // A drag that arrives without a start begins here, making its first delta zero instead of a jump
  // from an old point.
  if (!*_dragging) BeginDrag(screenPoint);
  const float delta = (screenPoint.y - _lastPoint->y) / Scale();  // finger up: content up
  _lastPoint = screenPoint;
  ScrollBy(delta);
  if (unscaledDelta > 0.0f) {
    // A smoothed velocity, so that one uneven frame at release does not decide the glide.
    const float instant = delta / unscaledDelta;
    _velocity = *_velocity * 0.4f + instant * 0.6f;
  }
}

void ScrollList::EndDrag() {
  // The velocity is kept, as Glide continues from it.
  _dragging = false;
}

void ScrollList::OnUiPointerUp(const UiPointerEvent& event, bool inside) {
  (void)event;
  (void)inside;
  EndDrag();
}

// Raising the rate to the elapsed time makes the decay independent of the frame rate: two
// half-second steps slow the list as much as one full second.
void ScrollList::Glide(float unscaledDelta) {
  if (*_dragging || !inertia || unscaledDelta <= 0.0f) {
    if (!inertia) _velocity = 0.0f;
    return;
  }
  // Exponential decay never reaches zero by itself, so slow motion is cut off here.
  if (std::abs(*_velocity) < 5.0f) {
    _velocity = 0.0f;
    return;
  }
  const float before = ScrollOffset();
  ScrollBy(*_velocity * unscaledDelta);
  if (ScrollOffset() == before)
    _velocity = 0.0f;  // stopped at an end
  else
    _velocity = *_velocity * std::pow(decelerationRate, unscaledDelta);
}

}  // namespace engine::ui
