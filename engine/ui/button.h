// Button: raises onClick when a press that began on it is released over it, or when it is focused and
// Enter or Space is pressed. Its look is the tint of its Selectable state over the Image on its object.
#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Button : public ComponentOf<Button, Selectable> {
 public:
  Event<> onClick;  // click listeners, in the order they subscribed

  void OnUiPointerUp(const UiPointerEvent& event, bool inside) override;  // a release over it clicks
  void OnSubmit() override;                                               // Enter/Space: a click
};

}  // namespace engine::ui
