/*
 * Turns a label's text into positioned glyphs and keeps the result until something it depends on
 * changes. Drawing, measuring and link queries all go through Ensure, which parses the text, lays
 * it out, and with auto-sizing searches for a smaller font size. Parsing and layout are cached
 * separately, so a resize or a new colour does not parse the text again. Link boxes come from the
 * layout and link identifiers from the parsed text, joined by the link's index.
 */
#include "engine/ui/text_label.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/assert.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_resources.h"

namespace engine::ui {

void TextLabel::SetText(std::string_view text) {
  // Setting the same text again leaves the version alone, so a caller may do it every frame
  // without causing a new layout.
  if (text == _text) return;
  _text = std::string(text);
  ++_textVersion;
}

UiFrame TextLabel::Placement() const {
  return FrameOf(Owner());
}

const TextLabel::Cache& TextLabel::Ensure(const UiFrame& frame, FontLibrary& fonts) {
  if (!*_cache) _cache = std::make_shared<Cache>();
  Cache& cache = **_cache;
  // parsedVersion starts at the largest value, so the first call parses even a label whose text
  // was never set.
  if (cache.parsedVersion != _textVersion) {
    cache.styled = IsRich() ? ParseRichText(_text) : PlainStyledText(_text);
    cache.parsedVersion = _textVersion;
  }
  // Every setting that affects the layout has to be part of this key, or changing it would keep
  // showing the old result. Colour belongs here because it is stored in each glyph. The
  // rectangle's position does not, because glyphs are placed relative to it, so a moving label
  // keeps its layout.
  const Key key{_textVersion,
                fontSize,
                fontSizeMin,
                lineSpacing,
                frame.scale.y,
                frame.rect.Size(),
                color,
                horizontalAlignment,
                verticalAlignment,
                enableWordWrapping,
                enableAutoSizing,
                fonts.Atlas().Generation()};
  if (cache.hasLayout && cache.key == key) return cache;

  TextLayoutSettings settings;
  settings.fontSize = fontSize;
  settings.scale = frame.scale.y;
  settings.color = color;
  settings.horizontal = horizontalAlignment;
  settings.vertical = verticalAlignment;
  settings.wordWrap = enableWordWrapping;
  settings.lineSpacing = lineSpacing;
  settings.boxSize = frame.rect.Size();
  cache.layout = LayOutText(fonts, cache.styled, settings);
  cache.drawnSize = fontSize;
  // Shrinking is for a text that leaves its box, and for one whose word had to be broken inside: a narrow
  // button shows a long word smaller rather than split ("Rück|blick").
  const auto whole = [](const TextLayout& layout) { return layout.fits && !layout.brokeWord; };
  if (enableAutoSizing && !whole(cache.layout) && fontSizeMin < fontSize) {
    // The largest whole reference size that fits without breaking a word; else the largest that fits; else
    // the smallest allowed one.
    const int smallest = static_cast<int>(std::ceil(fontSizeMin));
    // The largest whole size below fontSize, which has already been tried: 47 for 48, and 48 for
    // 48.5.
    const int largest = static_cast<int>(std::ceil(fontSize)) - 1;
    // A binary search, which relies on smaller sizes fitting whenever a larger one does. Between
    // 18 and 47, with 40 the largest good size, it tries 32, 40, 44, 42 and 41 and returns 40. An
    // empty range returns no size.
    const auto search = [&](auto good) -> std::optional<int> {
      int lo = smallest;
      int hi = largest;
      std::optional<int> best;
      while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        settings.fontSize = static_cast<float>(mid);
        if (good(LayOutText(fonts, cache.styled, settings))) {
          best = mid;
          lo = mid + 1;
        } else {
          hi = mid - 1;
        }
      }
      return best;
    };
    std::optional<int> best = search(whole);
    // Only a text that overflows gets this second search, and it may end at the smallest size and
    // still overflow.
    if (!best && !cache.layout.fits) best = search([](const TextLayout& layout) { return layout.fits; }).value_or(smallest);
    // With no size that keeps every word whole, a text that fits at its own size stays as it was laid out.
    if (best) {
      // The trials share settings and leave the last size tried in it, so the chosen size is set
      // again before the final layout.
      settings.fontSize = static_cast<float>(*best);
      cache.layout = LayOutText(fonts, cache.styled, settings);
      cache.drawnSize = settings.fontSize;
    }
  }
  // Laying out may have rasterised glyphs into the atlas; a reset there makes the layout stale at once.
  cache.key = key;
  cache.key.atlasGeneration = cache.layout.atlasGeneration;
  cache.hasLayout = true;
  return cache;
}

