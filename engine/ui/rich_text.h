// Rich text: the tagged label text parsed into code points with a style for each.
//
// Tags: <b> </b>, <i> </i>, <color=#RRGGBB> or <color=#RRGGBBAA> </color>, <size=N> (reference pixels) or
// <size=N%> (of the size around it) </size>, <link="id"> </link> (quotes optional). Tag names are matched
// without regard to case. A tag only counts when it is closed: an opening tag without its closing tag,
// a closing tag without its opening one, an unknown tag, a malformed value, and a "<" that never meets
// its ">" are all shown as the text they are. "\<" shows a "<" that never starts a tag.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine::ui {

struct TextStyle {
  bool bold = false;             // <b>
  bool italic = false;           // <i>
  bool hasColor = false;         // false: the label's text colour
  Color color;                   // the <color> value when hasColor
  bool hasAbsoluteSize = false;  // false: the label's font size
  float absoluteSize = 0.0f;     // reference pixels
  float sizeScale = 1.0f;        // product of the percentages inside the innermost absolute size
  int link = -1;                 // index into StyledText::linkIds, -1 outside links

  float SizeFor(float baseSize) const { return (hasAbsoluteSize ? absoluteSize : baseSize) * sizeScale; }
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct StyledSpan {  // a run of characters with one style, for tests and tools
  std::string text;  // UTF-8
  TextStyle style;   // the style of every character in the span
};

struct StyledText {
  std::u32string chars;                // what is shown, tags removed
  std::vector<std::uint32_t> styleOf;  // per character: index into styles
  std::vector<TextStyle> styles;       // distinct styles, styles[0] the plain one
  std::vector<std::string> linkIds;    // link identifiers in order of appearance

  const TextStyle& StyleAt(std::size_t index) const { return styles[styleOf[index]]; }
  std::vector<StyledSpan> Spans() const;  // consecutive characters of one style joined
};

StyledText ParseRichText(std::string_view text);    // tags applied as described above
StyledText PlainStyledText(std::string_view text);  // every character shown as it is, one style

}  // namespace engine::ui
