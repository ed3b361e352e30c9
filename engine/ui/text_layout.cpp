/*
 * Places styled characters in a box in successive passes over one list of items. The first pass
 * fetches a glyph for each character, the second splits the list into lines, and the later ones
 * measure the lines, set their baselines and emit glyph quads and link boxes. Lines are index
 * ranges into that list, so it must not change once breaking has begun. Output coordinates start
 * at the box's lower left corner, with y growing upwards.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

struct Item {
  char32_t ch;
  GlyphInfo glyph;
  FontStyle style;
  int pixelSize;
  int link;
  Color color;
  float x = 0.0f;  // pen position within its line
};

struct Line {
  std::size_t begin;
  std::size_t end;  // one past the last item
};

bool IsBlank(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\u00A0';
}

FontStyle StyleOf(const TextStyle& s) {
  // Bold is bit 1 and italic bit 2, so bold italic is 3; FontStyle's values must follow these
  // bits.
  return static_cast<FontStyle>((s.bold ? 1 : 0) | (s.italic ? 2 : 0));
}

}  // namespace

TextLayout LayOutText(FontLibrary& fonts, const StyledText& text, const TextLayoutSettings& settings) {
  TextLayout layout;
  const float boxW = settings.boxSize.x;
  const float boxH = settings.boxSize.y;
  const int basePixels = std::max(1, static_cast<int>(std::lround(settings.fontSize * settings.scale)));

  // Characters with their glyphs; "\r\n" and a lone "\r" both end a line.
  std::vector<Item> items;
  items.reserve(text.chars.size());
  for (std::size_t i = 0; i < text.chars.size(); ++i) {
    char32_t c = text.chars[i];
    if (c == U'\r') {
      // In a "\r\n" pair the "\r" is dropped and the "\n" ends the line, so the pair does not
      // count twice.
      if (i + 1 < text.chars.size() && text.chars[i + 1] == U'\n') continue;
      c = U'\n';
    }
    const TextStyle& style = text.StyleAt(i);
    // Glyphs are fetched at whole pixel sizes, never below 1: a style size of 35.2 at scale 1.5 is
    // 52.8, which becomes 53.
    const int px = std::max(1, static_cast<int>(std::lround(style.SizeFor(settings.fontSize) * settings.scale)));
    const FontStyle fontStyle = StyleOf(style);
    Item item{c, {}, fontStyle, px, style.link, style.hasColor ? style.color : settings.color};
    // A colour from a tag replaces the label's colour but still fades with it: at a label alpha of
    // 0.5, an opaque tag colour is drawn at 0.5.
    if (style.hasColor) item.color.a *= settings.color.a;
    if (c != U'\n') item.glyph = fonts.Glyph(fontStyle, px, c);
    items.push_back(item);
  }
  layout.atlasGeneration = fonts.Atlas().Generation();

  // Greedy line breaking.
  std::vector<Line> lines;
  std::size_t lineStart = 0;
  std::ptrdiff_t lastBreak = -1;  // a blank inside the current line
  bool brokeWord = false;
  float pen = 0.0f;
  for (std::size_t i = 0; i < items.size(); ++i) {
    Item& item = items[i];
    if (item.ch == U'\n') {
      lines.push_back({lineStart, i});
      lineStart = i + 1;
      lastBreak = -1;
      pen = 0.0f;
      continue;
    }
    // Kerning applies only between neighbours on the same line with the same style and size.
    if (i > lineStart) {
      const Item& prev = items[i - 1];
      if (prev.style == item.style && prev.pixelSize == item.pixelSize)
        pen += fonts.Kerning(item.style, item.pixelSize, prev.glyph.index, item.glyph.index);
    }
    item.x = pen;
    const float next = pen + item.glyph.advance;
    // Blanks may hang over the edge without starting a new line. The check against lineStart gives
    // each wrapped line at least one character, even in a box narrower than a glyph. The 0.01
    // absorbs rounding in the summed advances.
    if (settings.wordWrap && !IsBlank(item.ch) && i > lineStart && next > boxW + 0.01f) {
      if (lastBreak >= static_cast<std::ptrdiff_t>(lineStart)) {
        const auto breakAt = static_cast<std::size_t>(lastBreak);
        lines.push_back({lineStart, breakAt});
        lineStart = breakAt + 1;
        // The part after the blank moves to the new line, and the blank belongs to neither. With
        // advances of 10 and a box 50 wide, "one two" overflows at "w": "t" moves from 40 to 0,
        // "w" from 50 to 10, and the pen continues at 20.
        const float shift = items[lineStart].x;
        for (std::size_t k = lineStart; k <= i; ++k) items[k].x -= shift;
        pen = item.x + item.glyph.advance;
        lastBreak = -1;
        continue;
      }
      lines.push_back({lineStart, i});
      // With no blank to break at, the word is split before this character. TextLabel reads this
      // flag to try a smaller size when auto-sizing.
      brokeWord = true;
      lineStart = i;
      lastBreak = -1;
      item.x = 0.0f;
      pen = item.glyph.advance;
      continue;
    }
    if (IsBlank(item.ch)) lastBreak = static_cast<std::ptrdiff_t>(i);
    pen = next;
  }
  // The last line is added even when it is empty, so there is at least one line and the first and
  // last boxes below exist for an empty text too.
  lines.push_back({lineStart, items.size()});

  // Line heights from the largest font on each line; an empty line takes the label's size.
  struct LineBox {
    float ascender, descender, lineHeight, width;
  };
  std::vector<LineBox> boxes;
  boxes.reserve(lines.size());
  for (const Line& line : lines) {
    LineBox box{0.0f, 0.0f, 0.0f, 0.0f};
    bool any = false;
    for (std::size_t k = line.begin; k < line.end; ++k) {
      const FontMetrics m = fonts.Metrics(items[k].style, items[k].pixelSize);
      box.ascender = std::max(box.ascender, m.ascender);
      box.descender = std::min(box.descender, m.descender);
      box.lineHeight = std::max(box.lineHeight, m.lineHeight);
      any = true;
      // Trailing blanks do not count towards the width, so they do not shift centred or
      // right-aligned lines.
      if (!IsBlank(items[k].ch)) box.width = std::max(box.width, items[k].x + items[k].glyph.advance);
    }
    if (!any) {
      const FontMetrics m = fonts.Metrics(FontStyle::Regular, basePixels);
      box = {m.ascender, m.descender, m.lineHeight, 0.0f};
    }
    boxes.push_back(box);
  }

  std::vector<float> baselines(lines.size());
  float baseline = -boxes[0].ascender;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    // The distance comes from the lower line's height, so a line with large text moves itself away
    // from the one above. With ascender 40, descender -10 and line height 60, two lines have
    // baselines at -40 and -100 and a total height of 110.
    if (l > 0) baseline -= boxes[l].lineHeight * settings.lineSpacing;
    baselines[l] = baseline;
  }
  layout.height = -(baselines.back() + boxes.back().descender);
  layout.lineCount = static_cast<int>(lines.size());
  for (const LineBox& box : boxes) layout.width = std::max(layout.width, box.width);

  // This is the height of the text's upper edge in the box. In a box 200 high, a text of 110
  // starts at 200 for top, 155 for middle and 110 for bottom.
  float top = boxH;
  if (settings.vertical == VerticalAlignment::Middle)
    top = (boxH + layout.height) * 0.5f;
  else if (settings.vertical == VerticalAlignment::Bottom)
    top = layout.height;

  for (std::size_t l = 0; l < lines.size(); ++l) {
    const LineBox& box = boxes[l];
    float x0 = 0.0f;
    if (settings.horizontal == HorizontalAlignment::Center)
      x0 = (boxW - box.width) * 0.5f;
    else if (settings.horizontal == HorizontalAlignment::Right)
      x0 = boxW - box.width;
    const float y = top + baselines[l];
    for (std::size_t k = lines[l].begin; k < lines[l].end; ++k) {
      const Item& item = items[k];
      const GlyphInfo& g = item.glyph;
      // Glyphs without pixels, such as a space, get no quad but still widen a link's box below.
      if (g.width > 0 && g.height > 0) {
        // Only the drawn position is rounded; the pen positions keep their fractions, so errors do
        // not add up along a line.
        const float gx = std::round(x0 + item.x + static_cast<float>(g.left));
        const float gy = std::round(y + static_cast<float>(g.top - g.height));
        layout.glyphs.push_back(
            {{gx, gy, static_cast<float>(g.width), static_cast<float>(g.height)}, g.region, item.color});
      }
      if (item.link >= 0) {
        // Characters of one link that follow each other on a line share one box.
        const UiRect r{x0 + item.x, y + box.descender, g.advance, box.ascender - box.descender};
        // A link that wraps gets a separate box on each line, all with the same index, so the
        // empty space beside its parts does not count as a hit.
        const bool continues = k > lines[l].begin && items[k - 1].link == item.link && !layout.links.empty();
        if (continues) {
          UiRect& last = layout.links.back().rect;
          const float right = std::max(last.XMax(), r.XMax());
          last.x = std::min(last.x, r.x);
          last.width = right - last.x;
        } else {
          layout.links.push_back({item.link, r});
        }
      }
    }
  }
  // Half a pixel of tolerance keeps rounding from reporting an overflow that would not be visible.
  layout.fits = layout.height <= boxH + 0.5f && layout.width <= boxW + 0.5f;
  layout.brokeWord = brokeWord;
  return layout;
}

}  // namespace engine::ui
