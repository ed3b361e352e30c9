/*
 * Raises onClick for a release inside the button or a submit, provided it is interactable.
 */
#include "engine/ui/button.h"

namespace engine::ui {

void Button::OnUiPointerUp(const UiPointerEvent& event, bool inside) {
  (void)event;
  if (inside && IsInteractable()) onClick.Raise();
}

void Button::OnSubmit() {
  if (!IsInteractable()) return;
  Flash();
  onClick.Raise();
}

}  // namespace engine::ui
