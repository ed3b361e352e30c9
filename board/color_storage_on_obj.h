// ColorStorageOnObj: the colour index a pin stands for. Set by the palette layout, carried over to the
// copies a drop makes, read by the turn cycle from the pin in each guess slot.
#pragma once

#include <cstdint>

#include "engine/core/component.h"

class ColorStorageOnObj : public engine::ComponentOf<ColorStorageOnObj> {
 public:
  std::int32_t ColorIndex = -1;  // the pin's colour; -1: none
};
