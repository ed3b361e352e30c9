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
  float minValue = 0.0f;              // value at the left end
  float maxValue = 1.0f;              // value at the right end
  bool wholeNumbers = false;          // round to whole numbers (halves to even)
  float keyStep = 0.0f;               // Left/Right step; 0: 1 for whole numbers, else a tenth of the range
  Event<float> onValueChanged;        // the new value
  Color trackColor = theme::kTrack;   // the empty part of the track
  Color fillColor = theme::kPrimary;  // the part left of the handle
  Color handleColor = theme::kKnob;   // the round handle

  float Value() const { return ClampValue(_value); }  // within the range now
  void SetValue(float value);                         // clamps and rounds; notifies when it changes
  void SetValueWithoutNotify(float value);            // the same, never notifies
  float NormalizedValue() const;                      // 0 at minValue … 1 at maxValue
  void SetNormalizedValue(float t);                   // with notice
  float ClampValue(float value) const;                // the value this slider would hold for `value`

  bool KeepsDrag() const override { return true; }
  void OnUiPointerDown(const UiPointerEvent& event) override;  // a press on the track sets the value there
  void OnUiPointerDrag(const UiPointerEvent& event) override;  // the value follows the finger
  bool OnNavigateKey(Key key) override;                        // Left/Right step the value
  void DrawUi(UiDrawContext& context) override;                // track, fill and handle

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
