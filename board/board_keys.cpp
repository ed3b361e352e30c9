/*
 * Turns key presses into the board actions a finger would make. A frame takes the held-over keys
 * first, then the new ones, and handles them in order through PlaceColor, RemoveLastPin and
 * PressFinish. The first two read the board anew from GameFieldController, so a key sees what the
 * keys before it did in the same frame.
 */
#include "board/board_keys.h"

#include "board/color_storage_on_obj.h"
#include "board/drag_item.h"
#include "board/game_field_controller.h"
#include "board/pin_symbol.h"
#include "engine/core/runtime.h"

namespace {

constexpr engine::Key kColorKeys[] = {engine::Key::Num1, engine::Key::Num2, engine::Key::Num3, engine::Key::Num4,
                                      engine::Key::Num5, engine::Key::Num6, engine::Key::Num7, engine::Key::Num8};

}  // namespace

void BoardKeys::OnFrame() {
  // A moved-from vector has unspecified contents, hence the clear before keys may be held over
  // again.
  std::vector<engine::Key> keys = std::move(*_pending);
  _pending->clear();
  const std::vector<engine::Key>& down = GetRuntime().GetInput().KeysDown();
  keys.insert(keys.end(), down.begin(), down.end());

  bool changedGuess = false;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const engine::Key key = keys[i];
    if (key == engine::Key::Return || key == engine::Key::Space) {
      // With a slot free, typing 3, Return, 5 in one frame places colour 2, then holds back Return
      // and 5. The next frame starts with changedGuess false, so Return presses the button before
      // 5 is handled.
      if (changedGuess) {
        _pending->assign(keys.begin() + static_cast<std::ptrdiff_t>(i), keys.end());
        return;
      }
      PressFinish();
    } else if (key == engine::Key::S) {
      PinSymbol::SetShown(!PinSymbol::Shown());
    } else if (key == engine::Key::Backspace) {
      // The call stands left of the "or", so an earlier change never skips the removal.
      changedGuess = RemoveLastPin() || changedGuess;
    } else {
      for (int k = 0; k < static_cast<int>(std::size(kColorKeys)); ++k)
        if (key == kColorKeys[k]) changedGuess = PlaceColor(k) || changedGuess;
    }
  }
}

void BoardKeys::RemapReferences(const engine::CopyMap& map) {
  map.Remap(finishButton);
}

DragItem* BoardKeys::PalettePin(int colorIndex) {
  GameFieldController* board = GameFieldController::Instance();
  if (!board || !board->ControlArea.IsLive()) return nullptr;
  engine::SceneObject& area = *board->ControlArea;
  for (int i = 0; i < area.ChildCount(); ++i) {
    engine::SceneObject* child = area.GetChild(i);
    if (child->IsMarkedForRemoval()) continue;
    // The guess slots are children of the same area, so a child counts only with both components.
    auto* drag = child->GetComponent<DragItem>();
    auto* colour = child->GetComponent<ColorStorageOnObj>();
    if (drag && !drag->isClue && colour && colour->ColorIndex == colorIndex) return drag;
  }
  return nullptr;
}

bool BoardKeys::PlaceColor(int colorIndex) {
  GameFieldController* board = GameFieldController::Instance();
  DragItem* pin = PalettePin(colorIndex);  // a colour that is not in play has no palette pin
  if (!board || !pin) return false;
  for (int slot = 0; slot < board->CodeLength(); ++slot) {
    if (board->SlotHoldsPin(slot)) continue;
    pin->DropOnSlot(*board->GuessSlot(slot));
    return true;
  }
  return false;
}

bool BoardKeys::RemoveLastPin() {
  GameFieldController* board = GameFieldController::Instance();
  if (!board) return false;
  // The newest pin is the one made last: object ids only grow. A pin moved to another slot keeps its id.
  engine::SceneObject* newest = nullptr;
  // Passing over pins already marked lets two Backspaces in one frame take off two different pins.
  for (int slot = 0; slot < board->CodeLength(); ++slot) {
    engine::SceneObject* guessSlot = board->GuessSlot(slot);
    for (int i = 0; i < guessSlot->ChildCount(); ++i) {
      engine::SceneObject* pin = guessSlot->GetChild(i);
      if (!pin->IsMarkedForRemoval() && (!newest || pin->Id() > newest->Id())) newest = pin;
    }
  }
  if (!newest) return false;
  GetRuntime().Destroy(*newest);  // taken off as a drag off the board does: no sound
  // The guess now has a gap, so the flag can be cleared without a recount.
  board->canFinishTurn = false;
  return true;
}

void BoardKeys::PressFinish() {
  if (WorldClickBtn* button = finishButton.Get()) {
    button->Press();
    button->Release();
  }
}
