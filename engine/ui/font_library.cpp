/*
 * Opens a font's faces with FreeType and turns code points into coverage bitmaps in the UI atlas.
 * Glyph answers from its cache; on a miss Rasterise loads, styles and renders the outline and
 * Place stores it, with MissingBox as the fallback. Cached regions hold for one atlas generation,
 * so a new generation empties the cache. Styles may share a face, so whatever reads sized data
 * sets the pixel size first.
 */
#include "engine/ui/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/resources.h"

namespace engine::ui {

namespace {

// Light hinting adjusts outlines vertically only, which keeps letter widths natural. Embedded
// bitmaps are refused because the shear and emboldening in Rasterise need an outline.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;

bool IsBlank(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\u00A0' || c == U'\n' || c == U'\r';
}

}  // namespace

// Owns the FreeType library and the opened faces. Several entries of styles may point to one
// FT_Face, while owned lists each face once, so closing goes through owned.
struct FontLibrary::Faces {
  struct Face {
    FT_Face face = nullptr;
    bool synthBold = false;
    bool synthItalic = false;
    int size = 0;
  };
  FT_Library library = nullptr;
  std::array<Face, 4> styles{};  // by FontStyle; a synthesised style shares a face with another
  std::vector<FT_Face> owned;

  ~Faces() {
    // Faces are closed before the library, since FT_Done_FreeType destroys the faces it still has
    // and closing one afterwards would free it twice.
    for (FT_Face face : owned) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }

  Face* Get(FontStyle style) {
    Face& face = styles[static_cast<std::size_t>(style)];
    return face.face ? &face : nullptr;
  }

  void SetSize(Face& face, int pixelSize) {
    // Synthesised styles share their FT_Face: the size is the face's, not the style's.
    for (Face& other : styles)
      if (other.face == face.face) {
        // The first entry with this face is enough to know its current size, because the loop
        // below keeps all sharing entries equal. If bold shares regular's face and moves it from
        // 20 to 32, regular's record also says 32, so its next request for 20 sets the size again.
        if (other.size != pixelSize) FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(pixelSize));
        break;
      }
    for (Face& other : styles)
      if (other.face == face.face) other.size = pixelSize;
  }

  FT_Face Open(const std::filesystem::path& file, int index) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), index, &face) != 0) return nullptr;
    owned.push_back(face);
    return face;
  }

  // The family's bold and italic faces usually sit in the same folder as the regular one.
  void FindStyles(const std::filesystem::path& regularFile, const std::string& family) {
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, and the missing styles are synthesised.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(regularFile.parent_path(), error)) {
      if (!entry.is_regular_file(error) || entry.path() == regularFile) continue;
      FT_Face face = nullptr;
      if (FT_New_Face(library, entry.path().c_str(), 0, &face) != 0) continue;
      const bool sameFamily = face->family_name && family == face->family_name;
      const bool bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
      const bool italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
      // Bit 0 is bold and bit 1 italic, which matches the values of FontStyle: a bold italic face
      // gives 1 | 2 = 3.
      const auto slot = static_cast<std::size_t>((bold ? 1 : 0) | (italic ? 2 : 0));
      // Slot 0 already holds the regular face, and the first file found for a style keeps its
      // slot; other faces are closed here because they never enter owned.
      if (!sameFamily || slot == 0 || styles[slot].face) {
        FT_Done_Face(face);
        continue;
      }
      owned.push_back(face);
      styles[slot].face = face;
    }
  }
};

FontLibrary::FontLibrary(UiAtlas& atlas, std::string_view fontResource)
    : _atlas(atlas), _faces(std::make_unique<Faces>()), _generation(atlas.Generation()) {
  if (FT_Init_FreeType(&_faces->library) != 0) {
    log::Error("[FontLibrary] FreeType could not start; text is drawn as boxes");
    // Null tells the destructor that there is no library to close.
    _faces->library = nullptr;
    return;
  }
  const std::shared_ptr<FontAsset> asset = Resources::LoadFont(fontResource);
  FT_Face regular = asset ? _faces->Open(asset->file, asset->faceIndex) : nullptr;
  if (!regular) {
    log::Error("[FontLibrary] Font \"" + std::string(fontResource) + "\" is not installed; text is drawn as boxes");
    return;
  }
  _faces->styles[0].face = regular;
  _faces->FindStyles(asset->file, regular->family_name ? regular->family_name : "");
  auto& s = _faces->styles;
  // Synthesise what is missing from the nearest real face.
  if (!s[1].face) s[1] = {regular, true, false, 0};
  if (!s[2].face) s[2] = {regular, false, true, 0};
  // A clear synthBold now means that a real bold face exists. Shearing that, or else emboldening a
  // real italic, needs one synthetic step; regular gets both only when neither exists.
  if (!s[3].face) {
    if (!s[1].synthBold)
      s[3] = {s[1].face, false, true, 0};
    else if (!s[2].synthItalic)
      s[3] = {s[2].face, true, false, 0};
    else
      s[3] = {regular, true, true, 0};
  }
}

