// Opening outside links: web pages and e-mail addresses go to the system's opener (SDL_OpenURL, which
// runs xdg-open on Linux). Only http, https and mailto targets are opened; anything else is refused
// with a warning, so a link in a language file can never start a program or open a local file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

bool IsOpenableUrl(std::string_view url);  // http://, https:// or mailto: (any case), no control characters
bool OpenUrl(std::string_view url);        // false, with a warning, if refused or the system opener failed

// Where accepted URLs go instead of the system opener (tests of link handling); empty: back to SDL.
using UrlHandler = std::function<void(const std::string& url)>;
void SetUrlHandler(UrlHandler handler);

}  // namespace engine
