// TextLabel: what the three label components share: the text, its look, the cached layout and the link
// hit test. RichTextLabel and WorldRichTextLabel read tags (engine/ui/rich_text.h); PlainTextLabel shows
// its text as it is. The layout is rebuilt only when the text, a look field or the label's pixel size
// changed, so an unchanged label costs only its quads each frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/fresh.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_theme.h"

namespace engine::ui {

class TextLabel : public Component, public UiGraphic, public UiPointerTarget {
 public:
  Color color = theme::kTextDark;                                       // text colour (colour tags override it)
  float fontSize = 48.0f;                                               // reference pixels
  HorizontalAlignment horizontalAlignment = HorizontalAlignment::Left;  // left, centre or right in the rectangle
  VerticalAlignment verticalAlignment = VerticalAlignment::Top;         // top, middle or bottom
  bool enableWordWrapping = true;                                       // break lines at blanks to fit the width
  bool enableAutoSizing = false;  // shrink (down to fontSizeMin) until the text fits
  float fontSizeMin = 18.0f;      // reference pixels
  float lineSpacing = 1.0f;       // times the font's line height
  bool raycastTarget = false;     // takes clicks (also true while onClick has listeners)
  float linkTargetSize = 0.0f;    // reference pixels: each link's hit box grows to at least this, round its middle
  Event<> onClick;                // a click or tap released on the label

  void SetText(std::string_view text);  // UTF-8
  const std::string& Text() const { return _text; }
  bool TextFits();                             // the whole text lies inside the rectangle at the size drawn
  float DrawnFontSize();                       // fontSize, or the size auto-sizing chose (reference pixels)
  int LineCount();                             // lines of the current layout
  int LinkCount();                             // links in the text
  int FindIntersectingLink(Vec2 screenPoint);  // index of the link under a screen point, or -1
  const std::string& LinkId(int index);        // the identifier of a link, 0 ≤ index < LinkCount()
  const TextLayout& CurrentLayout();           // laid out for the label's present rectangle
  virtual UiFrame Placement() const;           // where the label lies on the screen now

  void DrawUi(UiDrawContext& context) override;  // its glyph quads
  bool BlocksPointer() const override { return raycastTarget || onClick.HasListeners(); }
  bool TakesPress() const override { return BlocksPointer(); }
  void OnUiPointerUp(const UiPointerEvent& event, bool inside) override;  // a release over it raises onClick

 protected:
  TextLabel() = default;
  TextLabel(const TextLabel&) = default;
  virtual bool IsRich() const = 0;

 private:
  struct Key {
    std::uint64_t textVersion;
    float fontSize, fontSizeMin, lineSpacing, scale;
    Vec2 box;
    Color color;
    HorizontalAlignment horizontal;
    VerticalAlignment vertical;
    bool wrap, autoSize;
    std::uint32_t atlasGeneration;
    bool operator==(const Key&) const = default;
  };
  struct Cache {
    std::uint64_t parsedVersion = ~0ull;
    StyledText styled;
    bool hasLayout = false;
    Key key{};
    TextLayout layout;
    float drawnSize = 0.0f;
  };
  const Cache& Ensure(const UiFrame& frame, FontLibrary& fonts);

  std::string _text;
  std::uint64_t _textVersion = 0;
  Fresh<std::shared_ptr<Cache>> _cache;
};

class RichTextLabel : public ComponentOf<RichTextLabel, TextLabel> {
 protected:
  bool IsRich() const override { return true; }
};

class PlainTextLabel : public ComponentOf<PlainTextLabel, TextLabel> {
 protected:
  bool IsRich() const override { return false; }
};

}  // namespace engine::ui
