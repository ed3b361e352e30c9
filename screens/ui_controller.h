// UIController: the in-game overlay of the board scene: the message area that tells how the game ended,
// the button area with the end buttons, and their handlers (play again, back to the menu). The turn cycle
// writes the result text and shows both areas at the end of a game; the scene binds the buttons. "Share result"
// tells the finished game as text (rules/share_text.h) in the selected language, never its code or colours.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object_template.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/fresh.h"
#include "rules/share_text.h"

class UIController : public engine::ComponentOf<UIController> {
 public:
  static constexpr std::string_view kTurnsToken = "[Turns]";  // in the win text: the guesses used

  engine::Vec2 buttonSize{0.0f};                 // set with the scene; nothing reads it
  engine::TemplateRef btnColorPrefab;            // set with the scene; ElementPlacer takes its template as argument
  engine::Ref<engine::SceneObject> MessageArea;  // child 0 carries the rich-text label of the result
  engine::Ref<engine::SceneObject> ButtonArea;   // the end buttons
  float ButtonSpacer = 0.02f;                    // gap between colour buttons, fraction of their area's width
  std::int32_t SelectedColor = -1;               // the valid colour whose button was pressed last

  void ShowMessageArea(bool state);        // shows (true) or hides the message area
  void ShowEndButtons(bool state);         // shows (true) or hides the button area
  void SetWinText(std::int32_t turns);     // "txtWin" with [Turns] replaced
  void SetLooseText();                     // "txtLoose"
  void LoadSceneAgain();                   // play again: clears the code and the turn cycle, reloads the board
  void Quit();                             // loads the menu (it does not end the application)
  void BackToMain();                       // loads the menu
  void ColorBtnClick(std::int32_t index);  // SelectedColor = index

  // The finished game for "Share result": the turn cycle gives it at the end of a game (its rows are copied).
  void SetSharedResult(const SharedGame& game);
  std::string ResultText() const;  // the share text in the selected language; empty before a game ended
  void ShareResult();              // the share sheet with ResultText() alone; nothing before a game ended

  // How play-again empties the turn cycle's game. The cycle sits in the layer above the overlay (game/): it
  // registers this when it is created; clear finds the cycle in play itself and does nothing without one.
  static void SetCycleClear(void (*clear)()) { _cycleClear = clear; }

 protected:
  void OnFirstFrame() override;                               // both areas hidden
  void RemapReferences(const engine::CopyMap& map) override;  // references into a copied tree follow it

 private:
  friend struct UIControllerTestAccess;
  static inline void (*_cycleClear)() = nullptr;
  // One colour button per valid colour across area, ButtonSpacer apart; each records its colour when pressed.
  void ElementPlacer(const engine::ObjectTemplate& colorButton, engine::SceneObject& area);
  void SetMessage(std::string_view text);

  engine::Fresh<std::optional<SharedGame>> _shared{};  // its rows are _sharedRows
  engine::Fresh<std::vector<Trial>> _sharedRows{};
};