FontLibrary::~FontLibrary() = default;

bool FontLibrary::HasFont() const {
  return _faces->styles[0].face != nullptr;
}

bool FontLibrary::HasRealStyle(FontStyle style) const {
  const auto& face = _faces->styles[static_cast<std::size_t>(style)];
  return face.face && !face.synthBold && !face.synthItalic;
}

// The returned reference survives later insertions, since unordered_map does not move its
// elements, but not the clearing that follows a new atlas generation.
const GlyphInfo& FontLibrary::Glyph(FontStyle style, int pixelSize, char32_t codePoint) {
  if (_generation != _atlas.Generation()) {
    _glyphs.clear();
    _glyphTexels = 0;
    _generation = _atlas.Generation();
    _loggedFull = false;   // one warning for each time the atlas fills
  }
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  // The code point takes bits 0 to 23, the size bits 24 to 39 and the style the bits from 40. The
  // size is clamped first, so it fits its field, and requests for 400 and 1000 share one entry.
  const std::uint64_t key = (static_cast<std::uint64_t>(style) << 40) | (static_cast<std::uint64_t>(pixelSize) << 24) |
                            static_cast<std::uint64_t>(codePoint & 0xFFFFFFu);
  if (auto found = _glyphs.find(key); found != _glyphs.end()) return found->second;
  return _glyphs.emplace(key, Rasterise(style, pixelSize, codePoint)).first->second;
}

// Expects the glyph's width and height to be set. When the atlas has no room the size becomes 0
// but the advance stays, so line widths do not change; Glyph caches that empty result until the
// generation changes.
bool FontLibrary::Place(GlyphInfo& glyph, const std::uint8_t* pixels, int pitch) {
  const auto region = _atlas.Allocate(glyph.width, glyph.height);
  if (!region) {
    if (!_loggedFull) log::Warning("[FontLibrary] Glyph atlas is full; it is cleared before the next frame");
    _loggedFull = true;
    glyph.width = glyph.height = 0;
    return false;
  }
  glyph.region = *region;
  _atlas.Write(*region, pixels, pitch);
  // Counts one texel of padding per axis: a 9 by 14 glyph uses 10 * 15 = 150.
  _glyphTexels += static_cast<std::size_t>(glyph.width + 1) * static_cast<std::size_t>(glyph.height + 1);
  return true;
}

// At size 28 the box is 13 by 18 with a side gap of 2, an advance of 13 + 2 * 2 = 17 and a stroke
// of 2. The minimums of 3 by 4 leave a hole inside a stroke of 1 even at the smallest size. The
// index stays 0, which also turns kerning off beside it.
GlyphInfo FontLibrary::MissingBox(int pixelSize) {
  const auto px = static_cast<float>(pixelSize);
  GlyphInfo glyph;
  glyph.missing = true;
  glyph.width = std::max(3, static_cast<int>(std::lround(px * 0.45f)));
  glyph.height = std::max(4, static_cast<int>(std::lround(px * 0.65f)));
  glyph.left = std::max(1, static_cast<int>(std::lround(px * 0.08f)));
  glyph.top = glyph.height;
  glyph.advance = static_cast<float>(glyph.width + 2 * glyph.left);
  const int stroke = std::max(1, pixelSize / 14);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(glyph.width * glyph.height), 0);
  for (int y = 0; y < glyph.height; ++y)
    for (int x = 0; x < glyph.width; ++x)
      if (x < stroke || y < stroke || x >= glyph.width - stroke || y >= glyph.height - stroke)
        pixels[static_cast<std::size_t>(y * glyph.width + x)] = 255;
  Place(glyph, pixels.data(), glyph.width);
  return glyph;
}

