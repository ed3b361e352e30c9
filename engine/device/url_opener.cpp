#include "engine/device/url_opener.h"

#include <SDL.h>

#include <mutex>

#include "engine/core/log.h"

namespace engine {
namespace {

std::mutex gHandlerMutex;
UrlHandler gHandler;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// The address as it can stand in one log line: control characters shown as \xNN.
std::string Printable(std::string_view url) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      text += "\\x";
      text += kHex[byte >> 4];
      text += kHex[byte & 0xF];
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;  // a line break could smuggle a second argument
  }
  for (std::string_view scheme : {"http://", "https://", "mailto:"})
    if (StartsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
  return false;
}

bool OpenUrl(std::string_view url) {
  const std::string text(url);
  if (!IsOpenableUrl(url)) {
    log::Warning("[OpenUrl] Not opened, only http, https and mailto links are: \"" + Printable(url) + "\"");
    return false;
  }
  UrlHandler handler;
  {
    std::lock_guard lock(gHandlerMutex);
    handler = gHandler;
  }
  if (handler) {
    handler(text);
    return true;
  }
  // SDL reports success as soon as it started the opener, even when xdg-open is missing: a false here is
  // a real failure, a true is only "handed over".
  if (SDL_OpenURL(text.c_str()) != 0) {
    log::Warning("[OpenUrl] The system could not open \"" + text + "\": " + SDL_GetError());
    return false;
  }
  return true;
}

void SetUrlHandler(UrlHandler handler) {
  std::lock_guard lock(gHandlerMutex);
  gHandler = std::move(handler);
}

}  // namespace engine
