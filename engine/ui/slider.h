// Slider: a value between minValue and maxValue (rounded to whole numbers when wholeNumbers is set),
// chosen by dragging or clicking along its track, or with Left/Right while focused. SetValue notifies
// onValueChanged when the value changes; SetValueWithoutNotify never does.
#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_theme.h"

namespace engine::ui {

class Slider : public ComponentOf<Slider, Selectable>, public UiGraphic {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  float keyStep = 0.0f;                 // Left/Right step; 0: 1 for whole numbers, else a tenth of the range
  Event<float> onValueChanged;          // the new value
  Color trackColor = theme::kTrack;
  Color fillColor = theme::kPrimary;
  Color handleColor = theme::kKnob;

  float Value() const { return ClampValue(_value); }   // within the range now
  void SetValue(float value);                  // clamps and rounds; notifies when it changes
  void SetValueWithoutNotify(float value);     // the same, never notifies
  float NormalizedValue() const;               // 0 at minValue … 1 at maxValue
  void SetNormalizedValue(float t);            // with notice
  float ClampValue(float value) const;         // the value this slider would hold for `value`

  bool KeepsDrag() const override { return true; }
  void OnUiPointerDown(const UiPointerEvent& event) override;
  void OnUiPointerDrag(const UiPointerEvent& event) override;
  bool OnNavigateKey(Key key) override;
  void DrawUi(UiDrawContext& context) override;

 private:
  struct Track {
    UiRect bar;
    float x0, x1, handle;
  };
  Track Measure(const UiRect& rect) const;
  void SetFromPointer(const UiPointerEvent& event);
  void Apply(float value, bool notify);
  float _value = 0.0f;
};

}  // namespace engine::ui
