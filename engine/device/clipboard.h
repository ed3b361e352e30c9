// The clipboard. With SDL's video subsystem running (a window exists) the text goes to the system
// clipboard. Without it (headless runs, tests) SDL has no clipboard, so the text is kept inside the
// process instead: copy and paste still work within the game, and one info line says so.
#pragma once

#include <string>
#include <string_view>

namespace engine {

bool SetClipboardText(std::string_view text);  // true if it reached the system clipboard
std::string GetClipboardText();                // the system clipboard's text, or the in-process copy
bool ClipboardIsSystem();                      // whether the system clipboard is reachable now

}  // namespace engine
