// Text layout: styled text broken into lines inside a box and placed as glyph rectangles, with the boxes
// of its links. Everything is in pixels relative to the box's bottom-left corner (y up); no drawing here.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/font_library.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {

enum class HorizontalAlignment : std::uint8_t { Left, Center, Right };
enum class VerticalAlignment : std::uint8_t { Top, Middle, Bottom };

struct TextLayoutSettings {
  float fontSize = 36.0f;                                      // reference pixels, before `scale`
  float scale = 1.0f;                                          // reference pixels → screen pixels
  Color color = Color::White();                                // for characters without a colour tag
  HorizontalAlignment horizontal = HorizontalAlignment::Left;  // of each line in the box
  VerticalAlignment vertical = VerticalAlignment::Top;         // of the whole text in the box
  bool wordWrap = true;      // break lines at blanks (a word longer than the line breaks anywhere)
  float lineSpacing = 1.0f;  // multiplies the font's line height
  Vec2 boxSize{0.0f};        // screen pixels
};

struct LaidGlyph {
  UiRect rect;         // box-local pixels, whole-pixel aligned
  AtlasRegion region;  // texels in the font library's atlas
  Color color;         // the colour of the character
};

struct LinkBox {
  int link = -1;  // index into the text's link ids
  UiRect rect;    // box-local pixels: one box per line the link covers
};

struct TextLayout {
  std::vector<LaidGlyph> glyphs;      // in text order; blanks have none
  std::vector<LinkBox> links;         // in text order
  float width = 0.0f;                 // widest line, pixels
  float height = 0.0f;                // top of the first line to the bottom of the last
  int lineCount = 0;                  // lines after wrapping
  bool fits = true;                   // the text lies wholly inside the box
  bool brokeWord = false;             // wrapping had to break a word longer than the line inside it
  std::uint32_t atlasGeneration = 0;  // the atlas generation the regions belong to
};

TextLayout LayOutText(FontLibrary& fonts, const StyledText& text, const TextLayoutSettings& settings);

}  // namespace engine::ui
