// The left mouse button as SDL hands its events to the game's window, for tests that drive a real window: a
// screen point (pixels from the bottom-left, as the engine counts) becomes window coordinates (from the top).
#pragma once

#include <SDL.h>

#include <cmath>

#include "engine/sdl/application.h"

namespace engine::test {

// SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP or SDL_MOUSEMOTION (with the button held) at a screen point.
inline SDL_Event WindowMouse(Application& app, Uint32 type, Vec2 screen) {
  SDL_Event event{};
  event.type = type;
  const int x = static_cast<int>(std::lround(screen.x));
  const int y = static_cast<int>(std::lround(app.ScreenArea().w - screen.y));  // windows count from the top
  if (type == SDL_MOUSEMOTION) {
    event.motion.windowID = app.GetWindow().Id();
    event.motion.x = x;
    event.motion.y = y;
    event.motion.state = SDL_BUTTON_LMASK;
  } else {
    event.button.windowID = app.GetWindow().Id();
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
  }
  return event;
}

}  // namespace engine::test
