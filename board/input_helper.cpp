/*
 * Passes on the engine's game touches for the current frame.
 */
#include "board/input_helper.h"

#include "engine/core/runtime.h"

std::vector<engine::Touch> InputHelper::GetTouches() {
  return engine::GameInput().GameTouches();
}
