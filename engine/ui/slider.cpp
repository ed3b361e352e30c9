/*
 * Turns presses, drags, arrow keys and direct calls into one stored number, and draws it as a
 * track with a round handle. Every change ends in Apply, which alone writes the value and raises
 * the event. Reads clamp again, so the range fields may change at any time. Drawing and pointer
 * input share Measure, which keeps the handle under the pointer.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float Slider::ClampValue(float value) const {
  // The bounds are sorted because std::clamp needs them in order and a slider may run backwards,
  // say from 10 to 0. NaN and infinities become the lower bound.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  float v = std::clamp(std::isfinite(value) ? value : lo, lo, hi);
  if (wholeNumbers) v = std::nearbyint(v);  // halves go to the even neighbour
  return v;
}

void Slider::Apply(float value, bool notify) {
  const float clamped = ClampValue(value);
  // Compared with the clamped reading, not the raw field: after maxValue drops from 10 to 5, a
  // stored 8 already reads as 5, so applying 5 raises nothing but does replace the 8.
  if (clamped == Value()) {
    _value = clamped;
    return;
  }
  _value = clamped;
  if (notify) onValueChanged.Raise(clamped);
}

void Slider::SetValue(float value) {
  Apply(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
  Apply(value, false);
}

float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  // This also holds for a reversed range: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
  return std::clamp((Value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

Slider::Track Slider::Measure(const UiRect& rect) const {
  // The handle's centre stays half a handle away from either end: a 300 by 40 rectangle gets a
  // handle of 40 and a track from 20 to 280.
  const float handle = std::min(rect.height, rect.width * 0.5f);
  const float barHeight = std::max(4.0f, handle * 0.28f);
  const UiRect bar{rect.x + handle * 0.5f, rect.y + (rect.height - barHeight) * 0.5f, rect.width - handle, barHeight};
  return {bar, bar.x, bar.XMax(), handle};
}

void Slider::SetFromPointer(const UiPointerEvent& event) {
  const Track track = Measure(event.rect);
  if (track.x1 <= track.x0) return;
  SetNormalizedValue((event.position.x - track.x0) / (track.x1 - track.x0));
}

void Slider::OnUiPointerDown(const UiPointerEvent& event) {
  if (IsInteractable()) SetFromPointer(event);
}

void Slider::OnUiPointerDrag(const UiPointerEvent& event) {
  if (IsInteractable()) SetFromPointer(event);
}

bool Slider::OnNavigateKey(Key key) {
  if (key != Key::Left && key != Key::Right) return false;
  if (!IsInteractable()) return true;
  float step = keyStep;
  if (step <= 0.0f) step = wholeNumbers ? 1.0f : std::abs(maxValue - minValue) * 0.1f;
  // Right moves towards maxValue, so on a range from 10 to 0 it subtracts the step.
  const float direction = (key == Key::Right) == (maxValue >= minValue) ? 1.0f : -1.0f;
  SetValue(Value() + step * direction);
  return true;
}

void Slider::DrawUi(UiDrawContext& context) {
  const Track track = Measure(context.rect);
  const float t = NormalizedValue();
  const float radius = track.bar.height * 0.5f;
  const UiRect full{track.bar.x - radius, track.bar.y, track.bar.width + 2.0f * radius, track.bar.height};
  context.shapes.AddRoundedRect(context.list, full, radius, context.Apply(trackColor), context.clip);
  const float handleX = track.x0 + (track.x1 - track.x0) * t;
  const UiRect filled{full.x, full.y, handleX - full.x, full.height};
  if (filled.width > 0.0f)
    context.shapes.AddRoundedRect(context.list, filled, radius, context.Apply(fillColor), context.clip);
  const float d = track.handle * 0.82f;
  const UiRect handle{handleX - d * 0.5f, context.rect.y + (context.rect.height - d) * 0.5f, d, d};
  Color shadowColor = theme::kKnobShadow;
  shadowColor.a *= context.alpha * context.tint.a;
  context.shapes.AddShadow(context.list, handle.Offset({0.0f, -d * 0.06f}), d * 0.5f, d * 0.14f, shadowColor,
                           context.clip);
  context.shapes.AddRoundedRect(context.list, handle, d * 0.5f, context.Apply(handleColor), context.clip);
  context.shapes.AddRing(context.list, handle, d * 0.5f, std::max(1.5f, d * 0.05f), context.Apply(fillColor),
                         context.clip);
}

}  // namespace engine::ui
