// Selectable: what buttons, toggles and sliders share: the interactable switch, the hover / pressed /
// focused / disabled looks (colour tints faded over a short time) and the hooks the UiSystem calls for
// the pointer and the keyboard. The tint multiplies the graphics of the selectable's own object.
#pragma once

#include "engine/core/component.h"
#include "engine/core/fresh.h"
#include "engine/input/input.h"
#include "engine/ui/ui_element.h"

namespace engine::ui {

struct ColorBlock {
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};         // tint at rest
  Color highlightedColor{0.94f, 0.95f, 1.0f, 1.0f};  // tint under the mouse
  Color pressedColor{0.80f, 0.82f, 0.90f, 1.0f};     // tint while held
  Color selectedColor{0.96f, 0.96f, 1.0f, 1.0f};     // tint while focused
  Color disabledColor{0.75f, 0.76f, 0.80f, 0.55f};   // tint when not interactable (alpha dims its children too)
  float fadeDuration = 0.1f;                         // seconds of unscaled time
};

// Which look a selectable shows.
enum class SelectionState : std::uint8_t { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component, public UiPointerTarget {
 public:
  bool interactable = true;  // false: shown disabled, takes no input
  ColorBlock colors;         // the looks of its states

  bool IsInteractable() const;                  // interactable, enabled and active in the hierarchy
  SelectionState State() const;                 // the look it is heading for
  Color CurrentTint() const { return *_tint; }  // the faded tint now
  bool IsPressed() const { return *_pressed; }
  bool IsHovered() const { return *_hovered; }
  bool IsFocused() const { return *_focused; }

  virtual void OnSubmit() {}  // Enter or Space while focused
  virtual bool OnNavigateKey(
      Key key);  // an arrow key while focused; true: it was used here  // true: the key was used here

  bool BlocksPointer() const override { return true; }
  bool TakesPress() const override { return IsInteractable(); }

  // The UiSystem's: pointer and focus state, and the tint fade.
  void SetHovered(bool hovered) { _hovered = hovered; }
  void SetPressed(bool pressed) { _pressed = pressed; }
  void SetFocused(bool focused) { _focused = focused; }
  void SetFocusShown(bool shown) { _focusShown = shown; }  // the focused look only with the ring (keyboard in use)
  void Flash();                          // a short pressed look (keyboard activation)
  void UpdateLook(float unscaledDelta);  // fades the tint; animations of the derived widget
  void SnapLook();                       // jumps to the target tint

 protected:
  Selectable() = default;
  Selectable(const Selectable&) = default;
  virtual void Animate(float unscaledDelta) { (void)unscaledDelta; }

 private:
  Color TargetTint() const;
  Fresh<bool> _hovered{false};
  Fresh<bool> _pressed{false};
  Fresh<bool> _focused{false};
  Fresh<bool> _focusShown{true};
  Fresh<float> _flash{0.0f};
  Fresh<Color> _tint{Color::White()};
  Fresh<bool> _snapped{false};
};

}  // namespace engine::ui
