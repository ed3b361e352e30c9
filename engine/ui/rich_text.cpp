#include "engine/ui/rich_text.h"

#include <charconv>
#include <cstdlib>
#include <optional>

#include "engine/ui/utf8.h"

namespace engine::ui {

namespace {

enum class TagName : std::uint8_t { Bold, Italic, Color, Size, Link };

struct Token {
  enum class Kind : std::uint8_t { Char, Open, Close } kind = Kind::Char;
  TagName name = TagName::Bold;
  std::u32string source;  // the tag as written, shown when it does not count
  char32_t ch = 0;
  Color color;
  float size = 0.0f;
  bool percent = false;
  std::string link;
  int partner = -1;  // index of the matching open/close token
};

char32_t Lower(char32_t c) {
  return (c >= U'A' && c <= U'Z') ? c - U'A' + U'a' : c;
}

bool EqualsIgnoreCase(std::u32string_view a, std::u32string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::u32string_view Unquote(std::u32string_view value) {
  if (value.size() >= 2 && (value.front() == U'"' || value.front() == U'\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

std::optional<Color> ParseHexColor(std::u32string_view value) {
  if (value.empty() || value.front() != U'#' || (value.size() != 7 && value.size() != 9)) return std::nullopt;
  unsigned rgba = 0;
  for (std::size_t i = 1; i < value.size(); ++i) {
    const char32_t c = Lower(value[i]);
    unsigned digit = 0;
    if (c >= U'0' && c <= U'9')
      digit = static_cast<unsigned>(c - U'0');
    else if (c >= U'a' && c <= U'f')
      digit = static_cast<unsigned>(c - U'a') + 10u;
    else
      return std::nullopt;
    rgba = (rgba << 4) | digit;
  }
  if (value.size() == 7) rgba = (rgba << 8) | 0xFFu;
  return Color::FromHex(rgba);
}

std::optional<float> ParseNumber(std::u32string_view value) {
  std::string ascii;
  for (char32_t c : value) {
    if (c > 0x7F) return std::nullopt;
    ascii.push_back(static_cast<char>(c));
  }
  float number = 0.0f;
#if defined(__cpp_lib_to_chars)
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), number);
  const bool whole = error == std::errc() && end == ascii.data() + ascii.size();
#else
  // No float from_chars in this library (libc++ 13): strtof in the "C" locale, limited to what from_chars takes.
  const bool plain = !ascii.empty() && ascii.find_first_not_of("0123456789.eE+-") == std::string::npos &&
                     ascii.front() != '+';
  char* end = nullptr;
  if (plain) number = std::strtof(ascii.c_str(), &end);
  const bool whole = plain && end == ascii.c_str() + ascii.size();
#endif
  if (!whole || !(number > 0.0f) || number > 10000.0f) return std::nullopt;
  return number;
}

// Reads the tag between "<" and ">"; nullopt when it is not one of ours.
std::optional<Token> ReadTag(std::u32string_view body) {
  Token token;
  const bool closing = !body.empty() && body.front() == U'/';
  if (closing) body.remove_prefix(1);
  const std::size_t equals = body.find(U'=');
  const std::u32string_view name = body.substr(0, equals);
  const std::u32string_view value =
      equals == std::u32string_view::npos ? std::u32string_view{} : body.substr(equals + 1);
  const bool hasValue = equals != std::u32string_view::npos;
  if (EqualsIgnoreCase(name, U"b"))
    token.name = TagName::Bold;
  else if (EqualsIgnoreCase(name, U"i"))
    token.name = TagName::Italic;
  else if (EqualsIgnoreCase(name, U"color"))
    token.name = TagName::Color;
  else if (EqualsIgnoreCase(name, U"size"))
    token.name = TagName::Size;
  else if (EqualsIgnoreCase(name, U"link"))
    token.name = TagName::Link;
  else
    return std::nullopt;
  if (closing) {
    if (hasValue) return std::nullopt;
    token.kind = Token::Kind::Close;
    return token;
  }
  token.kind = Token::Kind::Open;
  const bool needsValue = token.name == TagName::Color || token.name == TagName::Size || token.name == TagName::Link;
  if (needsValue != hasValue) return std::nullopt;
  const std::u32string_view unquoted = Unquote(value);
  switch (token.name) {
    case TagName::Color: {
      const auto color = ParseHexColor(unquoted);
      if (!color) return std::nullopt;
      token.color = *color;
      break;
    }
    case TagName::Size: {
      std::u32string_view number = unquoted;
      if (!number.empty() && number.back() == U'%') {
        token.percent = true;
        number.remove_suffix(1);
      }
      const auto size = ParseNumber(number);
      if (!size) return std::nullopt;
      token.size = *size;
      break;
    }
    case TagName::Link:
      token.link = utf8::Encode(unquoted);
      break;
    default:
      break;
  }
  return token;
}

std::vector<Token> Tokenize(std::u32string_view text) {
  std::vector<Token> tokens;
  auto pushChar = [&tokens](char32_t c) {
    Token token;
    token.ch = c;
    tokens.push_back(std::move(token));
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t c = text[i];
    if (c == U'\\' && i + 1 < text.size() && text[i + 1] == U'<') {
      pushChar(U'<');
      i += 2;
      continue;
    }
    if (c == U'<') {
      // The tag ends at the first ">"; another "<" first means this one is plain text.
      std::size_t end = i + 1;
      while (end < text.size() && text[end] != U'>' && text[end] != U'<') ++end;
      if (end < text.size() && text[end] == U'>') {
        if (auto tag = ReadTag(text.substr(i + 1, end - i - 1))) {
          tag->source = std::u32string(text.substr(i, end - i + 1));
          tokens.push_back(std::move(*tag));
          i = end + 1;
          continue;
        }
      }
    }
    pushChar(c);
    ++i;
  }
  return tokens;
}

// A closing tag closes the nearest open tag of its name; what stays unpaired is shown as text.
void PairTags(std::vector<Token>& tokens) {
  std::vector<int> open;
  for (int i = 0; i < static_cast<int>(tokens.size()); ++i) {
    Token& token = tokens[static_cast<std::size_t>(i)];
    if (token.kind == Token::Kind::Open) {
      open.push_back(i);
    } else if (token.kind == Token::Kind::Close) {
      for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (tokens[static_cast<std::size_t>(*it)].name != token.name) continue;
        token.partner = *it;
        tokens[static_cast<std::size_t>(*it)].partner = i;
        open.erase(std::next(it).base());
        break;
      }
    }
  }
}

TextStyle Fold(const std::vector<Token>& tokens, const std::vector<int>& active, const std::vector<int>& linkIndex) {
  TextStyle style;
  for (int index : active) {
    const Token& tag = tokens[static_cast<std::size_t>(index)];
    switch (tag.name) {
      case TagName::Bold:
        style.bold = true;
        break;
      case TagName::Italic:
        style.italic = true;
        break;
      case TagName::Color:
        style.hasColor = true;
        style.color = tag.color;
        break;
      case TagName::Size:
        if (tag.percent) {
          style.sizeScale *= tag.size / 100.0f;
        } else {
          style.hasAbsoluteSize = true;
          style.absoluteSize = tag.size;
          style.sizeScale = 1.0f;
        }
        break;
      case TagName::Link:
        style.link = linkIndex[static_cast<std::size_t>(index)];
        break;
    }
  }
  return style;
}

std::uint16_t StyleIndex(StyledText& out, const TextStyle& style) {
  for (std::size_t i = 0; i < out.styles.size(); ++i)
    if (out.styles[i] == style) return static_cast<std::uint16_t>(i);
  out.styles.push_back(style);
  return static_cast<std::uint16_t>(out.styles.size() - 1);
}

}  // namespace

StyledText ParseRichText(std::string_view text) {
  const std::u32string decoded = utf8::Decode(text);
  std::vector<Token> tokens = Tokenize(decoded);
  PairTags(tokens);

  StyledText out;
  out.styles.emplace_back();
  out.chars.reserve(decoded.size());
  std::vector<int> active;
  std::vector<int> linkIndex(tokens.size(), -1);
  std::uint16_t current = 0;
  auto append = [&](char32_t c) {
    out.chars.push_back(c);
    out.styleOf.push_back(current);
  };
  for (int i = 0; i < static_cast<int>(tokens.size()); ++i) {
    const Token& token = tokens[static_cast<std::size_t>(i)];
    if (token.kind == Token::Kind::Char) {
      append(token.ch);
      continue;
    }
    if (token.partner < 0) {
      for (char32_t c : token.source) append(c);
      continue;
    }
    if (token.kind == Token::Kind::Open) {
      if (token.name == TagName::Link) {
        linkIndex[static_cast<std::size_t>(i)] = static_cast<int>(out.linkIds.size());
        out.linkIds.push_back(token.link);
      }
      active.push_back(i);
    } else {
      std::erase(active, token.partner);
    }
    current = StyleIndex(out, Fold(tokens, active, linkIndex));
  }
  return out;
}

StyledText PlainStyledText(std::string_view text) {
  StyledText out;
  out.styles.emplace_back();
  out.chars = utf8::Decode(text);
  out.styleOf.assign(out.chars.size(), 0);
  return out;
}

std::vector<StyledSpan> StyledText::Spans() const {
  std::vector<StyledSpan> spans;
  std::size_t start = 0;
  for (std::size_t i = 1; i <= chars.size(); ++i) {
    if (i < chars.size() && styleOf[i] == styleOf[start]) continue;
    if (i > start)
      spans.push_back({utf8::Encode(std::u32string_view(chars).substr(start, i - start)), styles[styleOf[start]]});
    start = i;
  }
  return spans;
}

}  // namespace engine::ui
