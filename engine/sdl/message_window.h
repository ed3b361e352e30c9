// A small window with a line of text and an OK button, for what must be said when the game's own window is not
// (or not yet) open. It needs no SDL_Init and waits until the player closes it.
#pragma once

#include <string>
#include <string_view>

namespace engine::sdl {

// true once the player closed it; false, with SDL's reason in problem, where none can be shown (no display).
bool ShowMessageWindow(std::string_view title, std::string_view text, std::string* problem = nullptr);

}  // namespace engine::sdl