// The reference points into the cache, so its contents change when a later call lays the text out
// again.
const TextLayout& TextLabel::CurrentLayout() {
  return Ensure(Placement(), UiResources::Get().Fonts()).layout;
}
bool TextLabel::TextFits() {
  return CurrentLayout().fits;
}
float TextLabel::DrawnFontSize() {
  return Ensure(Placement(), UiResources::Get().Fonts()).drawnSize;
}
int TextLabel::LineCount() {
  return CurrentLayout().lineCount;
}

int TextLabel::LinkCount() {
  Ensure(Placement(), UiResources::Get().Fonts());
  return static_cast<int>((*_cache)->styled.linkIds.size());
}

const std::string& TextLabel::LinkId(int index) {
  Ensure(Placement(), UiResources::Get().Fonts());
  const auto& ids = (*_cache)->styled.linkIds;
  ENGINE_ASSERT(index >= 0 && index < static_cast<int>(ids.size()),
                "LinkId needs an index from FindIntersectingLink that is not -1 (0 <= index < LinkCount())");
  return ids[static_cast<std::size_t>(index)];
}

int TextLabel::FindIntersectingLink(Vec2 screenPoint) {
  const UiFrame frame = Placement();
  const TextLayout& layout = Ensure(frame, UiResources::Get().Fonts()).layout;
  // Link boxes are relative to the rectangle's minimum corner, so the point is moved into the same
  // space.
  const Vec2 local = screenPoint - frame.rect.Min();
  const Vec2 least = linkTargetSize * frame.scale;
  for (const LinkBox& box : layout.links) {
    // Half of what is missing goes on each side: a box 40 wide with a least width of 60 grows by
    // 10 left and right. Where grown boxes overlap, the first in text order wins.
    const float growX = std::max(0.0f, least.x - box.rect.width) * 0.5f;
    const float growY = std::max(0.0f, least.y - box.rect.height) * 0.5f;
    const UiRect hit{box.rect.x - growX, box.rect.y - growY, box.rect.width + 2.0f * growX, box.rect.height + 2.0f * growY};
    if (hit.Contains(local)) return box.link;
  }
  return -1;
}

void TextLabel::OnUiPointerUp(const UiPointerEvent& event, bool inside) {
  (void)event;
  if (inside) onClick.Raise();
}

void TextLabel::DrawUi(UiDrawContext& context) {
  const TextLayout& layout = Ensure({context.rect, context.scale}, context.fonts).layout;
  // Leaving before UseTexture means a label with nothing visible does not touch the draw list.
  if (layout.glyphs.empty()) return;
  const auto& atlas = context.fonts.Atlas();
  context.list.UseTexture(atlas.GetTexture());
  const std::uint64_t texture = atlas.GetTexture()->Id();
  // Glyph rectangles already lie on whole pixels within the layout. Rounding the origin keeps them
  // there on the screen, so the glyphs stay sharp.
  const Vec2 origin{std::round(context.rect.x), std::round(context.rect.y)};
  for (const LaidGlyph& glyph : layout.glyphs) {
    Color c = glyph.color;
    // Only the tint's alpha is applied, so fading works while the text keeps its own colours.
    c.a *= context.alpha * context.tint.a;
    context.list.Add({glyph.rect.Offset(origin), atlas.Uv(glyph.region), texture, c, context.clip});
  }
}

}  // namespace engine::ui
