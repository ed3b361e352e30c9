// The engine's demo scene: a lit, shadowed board with rows of pins and clue pegs, a palette, the code
// cover and a camera and key light to show it. The app shows it until the game's scenes exist; the
// benchmarks draw it as a board in mid-game. It uses only engine pieces and knows no game rules.
#pragma once

#include "engine/core/runtime.h"

namespace engine {

struct DemoBoardOptions {
  int rows = 12;        // board rows (up to 15)
  int slots = 5;        // pins per row (1..5)
  int playedRows = 10;  // rows filled with pins and pegs, from the near end
  bool shadows = true;
};

// Builds the demo into the runtime's current scene (call it from a scene builder).
void BuildDemoBoard(Runtime& runtime, const DemoBoardOptions& options = {});

}  // namespace engine
