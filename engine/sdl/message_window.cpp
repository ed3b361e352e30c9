/*
 * Puts up SDL's simple message box and reports failure through the return value.
 */
#include "engine/sdl/message_window.h"

#include <SDL.h>

namespace engine::sdl {

bool ShowMessageWindow(std::string_view title, std::string_view text, std::string* problem) {
  // SDL needs null-terminated strings, which a string_view does not promise.
  const std::string titleText(title);
  const std::string bodyText(text);
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, titleText.c_str(), bodyText.c_str(), nullptr) == 0)
    return true;
  if (problem) *problem = SDL_GetError();
  return false;
}

}  // namespace engine::sdl
