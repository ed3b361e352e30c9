/*
 * Derives one look from the interaction flags and fades a tint towards its colour. The setters
 * only record state; UpdateLook, called with the frame's time, moves the tint and then runs the
 * derived widget's animation.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
  return interactable && IsInScene() && IsActiveAndEnabled();
}

SelectionState Selectable::State() const {
  // The order is the priority: disabled hides everything else, and a press or flash wins over
  // hover, which wins over focus.
  if (!interactable) return SelectionState::Disabled;
  if (*_pressed || *_flash > 0.0f) return SelectionState::Pressed;
  if (*_hovered) return SelectionState::Highlighted;
  if (*_focused && *_focusShown) return SelectionState::Selected;
  return SelectionState::Normal;
}

Color Selectable::TargetTint() const {
  switch (State()) {
    case SelectionState::Normal:
      return colors.normalColor;
    case SelectionState::Highlighted:
      return colors.highlightedColor;
    case SelectionState::Pressed:
      return colors.pressedColor;
    case SelectionState::Selected:
      return colors.selectedColor;
    case SelectionState::Disabled:
      return colors.disabledColor;
  }
  return colors.normalColor;
}

bool Selectable::OnNavigateKey(Key key) {
  (void)key;
  return false;  // arrows move the focus on
}

void Selectable::Flash() {
  // The minimum keeps the flash visible even when fadeDuration is zero.
  _flash = std::max(colors.fadeDuration, 0.08f);
}

void Selectable::SnapLook() {
  _tint = TargetTint();
  _snapped = true;
}

void Selectable::UpdateLook(float unscaledDelta) {
  if (!*_snapped) SnapLook();  // the first frame shows the state at once, with no fade in
  // Counted down before the target is chosen, so the frame that ends the flash already fades away
  // from it.
  if (*_flash > 0.0f) _flash = std::max(0.0f, *_flash - unscaledDelta);
  const Color target = TargetTint();
  // The largest change per channel this frame: 0.02 s of a 0.1 s fade allows 0.2. Without a fade
  // time it is 1.
  const float step = colors.fadeDuration > 0.0f ? std::clamp(unscaledDelta / colors.fadeDuration, 0.0f, 1.0f) : 1.0f;
  Color& tint = *_tint;
  auto toward = [step](float from, float to) {
    const float delta = to - from;
    const float limit = step;  // a full fade covers at most the whole range in fadeDuration
    return from + std::clamp(delta, -limit, limit);
  };
  tint = {toward(tint.r, target.r), toward(tint.g, target.g), toward(tint.b, target.b), toward(tint.a, target.a)};
  Animate(unscaledDelta);
}

}  // namespace engine::ui
