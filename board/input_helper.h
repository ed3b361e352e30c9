// InputHelper: the touches the board's pins read. It hands out the game touches of this frame, which leave
// out the touches the UI claimed (an end button, an advert, a dialog), so a tap there never lifts a pin.
// On desktop the left mouse button is one of these touches (the SDL layer feeds it as finger 0).
#pragma once

#include <vector>

#include "engine/input/input.h"

class InputHelper {
 public:
  static std::vector<engine::Touch> GetTouches();  // a new list of this frame's game touches, in begin order
};
