/*
 * Parses tagged label text in stages: decode to code points, cut into tokens, pair the tags, then
 * walk the tokens once while emitting characters with a style index each. Pairing must finish
 * before the walk, since an opening tag counts only if a later token closes it. During the walk
 * the open tags decide the current style, and a table turns that style into an index, so equal
 * styles share one entry. Plain text skips all of this and gives its characters style 0, and spans
 * are rebuilt from the indices on request.
 */
#include "engine/ui/rich_text.h"

#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/utf8.h"

namespace engine::ui {

namespace {

enum class TagName : std::uint8_t { Bold, Italic, Color, Size, Link };

struct Token {
  enum class Kind : std::uint8_t { Char, Open, Close } kind = Kind::Char;
  // Char tokens carry this default too, so the kind has to be tested before the name means
  // anything.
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

// Only a matching pair is removed: "a' keeps both marks, and the size test stops a lone quote from
// serving as both ends.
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
  // Six digits leave the alpha out, so an opaque one is shifted in: #10FF80 becomes 0x10FF80FF.
  // With eight digits the loop has already filled all 32 bits.
  if (value.size() == 7) rgba = (rgba << 8) | 0xFFu;
  return Color::FromHex(rgba);
}

std::optional<float> ParseNumber(std::u32string_view value) {
  std::string ascii;
  for (char32_t c : value) {
    // Checked before the narrowing cast, which would otherwise turn U+0131 into 0x31, the digit 1.
    if (c > 0x7F) return std::nullopt;
    ascii.push_back(static_cast<char>(c));
  }
  float number = 0.0f;
#if defined(__cpp_lib_to_chars)
  // from_chars stops at the first character it can't use and still reports success, so the end
  // pointer is compared too: "12px" reads 12 but is refused.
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
  // Written as !(number > 0) so that NaN, which from_chars accepts as "nan", fails as well;
  // infinity fails the upper limit. StyleTable::Key relies on no NaN getting through.
  if (!whole || !(number > 0.0f) || number > 10000.0f) return std::nullopt;
  return number;
}

// Reads the tag between "<" and ">"; nullopt when it is not one of ours.
std::optional<Token> ReadTag(std::u32string_view body) {
  Token token;
  const bool closing = !body.empty() && body.front() == U'/';
  if (closing) body.remove_prefix(1);
  // The first "=" splits the tag, so a link value may hold more of them: link=a=b gives the id
  // a=b. Without one, substr takes the whole body as the name.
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
  // Refuses both <b=1> and <color>. An empty value still counts as given, so <link=> passes with
  // an empty id, while color and size reject it in their own parsers.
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
      // The quotes are already off here, so "50%" in quotes still ends in the percent sign and
      // yields percent with size 50.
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

// Works left to right. A "<" that starts no valid tag is pushed as one character and reading
// resumes right after it, so "a < b <b>" still finds the tag. The search for ">" stops at the next
// "<", which keeps the total work linear.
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
    // A backslash is special only directly before "<"; anywhere else, including at the end of the
    // text, it is shown as itself.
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

// Has to equal the number of TagName enumerators, because PairTags indexes an array of this size
// with the enumerator's value.
constexpr std::size_t kTagNameCount = 5;

std::size_t NameIndex(TagName name) { return static_cast<std::size_t>(name); }

// A closing tag closes the nearest open tag of its name; what stays unpaired is shown as text. One stack of open
// tags per name keeps this linear however deep the nesting.
void PairTags(std::vector<Token>& tokens) {
  std::vector<int> open[kTagNameCount];
  for (int i = 0; i < static_cast<int>(tokens.size()); ++i) {
    Token& token = tokens[static_cast<std::size_t>(i)];
    std::vector<int>& stack = open[NameIndex(token.name)];
    if (token.kind == Token::Kind::Open) {
      stack.push_back(i);
    } else if (token.kind == Token::Kind::Close && !stack.empty()) {
      // Both ends record each other. In <b>x<b>y</b> the closing token 4 takes token 2, and token
      // 0 keeps partner -1. Since the names have separate stacks, crossed tags such as
      // <b><i></b></i> both pair.
      token.partner = stack.back();
      tokens[static_cast<std::size_t>(stack.back())].partner = i;
      stack.pop_back();
    }
  }
}

// The tags in force, one stack per name. A paired closing tag always closes the top of its name's stack (the
// pairing took the nearest open one), so each step is constant time and the style is read from the tops.
class ActiveTags {
 public:
  // Takes only paired tags, since each entry made here is removed by the matching Close. The link
  // argument is an index into linkIds and is ignored for other names.
  void Open(const Token& tag, int link) {
    switch (tag.name) {
      case TagName::Bold: ++_bold; break;
      case TagName::Italic: ++_italic; break;
      case TagName::Color: _colors.push_back(tag.color); break;
      case TagName::Link: _links.push_back(link); break;
      case TagName::Size: {
        // Each entry holds the complete size state, so popping it restores the outer one.
        // <size=40><size=50%><size=50%> ends with absolute 40 and scale 0.25, which is 10 pixels;
        // a further absolute size would start again at scale 1.
        SizeState next = _sizes.empty() ? SizeState{} : _sizes.back();
        if (tag.percent) {
          next.scale *= tag.size / 100.0f;
        } else {
          next.hasAbsolute = true;
          next.absolute = tag.size;
          next.scale = 1.0f;
        }
        _sizes.push_back(next);
        break;
      }
    }
  }
  // The matching Open must have run before: pop_back on an empty vector is undefined, and the
  // counters would go negative. PairTags guarantees this by pairing a close only with an earlier
  // open.
  void Close(TagName name) {
    switch (name) {
      case TagName::Bold: --_bold; break;
      case TagName::Italic: --_italic; break;
      case TagName::Color: _colors.pop_back(); break;
      case TagName::Link: _links.pop_back(); break;
      case TagName::Size: _sizes.pop_back(); break;
    }
  }
  TextStyle Style() const {
    TextStyle style;
    style.bold = _bold > 0;
    style.italic = _italic > 0;
    if (!_colors.empty()) {
      style.hasColor = true;
      style.color = _colors.back();
    }
    if (!_sizes.empty()) {
      style.hasAbsoluteSize = _sizes.back().hasAbsolute;
      style.absoluteSize = _sizes.back().absolute;
      style.sizeScale = _sizes.back().scale;
    }
    if (!_links.empty()) style.link = _links.back();
    return style;
  }

 private:
  struct SizeState {
    bool hasAbsolute = false;
    float absolute = 0.0f;
    float scale = 1.0f;  // product of the percentages inside the innermost absolute size
  };
  int _bold = 0;
  int _italic = 0;
  std::vector<Color> _colors;
  std::vector<int> _links;
  std::vector<SizeState> _sizes;
};

// The distinct styles by value, each found in constant time.
class StyleTable {
 public:
  // The plain style must already be in out.styles, because it is registered here as index 0. The
  // table keeps a reference, so the StyledText has to outlive it.
  explicit StyleTable(StyledText& out) : _out(out) { _index.emplace(Key(out.styles.front()), 0u); }
  std::uint32_t IndexOf(const TextStyle& style) {
    // The size is read before the push, so it is the index the new style will get. For a known key
    // emplace changes nothing and returns the existing entry.
    const auto [it, added] = _index.emplace(Key(style), static_cast<std::uint32_t>(_out.styles.size()));
    if (added) _out.styles.push_back(style);
    return it->second;
  }

 private:
  // Every field of a style, bit for bit: equal keys are equal styles (sizes and colours are never NaN).
  static std::string Key(const TextStyle& style) {
    std::string key;
    const auto put = [&key](const auto& value) {
      // Fields are appended one at a time because copying the whole struct would include padding
      // bytes, which could differ between equal styles.
      key.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    put(style.bold);
    put(style.italic);
    put(style.hasColor);
    if (style.hasColor) {
      put(style.color.r);
      put(style.color.g);
      put(style.color.b);
      put(style.color.a);
    }
    put(style.hasAbsoluteSize);
    put(style.absoluteSize);
    put(style.sizeScale);
    put(style.link);
    return key;
  }
  StyledText& _out;
  std::unordered_map<std::string, std::uint32_t> _index;
};

}  // namespace

StyledText ParseRichText(std::string_view text) {
  const std::u32string decoded = utf8::Decode(text);
  std::vector<Token> tokens = Tokenize(decoded);
  PairTags(tokens);

  StyledText out;
  out.styles.emplace_back();
  // Enough for the whole result: a token never shows more characters than it took from the input.
  out.chars.reserve(decoded.size());
  out.styleOf.reserve(decoded.size());
  StyleTable styles(out);
  ActiveTags active;
  std::uint32_t current = 0;
  // Captures current by reference, so each character gets the style in force when it is appended.
  auto append = [&](char32_t c) {
    out.chars.push_back(c);
    out.styleOf.push_back(current);
  };
  for (const Token& token : tokens) {
    if (token.kind == Token::Kind::Char) {
      append(token.ch);
      continue;
    }
    // An unpaired tag is shown in the surrounding style and leaves that style unchanged.
    if (token.partner < 0) {
      for (char32_t c : token.source) append(c);
      continue;
    }
    if (token.kind == Token::Kind::Open) {
      int link = -1;
      if (token.name == TagName::Link) {
        // Each paired opening tag gets its own index even when ids repeat, so two neighbouring
        // links to the same id remain separate styles and separate spans.
        link = static_cast<int>(out.linkIds.size());
        out.linkIds.push_back(token.link);
      }
      active.Open(token, link);
    } else {
      active.Close(token.name);
    }
    // Needed after closing as well as opening. Once every tag is closed the style equals the plain
    // one and the lookup gives 0 again.
    current = styles.IndexOf(active.Style());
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
  // Runs one step past the last character to flush the final run. With styleOf {0, 0, 1} it emits
  // characters 0-1 at i = 2 and character 2 at i = 3; empty text never enters the loop.
  for (std::size_t i = 1; i <= chars.size(); ++i) {
    if (i < chars.size() && styleOf[i] == styleOf[start]) continue;
    if (i > start)
      spans.push_back({utf8::Encode(std::u32string_view(chars).substr(start, i - start)), styles[styleOf[start]]});
    start = i;
  }
  return spans;
}

}  // namespace engine::ui
