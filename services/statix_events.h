// StatixEvents: the game's two analytics events, built here and sent by the main menu (a game starts: new game or
// continue) and the turn cycle (a game ended by a win or on its last row). Values are read when the event is built.
#pragma once

#include <vector>

#include "engine/platform/analytics/analytics_types.h"

struct StatixEvents {
  using Parameters = std::vector<engine::analytics::Parameter>;

  // "language", "use_sound", "use_music", "selected_Rounds" "12", "selected_Pins" "5", "continue".
  static Parameters GameStartParameters(bool continued);
  // "language", "use_sound", "use_music", "selected_Rounds", "selected_Codelength", "selected_Pins", "won".
  static Parameters GameEndParameters(int trialCount, int codeLength, int colorCount, bool won);

  static void SendGameStart(bool continued);                                          // the level-start event
  static void SendGameEnd(int trialCount, int codeLength, int colorCount, bool won);  // the level-end event
};
