// FontLibrary: the UI's font faces (FreeType) and their glyphs, rasterised at the pixel size they are
// drawn at and cached by (style, pixel size, code point) in the UI atlas, so text is crisp at every scale.
// The face comes from a font resource ("Fonts & Materials/LiberationSans SDF" → Liberation Sans); bold and
// italic use the family's own faces when they are installed beside it, else FreeType emboldens or shears
// the regular outlines. A code point the face lacks is drawn as a hollow box; with no font installed at all
// every glyph is a box (logged once) and the game runs on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/ui/ui_atlas.h"

namespace engine::ui {

enum class FontStyle : std::uint8_t { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

struct GlyphInfo {
  float advance = 0.0f;     // pen advance in pixels
  int left = 0;             // bitmap's left edge from the pen, pixels
  int top = 0;              // bitmap's top edge above the baseline, pixels
  int width = 0;            // bitmap size; 0 for blanks
  int height = 0;           // bitmap height
  AtlasRegion region;       // where the bitmap lives in the atlas
  std::uint32_t index = 0;  // the face's glyph index (0: missing, drawn as a box)
  bool missing = false;     // the face has no glyph for the code point
};

struct FontMetrics {
  float ascender = 0.0f;    // pixels above the baseline
  float descender = 0.0f;   // pixels below it (negative)
  float lineHeight = 0.0f;  // baseline to baseline
};

class FontLibrary {
 public:
  static constexpr std::string_view kDefaultFont = "Fonts & Materials/LiberationSans SDF";  // the game's font resource
  static constexpr int kMaxPixelSize = 400;  // larger requests are drawn at this size

  explicit FontLibrary(UiAtlas& atlas, std::string_view fontResource = kDefaultFont);  // opens the faces
  ~FontLibrary();                                                                      // closes the faces and FreeType
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  bool HasFont() const;                      // a face was loaded
  bool HasRealStyle(FontStyle style) const;  // that style has its own face (not synthesised)
  const GlyphInfo& Glyph(FontStyle style, int pixelSize, char32_t codePoint);  // rasterised on first use
  FontMetrics Metrics(FontStyle style, int pixelSize);  // line metrics of a style at a pixel size
  float Kerning(FontStyle style, int pixelSize, std::uint32_t left, std::uint32_t right);  // pen shift, px
  UiAtlas& Atlas() { return _atlas; }
  std::size_t GlyphCount() const { return _glyphs.size(); }  // glyphs cached now
  std::size_t GlyphTexels() const { return _glyphTexels; }   // atlas texels they use, padding included

 private:
  struct Faces;
  GlyphInfo Rasterise(FontStyle style, int pixelSize, char32_t codePoint);
  GlyphInfo MissingBox(int pixelSize);
  bool Place(GlyphInfo& glyph, const std::uint8_t* pixels, int pitch);

  UiAtlas& _atlas;
  std::unique_ptr<Faces> _faces;
  std::unordered_map<std::uint64_t, GlyphInfo> _glyphs;
  std::uint32_t _generation;
  std::size_t _glyphTexels = 0;
  bool _loggedFull = false;
};

}  // namespace engine::ui
