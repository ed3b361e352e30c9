// GameCycle: the turns of one game on the board scene. It keeps one scored guess (Trial) per used row and
// the number of rows used; a submitted guess is read from the guess slots, scored, drawn as a turn row and
// evaluated: the game is won, lost, or goes on (and is saved under "LastGame"). A game that ends updates the
// play statistics, writes the overlay's message, reports the end of the game, deletes the saved game and
// runs the end sequence (cover opens, 1 s, the after-game advert and the message, 1 s, the end buttons).
//
// A game ends once: from its win or loss on, AddTrialToBoard refuses further guesses, the board keeps the
// finish-turn button idle (GameFieldController::CheckPinsComplete asks IsGameOver) and nothing is saved.
//
// The cycle conducts the board, the overlay and the services below it. Where they call it back (the board's
// rows and restore, the finish-turn key, the overlay's play-again), they go through what the cycle registers
// when it is created: TurnCycleLink (board/turn_cycle_link.h) and UIController::SetCycleClear.
//
// The daily. A board created while the menu has asked for a daily (rules/daily_launch.h) plays it instead:
// the day's code at its fixed settings, its rows saved after each guess under the daily's own keys
// (DailyRecord::SaveProgress), never "LastGame" or "ContinueLast". Its end is recorded once by
// GameStatistics::RecordFinishedGame with the daily's number, which also counts it as a normal game in the
// milestone counters. Play again after a daily loads a board that plays a normal game.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "board/turn_cycle_link.h"
#include "engine/core/component.h"
#include "engine/core/fresh.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/sequence.h"
#include "rules/save_game.h"
#include "rules/trial.h"

class UIController;

class GameCycle : public engine::ComponentOf<GameCycle>, public TurnCycleLink {
 public:
  // kContinueKey, the menu's continue marker, comes with TurnCycleLink.
  static constexpr float kEndStepSeconds = 1.0f;  // each wait of the end sequence, game time

  engine::Ref<engine::SceneObject> ControlArea;  // the board's control area: its first children are the guess slots
  engine::Ref<UIController> uicontrol;           // the overlay of this scene
  bool emptyColors = true;                       // remove the placed pins once their guess has been read
  std::vector<Trial> trial;                      // entry r: the guess of row r; length = rows of the board
  std::int32_t Turn = 0;                         // guesses submitted so far = the row of the next guess
  std::int32_t hintsUsed = 0;                    // hints this game has taken; saved with it

  static GameCycle* Instance();  // the one created last, or nullptr once it is gone

  void AddTrialToBoard() override;    // reads, scores and draws the guess in the slots, then EvaluateTrial()
  void EvaluateTrial();               // won, lost or goes on, for the latest row
  engine::Sequence SetReturn();       // the end sequence
  void Clear();                       // an empty game: "NumTrials" empty rows, Turn 0
  void SaveToMemory();                // the unfinished game as JSON under "LastGame" (a daily: its own key), saved
  void RestoreFromMemory() override;  // the game of "LastGame", rows drawn again; an unreadable save is deleted
                                      // (a daily: its own rows played so far, "LastGame" unread)
  void DeleteFromMemory();            // removes "LastGame" (and saves the store) when it exists; a daily: nothing

  std::optional<int> DailyNumber() const;  // the daily's number while this board plays one
  bool IsDaily() const override { return *_daily > 0; }

  bool IsGameOver() const override { return *_ended; }                 // the latest row won, or the last row was used
  const std::vector<Trial>& Trials() const override { return trial; }  // the rows as the board draws them
  void CountHint() override;                                           // one more hint, counted and saved
  int HintsUsed() const override { return hintsUsed; }

 protected:
  void OnCreate() override;                                   // registers, for the board and overlay too; sizes trial
  void RemapReferences(const engine::CopyMap& map) override;  // references into a copied tree follow it

 private:
  void EndGame(bool won);
  void TakeDaily();
  SaveGame ToSaveGame() const;

  static inline engine::Ref<GameCycle> _instance;
  engine::Fresh<bool> _ended{false};
  engine::Fresh<int> _daily{0};                         // the daily's number; 0: a normal game
  engine::Fresh<std::optional<SaveGame>> _dailyRows{};  // a continued daily's rows, until the board draws them
};
