/*
 * Keeps an on/off state and draws it as a track with a sliding knob. Clicks, submits and both
 * setters go through Apply, which stores the state before it raises the event, so a listener that
 * reads IsOn sees the new value. The knob follows later: Animate moves it towards the state, and
 * DrawUi turns its position into colour and place.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace engine::ui {

namespace {
Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
float Smooth(float t) {
  return t * t * (3.0f - 2.0f * t);
}
}  // namespace

void Toggle::OnCreate() {
  if (SceneObject* g = graphic.Get()) g->SetActive(_isOn);
}

void Toggle::Apply(bool on, bool notify) {
  if (on == _isOn) return;
  _isOn = on;
  if (SceneObject* g = graphic.Get()) g->SetActive(on);
  if (notify) onValueChanged.Raise(on);
}

void Toggle::SetIsOn(bool on) {
  Apply(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
  Apply(on, false);
}

void Toggle::OnUiPointerUp(const UiPointerEvent& event, bool inside) {
  (void)event;
  if (inside && IsInteractable()) SetIsOn(!_isOn);
}

void Toggle::OnSubmit() {
  if (!IsInteractable()) return;
  Flash();
  SetIsOn(!_isOn);
}

void Toggle::Animate(float unscaledDelta) {
  const float target = _isOn ? 1.0f : 0.0f;
  // A negative position means the knob has not been placed yet: it jumps to the state, so a switch
  // that starts on does not slide at first.
  if (*_knob < 0.0f) {
    _knob = target;
    return;
  }
  // The full travel takes 0.15 s: a frame of 0.03 s moves the knob by 0.2, and the clamp stops it
  // exactly at the target.
  const float step = unscaledDelta / 0.15f;
  _knob = *_knob + std::clamp(target - *_knob, -step, step);
}

void Toggle::DrawUi(UiDrawContext& context) {
  if (!drawSwitch) return;
  const float t = Smooth(std::clamp(*_knob < 0.0f ? (_isOn ? 1.0f : 0.0f) : *_knob, 0.0f, 1.0f));
  // The switch keeps a 1.7:1 shape at the right of its rectangle, centred vertically.
  const float inset = context.Px(switchInset);
  const UiRect r{context.rect.x, context.rect.y, std::max(0.0f, context.rect.width - inset), context.rect.height};
  float h = std::min(r.height, r.width / 1.7f);
  if (switchHeight > 0.0f) h = std::min(h, context.Px(switchHeight));
  const float w = h * 1.7f;
  const UiRect track{r.XMax() - w, r.y + (r.height - h) * 0.5f, w, h};
  context.shapes.AddRoundedRect(context.list, track, h * 0.5f, context.Apply(Mix(offColor, onColor, t)), context.clip);
  const float pad = std::max(2.0f, h * 0.09f);
  const float d = h - 2.0f * pad;
  // The free run is w - 2 * pad - d, so t = 0 leaves pad at the left end and t = 1 leaves pad at
  // the right.
  const UiRect knob{track.x + pad + (w - 2.0f * pad - d) * t, track.y + pad, d, d};
  Color shadowColor = theme::kKnobShadow;
  shadowColor.a *= context.alpha * context.tint.a;
  context.shapes.AddShadow(context.list, knob.Offset({0.0f, -d * 0.06f}), d * 0.5f, d * 0.12f, shadowColor,
                           context.clip);
  context.shapes.AddRoundedRect(context.list, knob, d * 0.5f, context.Apply(knobColor), context.clip);
}

}  // namespace engine::ui
