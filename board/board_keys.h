// BoardKeys: the board on a desktop keyboard. Keys 1 to 8 put colour key - 1, when it is in play, into the
// first empty guess slot exactly as a drop of that palette pin would (a copy, the sound, the completeness
// check); Backspace takes the most recently placed pin off the board; Enter or Space press and release the
// finish-turn button; S switches the pin symbols on and off (PinSymbol). Escape belongs to the board controller
// (back to the menu).
#pragma once

#include <vector>

#include "board/world_click_btn.h"
#include "engine/core/component.h"
#include "engine/core/fresh.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"

class DragItem;

class BoardKeys : public engine::ComponentOf<BoardKeys> {
 public:
  engine::Ref<WorldClickBtn> finishButton;  // the board's finish-turn button

  bool PlaceColor(
      int colorIndex);   // into the first empty slot; false when the colour is not in play or no slot is empty
  bool RemoveLastPin();  // the newest placed pin off the board; false when there is none
  void PressFinish();    // press and release of the finish-turn button

 protected:
  void OnFrame() override;                                    // the keys that went down in this frame, in their order
  void RemapReferences(const engine::CopyMap& map) override;  // references into a copied tree follow it

 private:
  static DragItem* PalettePin(int colorIndex);  // the palette pin of that colour, or nullptr

  // Keys held over to the next frame: a finish key typed right after the pin that completed the guess
  // waits until the button has seen the complete guess (it reads the board once per frame).
  engine::Fresh<std::vector<engine::Key>> _pending;
};
