// GameFieldController: the 3D board of the board scene. At creation it starts closing the code cover; on its
// first frame it builds one pin material per colour in play, hides the code row, restores a saved game when
// the menu asked to continue, lays out the palette pins (centred in the room of all valid colours), and starts
// the board sequence that has the scene lay the board out for what is played (onBoardInPlay), trims every row
// to the code length and copies the empty board row for each further trial. Once the cover has closed it
// colours the hidden code row slot by slot (the reveal sequence); at the end of a game the turn cycle opens
// the cover. Escape (the phone's back key) returns to the menu. Turn rows are drawn by SpawnTurn.
//
// Rows are stacked along the controller's local -z, 0.01 local units apart (row r at (0, 0, -0.01 r)).
#pragma once

#include <memory>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fresh.h"
#include "engine/core/object_template.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/sequence.h"
#include "engine/render/material.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

class GameFieldController : public engine::ComponentOf<GameFieldController> {
 public:
  static constexpr std::string_view kCloseTrigger = "StartCloseCodeHider";  // the cover starts to close
  static constexpr std::string_view kOpenTrigger = "StartOpenCodeHider";    // the cover opens
  static constexpr std::string_view kLoadingLog = "LOADING SEVED GAME";     // logged before a restore
  static constexpr int kSlotPositions = 5;                                  // of every row; the code length is 1 to 5
  static constexpr float kRowSpacing = 0.01f;                               // local units between rows along -z
  static constexpr float kRevealStepSeconds = 0.1f;                         // between two code slots shown

  struct InPlay {        // what the game on the board plays, once a continued game is restored
    int rows = 0;        // trials
    int codeLength = 0;  // slots of every row
    int colours = 0;     // palette pins
  };

  engine::Ref<engine::SceneObject> TheCode;          // the code row: five code slots with mesh renderers
  engine::TemplateRef CluePrefab;                    // clue peg: a mesh renderer
  engine::TemplateRef PinPrefab;                     // pin: a mesh renderer and a sphere collider
  engine::TemplateRef TurnPrefab;                    // turn row: child 0 holds its pins, child 1 its pegs
  engine::Ref<engine::SceneObject> ControlArea;      // five guess slots (layer 9), the palette pins after them
  std::vector<engine::MaterialRef> ClueMaterials;    // by clue state: [1] right colour, [2] right slot
  engine::Ref<engine::AudioSource> _AudioPlaceLine;  // a turn row is placed
  engine::Ref<engine::AudioSource> _AudioPlacePin;   // a pin is placed in a guess slot; given to every palette pin
  float PinPositionOffset = 0.6f;                    // spacing of the pins in a turn row
  float CluePositionOffset = 0.3f;                   // spacing of the pegs in a turn row
  std::function<void(const InPlay&)> onBoardInPlay;  // set with the scene: lays the board out for what is played
  float PaletteColliderRadius = 0.0f;                // the palette pins' sphere, in the pin's units; 0: the template's
  engine::Ref<engine::Animator> animator;            // drives the code cover
  engine::Ref<engine::SceneObject> guessRow;         // the visible guess row: five slot positions
  engine::Ref<engine::SceneObject> trialRowFirst;    // board row 0: child 0 five pin holes, child 1 five peg holes
  engine::Ref<engine::SceneObject> trialRowDummy;    // board row 1, the model for rows 2 and up
  bool canFinishTurn = false;                        // every guess slot holds a pin (and the game is in play)

  static GameFieldController* Instance();  // the one created last, or nullptr once it is gone

  void StartAnimationClose();                             // trigger "StartCloseCodeHider"
  void StartAnimationOpen();                              // trigger "StartOpenCodeHider"
  void SetCodeSlotColor(int slotnumber, int colorindex);  // the colour's material on the slot, then hides it
  void SpawnControlArea();                                // the palette pins
  engine::Sequence SpawnBoard();                          // trims the rows, then copies the board rows
  engine::Sequence ActivateSlot();                        // the reveal: colours and shows the code row
  void SpawnTurn(int turnNum);                            // the turn row of trial[turnNum]
  void CheckPinsComplete();                               // recomputes canFinishTurn
  void ResetComplete();                                   // clears canFinishTurn

  bool IsFinishedStartUp() const { return *FinishedStartUp; }                   // a reveal has completed
  const std::vector<engine::MaterialRef>& Materials() const { return *_mats; }  // by colour index
  int CodeLength() const;                                                       // of the game in play
  engine::SceneObject* GuessSlot(int slot) const;  // child slot of ControlArea (slot < code length)
  bool SlotHoldsPin(int slot) const;               // a pin that stays on the board sits in the slot

 protected:
  void OnCreate() override;                                   // registers, starts closing the cover
  void OnFirstFrame() override;                               // materials, code row, restore, palette, board sequence
  void OnFrame() override;                                    // starts reveals until one completes; Escape
  void RemapReferences(const engine::CopyMap& map) override;  // references into a copied tree follow it

 private:
  void EnsureMaterials();  // one material per colour in play, rebuilt when the colour count changed

  static inline engine::Ref<GameFieldController> _instance;
  engine::Fresh<bool> FinishedStartUp{false};
  engine::Fresh<std::vector<engine::MaterialRef>> _mats;
};
