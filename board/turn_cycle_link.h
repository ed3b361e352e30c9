// TurnCycleLink: what the board and its finish-turn key ask of the turn cycle of their scene (its rows, whether
// the game has ended, the restore of a saved game, taking the guess in the slots). The cycle sits in the layer
// above the board (game/game_cycle.h): it implements this and, when it is created, registers how to find the
// one in play, so the board calls it back without depending on it.
#pragma once

#include <string_view>
#include <vector>

#include "rules/trial.h"

class TurnCycleLink {
 public:
  static constexpr std::string_view kContinueKey = "ContinueLast";  // the menu's continue marker

  virtual const std::vector<Trial>& Trials() const = 0;  // entry r: the guess of row r; length = rows of the board
  virtual bool IsGameOver() const = 0;                   // the game in play has ended
  virtual void RestoreFromMemory() = 0;                  // the saved game comes back on the board
  virtual bool IsDaily() const = 0;                      // the day's game: it restores its own rows, if any
  virtual void AddTrialToBoard() = 0;                    // the guess in the slots is taken
  virtual void CountHint() {}                            // a hint was filled into the guess row
  virtual int HintsUsed() const { return 0; }            // hints the game in play has taken

  // The cycle in play, or nullptr while none lives (or none was ever registered).
  static TurnCycleLink* InPlay() { return _finder ? _finder() : nullptr; }
  // Set by the turn cycle; finder answers with the cycle in play or nullptr.
  static void SetFinder(TurnCycleLink* (*finder)()) { _finder = finder; }

 protected:
  TurnCycleLink() = default;
  TurnCycleLink(const TurnCycleLink&) = default;
  TurnCycleLink& operator=(const TurnCycleLink&) = default;
  ~TurnCycleLink() = default;

 private:
  static inline TurnCycleLink* (*_finder)() = nullptr;
};