GlyphInfo FontLibrary::Rasterise(FontStyle style, int pixelSize, char32_t codePoint) {
  Faces::Face* face = _faces->Get(style);
  if (!face) {
    if (IsBlank(codePoint)) return GlyphInfo{static_cast<float>(pixelSize) * 0.28f, 0, 0, 0, 0, {}, 0, false};
    return MissingBox(pixelSize);
  }
  _faces->SetSize(*face, pixelSize);
  FT_Face ft = face->face;
  const char32_t looked = codePoint == U'\t' ? U' ' : codePoint;
  const FT_UInt index = FT_Get_Char_Index(ft, static_cast<FT_ULong>(looked));
  // A blank that the face lacks goes on with glyph 0 and takes its advance, so no box appears in a
  // gap.
  if (index == 0 && !IsBlank(codePoint)) return MissingBox(pixelSize);
  if (FT_Load_Glyph(ft, index, kLoadFlags) != 0) return MissingBox(pixelSize);
  FT_GlyphSlot slot = ft->glyph;
  // The linear advance is unhinted 16.16 fixed point: 655360 is 10 pixels. Its fractions keep text
  // widths proportional across sizes.
  float advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (face->synthItalic) {
      // Moves x by 0.21 of the height above the baseline: a point 20 pixels up shifts 4.2 to the
      // right, and the baseline stays put.
      FT_Matrix shear{0x10000, static_cast<FT_Fixed>(0.21 * 0x10000), 0, 0x10000};
      FT_Outline_Transform(&slot->outline, &shear);
    }
    if (face->synthBold) {
      // Outline units are 1/64 pixel, so size 22 gives 64, one pixel of extra weight. The linear
      // advance does not follow the outline, so it is widened by the same amount below.
      const auto strength = static_cast<FT_Pos>(std::max(1, pixelSize * 64 / 22));
      FT_Outline_EmboldenXY(&slot->outline, strength, strength);
      advance += static_cast<float>(strength) / 64.0f;
    }
  }
  GlyphInfo glyph;
  glyph.index = index;
  glyph.advance = advance;
  // Returns after the styling above, so a space in synthesised bold widens like the letters around
  // it.
  if (IsBlank(codePoint)) return glyph;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return MissingBox(pixelSize);
  const FT_Bitmap& bitmap = slot->bitmap;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  if (glyph.width > 0 && glyph.height > 0 && bitmap.buffer) {
    if (bitmap.pitch > 0) {
      Place(glyph, bitmap.buffer, bitmap.pitch);
    } else {
      // A bottom-up bitmap: its first row in memory is the last one.
      const std::uint8_t* top = bitmap.buffer - static_cast<std::ptrdiff_t>(bitmap.pitch) * (glyph.height - 1);
      // With pitch -16 and 10 rows, top lies 144 bytes past buffer; the pitch stays negative so
      // that adding it moves one row down.
      Place(glyph, top, bitmap.pitch);
    }
  }
  return glyph;
}

FontMetrics FontLibrary::Metrics(FontStyle style, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  Faces::Face* face = _faces->Get(style);
  const auto px = static_cast<float>(pixelSize);
  // Without a face the metrics are fractions of the size: 20 gives 16 up, -4 down and 23 between
  // lines.
  if (!face) return {px * 0.8f, px * -0.2f, px * 1.15f};
  _faces->SetSize(*face, pixelSize);
  const FT_Size_Metrics& m = face->face->size->metrics;
  // FreeType gives these in 1/64 pixel: an ascender of 1152 is 18 pixels.
  return {static_cast<float>(m.ascender) / 64.0f, static_cast<float>(m.descender) / 64.0f,
          static_cast<float>(m.height) / 64.0f};
}

float FontLibrary::Kerning(FontStyle style, int pixelSize, std::uint32_t leftIndex, std::uint32_t rightIndex) {
  Faces::Face* face = _faces->Get(style);
  if (!face || leftIndex == 0 || rightIndex == 0 || !FT_HAS_KERNING(face->face)) return 0.0f;
  _faces->SetSize(*face, std::clamp(pixelSize, 1, kMaxPixelSize));
  FT_Vector kerning{};
  // Unfitted kerning is not rounded to whole pixels: -48 gives -0.75.
  if (FT_Get_Kerning(face->face, leftIndex, rightIndex, FT_KERNING_UNFITTED, &kerning) != 0) return 0.0f;
  return static_cast<float>(kerning.x) / 64.0f;
}

}  // namespace engine::ui
