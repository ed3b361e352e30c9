/*
 * Sends copied text to SDL while its video subsystem runs, and otherwise keeps it in one string
 * shared by the whole process. The route is chosen afresh on every call, so starting or stopping
 * video switches it.
 */
#include "engine/device/clipboard.h"

#include <SDL.h>

#include <mutex>

#include "engine/core/log.h"

namespace engine {
namespace {

struct Fallback {
  std::mutex mutex;
  std::string text;
  bool announced = false;
};

Fallback& GetFallback() {
  static Fallback fallback;
  return fallback;
}

// Callers hold the fallback's mutex, because the flag is a plain bool that two threads could
// otherwise both see unset.
void AnnounceFallback(Fallback& fallback) {
  if (fallback.announced) return;
  fallback.announced = true;
  log::Info("[Clipboard] No system clipboard without a window; the text is kept inside the game");
}

}  // namespace

bool ClipboardIsSystem() {
  return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

bool SetClipboardText(std::string_view text) {
  Fallback& fallback = GetFallback();
  // A string_view need not end in a null, which SDL's C interface requires.
  const std::string copy(text);
  std::lock_guard lock(fallback.mutex);
  fallback.text = copy;  // kept either way: a later failing system clipboard still has this to give
  if (ClipboardIsSystem()) {
    if (SDL_SetClipboardText(copy.c_str()) == 0) return true;
    log::Warning(std::string("[Clipboard] The system clipboard refused the text: ") + SDL_GetError());
    return false;
  }
  AnnounceFallback(fallback);
  return false;
}

std::string GetClipboardText() {
  if (ClipboardIsSystem()) {
    std::string result;
    if (char* text = SDL_GetClipboardText()) {  // "" when empty; never null in practice, but SDL allows it
      // Copied first, since SDL's buffer is gone after SDL_free.
      result = text;
      SDL_free(text);
    }
    return result;
  }
  Fallback& fallback = GetFallback();
  std::lock_guard lock(fallback.mutex);
  AnnounceFallback(fallback);
  return fallback.text;
}

}  // namespace engine
