#include "engine/ui/text_label.h"

#include <cmath>

#include "engine/core/assert.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_resources.h"

namespace engine::ui {

void TextLabel::SetText(std::string_view text) {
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
  if (cache.parsedVersion != _textVersion) {
    cache.styled = IsRich() ? ParseRichText(_text) : PlainStyledText(_text);
    cache.parsedVersion = _textVersion;
  }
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
  if (enableAutoSizing && !cache.layout.fits && fontSizeMin < fontSize) {
    // The largest whole reference size that fits; the smallest allowed one when none does.
    int lo = static_cast<int>(std::ceil(fontSizeMin));
    int hi = static_cast<int>(std::ceil(fontSize)) - 1;
    int best = lo;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      settings.fontSize = static_cast<float>(mid);
      if (LayOutText(fonts, cache.styled, settings).fits) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    settings.fontSize = static_cast<float>(best);
    cache.layout = LayOutText(fonts, cache.styled, settings);
    cache.drawnSize = settings.fontSize;
  }
  // Laying out may have rasterised glyphs into the atlas; a reset there makes the layout stale at once.
  cache.key = key;
  cache.key.atlasGeneration = cache.layout.atlasGeneration;
  cache.hasLayout = true;
  return cache;
}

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
  const Vec2 local = screenPoint - frame.rect.Min();
  for (const LinkBox& box : layout.links)
    if (box.rect.Contains(local)) return box.link;
  return -1;
}

void TextLabel::OnUiPointerUp(const UiPointerEvent& event, bool inside) {
  (void)event;
  if (inside) onClick.Raise();
}

void TextLabel::DrawUi(UiDrawContext& context) {
  const TextLayout& layout = Ensure({context.rect, context.scale}, context.fonts).layout;
  if (layout.glyphs.empty()) return;
  const auto& atlas = context.fonts.Atlas();
  context.list.UseTexture(atlas.GetTexture());
  const std::uint64_t texture = atlas.GetTexture()->Id();
  const Vec2 origin{std::round(context.rect.x), std::round(context.rect.y)};
  for (const LaidGlyph& glyph : layout.glyphs) {
    Color c = glyph.color;
    c.a *= context.alpha * context.tint.a;
    context.list.Add({glyph.rect.Offset(origin), atlas.Uv(glyph.region), texture, c, context.clip});
  }
}

}  // namespace engine::ui
