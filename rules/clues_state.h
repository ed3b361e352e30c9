// CluesState: one clue peg of a scored guess, stored as its integer value (also in the saved game).
#pragma once

#include <cstdint>

enum class CluesState : std::int32_t {
  empty = 0,             // no peg
  correctColor = 1,      // a pin of a right colour in a wrong slot
  correctColorSlot = 2,  // a pin of the right colour in the right slot
};
