// Language: the table of one language file: text key to text, as read from its XML document
// (<Language ID="…" LANG="…"><text key="txtWin">…</text>…</Language>).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Tarvo::Localization {

// Hashes keys as text so that a lookup by std::string_view needs no copy.
struct TextKeyHash {
  using is_transparent = void;  // lets find() take a std::string_view
  std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

struct Language {
  using Dictionary = std::unordered_map<std::string, std::string, TextKeyHash, std::equal_to<>>;  // key to text

  std::string languageString;   // the root's LANG attribute
  std::int32_t languageID = 0;  // the root's ID attribute; -1 when it is missing or no integer
  Dictionary LanDictionary;     // text key to text; keys compare exactly

  // The table of one file's XML text; fileName names it in warnings. A document that does not parse or has
  // no Language root gives an empty table; a duplicate key keeps the first text.
  static Language FromXml(std::string_view xml, std::string_view fileName);  // never fails; see above
};

}  // namespace Tarvo::Localization
