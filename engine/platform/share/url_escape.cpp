/*
 * Walks the text byte by byte and never decodes it, so one multi-byte UTF-8 character becomes
 * several %XX groups.
 */
#include "engine/platform/share/url_escape.h"

namespace engine {
namespace {

bool StaysAsItIs(unsigned char byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         byte == '*' || byte == '-' || byte == '.' || byte == '_';
}

}  // namespace

std::string EscapeUrlForm(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(text.size() * 3);
  for (const char c : text) {
    // A plain char can be negative from 0x80 up, which would spoil the kHex index; unsigned, 0xE9
    // gives "E" then "9".
    const auto byte = static_cast<unsigned char>(c);
    if (StaysAsItIs(byte)) {
      escaped += c;
    } else if (byte == ' ') {
      escaped += '+';
    } else {
      escaped += '%';
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 0x0F];
    }
  }
  return escaped;
}

}  // namespace engine
