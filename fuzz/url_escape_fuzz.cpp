// Form escaping: the escaped text uses only the safe characters, and decoding it gives the input back.
#include "engine/platform/share/url_escape.h"
#include "fuzz/fuzz_support.h"

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // the escaping writes upper-case digits only
}

// application/x-www-form-urlencoded decoding, strict: anything the escaping would never write fails.
bool Decode(std::string_view escaped, std::string& out) {
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    const char c = escaped[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      if (i + 2 >= escaped.size()) return false;
      const int high = HexValue(escaped[i + 1]);
      const int low = HexValue(escaped[i + 2]);
      if (high < 0 || low < 0) return false;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' ||
                        c == '-' || c == '.' || c == '_';
      if (!safe) return false;
      out += c;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  const std::string escaped = engine::EscapeUrlForm(text);
  std::string decoded;
  fuzz::Check(Decode(escaped, decoded), "the escaped text holds only safe characters and whole escapes");
  fuzz::Check(decoded == text, "escaped text decodes back");
  return 0;
}
