// Toggle: an on/off switch. SetIsOn notifies onValueChanged when the state changes; SetIsOnWithoutNotify
// never does (screens use it to show a stored setting). A click, Enter or Space flips it with notice.
// It draws itself as a rounded switch (track and sliding knob) at the right of its rectangle unless drawSwitch
// is off; the rectangle may be larger than the switch (a whole card taking the tap). An optional `graphic`
// object is shown while it is on.
#pragma once

#include "engine/core/event.h"
#include "engine/core/object_template.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_theme.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

class Toggle : public ComponentOf<Toggle, Selectable>, public UiGraphic {
 public:
  Event<bool> onValueChanged;          // the new state
  bool drawSwitch = true;              // the built-in switch look
  Color onColor = theme::kToggleOn;    // track colour when on
  Color offColor = theme::kToggleOff;  // track colour when off
  Color knobColor = theme::kKnob;      // the sliding knob
  float switchHeight = 0.0f;           // reference pixels; 0: as high as the rectangle allows
  float switchInset = 0.0f;            // reference pixels between the switch and the rectangle's right edge
  Ref<SceneObject> graphic;            // shown while on (a checkmark); optional

  bool IsOn() const { return _isOn; }
  void SetIsOn(bool on);                         // notifies when it changes
  void SetIsOnWithoutNotify(bool on);            // never notifies
  float KnobPosition() const { return *_knob; }  // 0 off … 1 on, animated

  void OnUiPointerUp(const UiPointerEvent& event, bool inside) override;  // a click flips it with notice
  void OnSubmit() override;                                               // Enter/Space flips it with notice
  void DrawUi(UiDrawContext& context) override;                           // the switch look

 protected:
  void OnCreate() override;
  void Animate(float unscaledDelta) override;
  void RemapReferences(const CopyMap& map) override { map.Remap(graphic); }

 private:
  void Apply(bool on, bool notify);
  bool _isOn = false;
  Fresh<float> _knob{-1.0f};  // -1: not shown yet, jumps to the state
};

}  // namespace engine::ui
