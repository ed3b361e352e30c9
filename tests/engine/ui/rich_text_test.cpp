// How label texts with tags come out: which characters are shown and with which style.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>

#include "engine/ui/rich_text.h"
#include "engine/ui/utf8.h"

namespace engine::ui {
namespace {

// One span as "text|style", the style in a compact form: b, i, #RRGGBBAA, size, link index.
std::string Describe(const StyledSpan& span) {
  // The bar separates text from style, so spaces at the end of the text stay visible in the
  // expected strings.
  std::string out = span.text + "|";
  const TextStyle& s = span.style;
  if (s.bold) out += "b ";
  if (s.italic) out += "i ";
  if (s.hasColor) {
    // Room enough for "#FF000080 ", ten characters and the closing zero.
    char hex[16];
    // Adds a half before cutting off the fraction, so a channel parsed from hex returns to the
    // same byte: 0x80 is stored as about 0.50196 and comes back as 128.
    auto byte = [](float v) { return static_cast<unsigned>(v * 255.0f + 0.5f); };
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X%02X ", byte(s.color.r), byte(s.color.g), byte(s.color.b),
                  byte(s.color.a));
    out += hex;
  }
  // Appended piece by piece: GCC 12 at -O3 warns (wrongly) on "literal" + std::string temporaries.
  if (s.hasAbsoluteSize) out.append("size").append(std::to_string(static_cast<int>(s.absoluteSize))).append(" ");
  // Absolute size and scale are kept apart, so a span can show both, as in "size30 x50%". A scale
  // of exactly 1 is left out.
  if (s.sizeScale != 1.0f) out.append("x").append(std::to_string(static_cast<int>(s.sizeScale * 100.0f))).append("% ");
  if (s.link >= 0) out.append("link").append(std::to_string(s.link)).append(" ");
  // Drops the space after the last style entry. It can't eat a space of the text itself, because
  // the bar stands between them.
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// One string per span, so comparing the lists also checks where spans begin and end: neighbours of
// equal style must be merged into one.
std::vector<std::string> Describe(const StyledText& text) {
  std::vector<std::string> out;
  for (const StyledSpan& span : text.Spans()) out.push_back(Describe(span));
  return out;
}

TEST(RichText, TagTable) {
  struct Row {
    const char* input;
    std::vector<std::string> spans;
  };
  // Tags that are unknown, malformed or without a partner stay in the text as typed. A closing tag
  // ends the latest open tag of its own kind, even when tags cross. Nested percentages multiply,
  // so 50% inside 200% is back at normal size and shows no scale, while an absolute size inside a
  // percentage drops the scale until it closes.
  const Row rows[] = {
      {"plain", {"plain|"}},
      {"<b>bold <i>both</i></b> none", {"bold |b", "both|b i", " none|"}},
      {"<B>caps</B>", {"caps|b"}},
      {"<b>never closed", {"<b>never closed|"}},
      {"stray </b> close", {"stray </b> close|"}},
      {"x <b", {"x <b|"}},
      {"<u>unknown</u> <b>known</b>", {"<u>unknown</u> |", "known|b"}},
      {"1 < 2 and <b>x</b>", {"1 < 2 and |", "x|b"}},
      {"\\<b>escaped\\</b>", {"<b>escaped</b>|"}},
      {"back\\slash", {"back\\slash|"}},
      {"<color=#FF000080>half red</color>", {"half red|#FF000080"}},
      {"<color=\"#00ff00\">green</color>", {"green|#00FF00FF"}},
      {"<color=red>named</color>", {"<color=red>named</color>|"}},
      {"<color=#12345>short</color>", {"<color=#12345>short</color>|"}},
      {"<size=150%>big</size><size=30>abs<size=50%>half</size></size>",
       {"big|x150%", "abs|size30", "half|size30 x50%"}},
      {"<size=huge>x</size>", {"<size=huge>x</size>|"}},
      {"<b><i>x</b>y</i>", {"x|b i", "y|i"}},
      {"<link=\"a\">A</link> and <link=b>B</link>", {"A|link0", " and |", "B|link1"}},
      {"<link=\"x\">open link", {"<link=\"x\">open link|"}},
      {"<b>a</b><b>b</b>", {"ab|b"}},
      {"<size=200%><b><size=50%>q</size>r</b></size>", {"q|b", "r|b x200%"}},
      {"<size=50%><size=20>a</size>b</size>", {"a|size20", "b|x50%"}},
      {"<color=#FF0000><b><color=#0000FF>u</color>v</b></color>", {"u|b #0000FFFF", "v|b #FF0000FF"}},
      {"<i><b><i>w</i>x</b>y</i>", {"wx|b i", "y|i"}},
  };
  for (const Row& row : rows) EXPECT_EQ(Describe(ParseRichText(row.input)), row.spans) << row.input;
}

TEST(RichText, LinkIdsInOrderAndNestedStylesInsideLinks) {
  // The id may stand in double quotes, single quotes or none, and a quoted one may contain "=" and
  // "?". Spans carry an index into linkIds, not the id itself.
  const StyledText text =
      ParseRichText("<link=\"https://example.org/a?b=1\"><b>one</b></link> <link='mail'>two</link>");
  EXPECT_THAT(text.linkIds, ::testing::ElementsAre("https://example.org/a?b=1", "mail"));
  EXPECT_THAT(Describe(text), ::testing::ElementsAre("one|b link0", " |", "two|link1"));
}

// Past 65,536 distinct styles every character must still point at its own: each link is a style of its own.
TEST(RichText, EveryLinkKeepsItsOwnIdPastSixtyFiveThousandStyles) {
  constexpr int kLinks = 70000;
  std::string input;
  // One character per link, so character i must belong to link i and the checks below can use the
  // same number for both.
  for (int i = 0; i < kLinks; ++i) input += "<link=" + std::to_string(i) + ">x</link>";
  const StyledText text = ParseRichText(input);
  // Both sizes are asserted first because the loop indexes the two lists up to the last link.
  ASSERT_EQ(text.chars.size(), static_cast<std::size_t>(kLinks));
  ASSERT_EQ(text.linkIds.size(), static_cast<std::size_t>(kLinks));
  // The values around the 16-bit limit: 65535 still fits, while 65536 and 65537 would wrap to 0
  // and 1 and point at the first links.
  for (const int i : {0, 65535, 65536, 65537, kLinks - 1}) {
    const TextStyle& style = text.StyleAt(static_cast<std::size_t>(i));
    ASSERT_EQ(style.link, i);
    EXPECT_EQ(text.linkIds[static_cast<std::size_t>(style.link)], std::to_string(i));
  }
}

TEST(RichText, PlainTextKeepsTagsAndLineBreaks) {
  const StyledText text = PlainStyledText("<b>x</b>\r\ny");
  EXPECT_EQ(text.chars, U"<b>x</b>\r\ny");
  // All eleven characters, the tags and both line break characters included, share a single style.
  EXPECT_EQ(text.styles.size(), 1u);
}

// Bad input costs one replacement character per byte: the truncated pair gives two and the
// surrogate's three bytes give three. The literal is split into pieces because a letter such as b
// right after \x80 would be read as a further hex digit.
TEST(Utf8, DecodesEveryScriptAndReplacesBadBytes) {
  EXPECT_EQ(utf8::Decode("Straße ğİ Жж €"), U"Straße ğİ Жж €");
  EXPECT_EQ(utf8::Decode("\xF0\x9F\x8E\xB2"), U"\U0001F3B2");
  // A lone continuation byte, a truncated sequence, an overlong "/" and a surrogate each become U+FFFD.
  EXPECT_EQ(utf8::Decode("a\x80"
                         "b\xE2\x82"
                         "c\xC0\xAF"
                         "d\xED\xA0\x80"),
            U"a\uFFFDb\uFFFD\uFFFDc\uFFFD\uFFFDd\uFFFD\uFFFD\uFFFD");
  // Mixes two-byte letters with a four-byte character, so the round trip exercises both lengths in
  // the encoder.
  const std::u32string all = U"ßéçãğşıİЖ\U0001F3B2";
  EXPECT_EQ(utf8::Decode(utf8::Encode(all)), all);
}

}  // namespace
}  // namespace engine::ui
