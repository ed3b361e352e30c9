// The faces the game ships are cut down to the characters of the game's texts at build time (cmake/Fonts.cmake):
// every character of every language file must still have its glyph, in every face, or a translation draws boxes;
// and the cut must not change how text is laid out (advances, kerning) from the full face it came from.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "build_info.h"
#include "engine/ui/utf8.h"
#include "shipped_fonts.h"

namespace engine::ui {
namespace {

using build::FontStyleName;
using build::ShippedFace;

std::vector<std::string> Split(std::string_view list) {
  std::vector<std::string> parts;
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t end = std::min(list.find('|', start), list.size());
    if (end > start) parts.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream text;
  text << stream.rdbuf();
  return std::move(text).str();
}

class ShippedFonts : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(FT_Init_FreeType(&_library), 0); }
  void TearDown() override {
    for (FT_Face face : _faces) FT_Done_Face(face);
    FT_Done_FreeType(_library);
  }
  FT_Face Open(const std::filesystem::path& file) {
    FT_Face face = nullptr;
    if (FT_New_Face(_library, file.c_str(), 0, &face) != 0) return nullptr;
    _faces.push_back(face);
    return face;
  }
  static std::filesystem::path Shipped(const ShippedFace& face) {
    return std::filesystem::path(build::kShippedFontDir) / face.file;
  }

 private:
  FT_Library _library = nullptr;
  std::vector<FT_Face> _faces;
};

// The characters a face must hold: printable ASCII and those of the texts it was cut to, each with where it is from.
std::vector<std::pair<char32_t, std::string>> WantedCharacters(const ShippedFace& shipped) {
  std::vector<std::pair<char32_t, std::string>> wanted;
  for (char32_t c = 0x20; c < 0x7F; ++c) wanted.emplace_back(c, "printable ASCII");
  for (const std::string& text : Split(shipped.texts)) {
    const std::string name = std::filesystem::path(text).filename().string();
    for (char32_t c : utf8::Decode(ReadFile(text)))
      if (c >= 0x20 && c != 0xFEFF) wanted.emplace_back(c, name);
  }
  return wanted;
}

TEST_F(ShippedFonts, HoldEveryCharacterOfTheGamesTextsAndPrintableAscii) {
  for (const ShippedFace& shipped : build::kShippedFaces) {
    FT_Face face = Open(Shipped(shipped));
    ASSERT_NE(face, nullptr) << Shipped(shipped);
    std::set<char32_t> reported;
    for (const auto& [c, where] : WantedCharacters(shipped))
      if (FT_Get_Char_Index(face, c) == 0 && reported.insert(c).second)
        ADD_FAILURE() << shipped.file << " has no glyph for U+" << std::hex << static_cast<unsigned>(c) << " (" << where
                      << ")";
  }
}

// A language file added to the tree is cut into every face without anyone listing it.
TEST_F(ShippedFonts, AreCutToEveryLanguageFileOfTheTree) {
  std::set<std::string> tree;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(build::kSourceResourceDir) / "localization"))
    if (entry.path().filename().string().starts_with("text_") && entry.path().extension() == ".xml")
      tree.insert(entry.path().filename().string());
  ASSERT_GE(tree.size(), 9u);
  for (const ShippedFace& shipped : build::kShippedFaces) {
    std::set<std::string> sources;
    for (const std::string& text : Split(shipped.texts)) sources.insert(std::filesystem::path(text).filename().string());
    for (const std::string& file : tree) EXPECT_TRUE(sources.contains(file)) << shipped.file << " is not cut to " << file;
  }
}

// The cut face names its family and style as the full one (the game pairs a family's styles by them) and lays text
// out the same: each glyph's advance, and the kerning of each pair (FreeType reads the 'kern' table).
TEST_F(ShippedFonts, LayTextOutAsTheFullFaceDoes) {
  for (const ShippedFace& shipped : build::kShippedFaces) {
    FT_Face cut = Open(Shipped(shipped));
    FT_Face full = Open(std::filesystem::path(shipped.source));
    ASSERT_TRUE(cut && full) << shipped.file;
    EXPECT_STREQ(cut->family_name, full->family_name);
    EXPECT_EQ(std::string(cut->family_name), shipped.family);
    EXPECT_EQ(cut->style_flags, full->style_flags) << shipped.file;
    const bool bold = shipped.style == FontStyleName::Bold || shipped.style == FontStyleName::BoldItalic;
    EXPECT_EQ((cut->style_flags & FT_STYLE_FLAG_BOLD) != 0, bold) << shipped.file;
    EXPECT_EQ(FT_HAS_KERNING(cut), FT_HAS_KERNING(full)) << shipped.file;
    ASSERT_EQ(FT_Set_Pixel_Sizes(cut, 0, 50), 0);
    ASSERT_EQ(FT_Set_Pixel_Sizes(full, 0, 50), 0);

    std::set<char32_t> characters;
    for (const auto& [c, where] : WantedCharacters(shipped)) characters.insert(c);
    std::vector<std::pair<FT_UInt, FT_UInt>> glyphs;  // (cut, full) of each character both have
    for (char32_t c : characters) {
      const FT_UInt inCut = FT_Get_Char_Index(cut, c);
      const FT_UInt inFull = FT_Get_Char_Index(full, c);
      if (!inCut || !inFull) continue;
      glyphs.emplace_back(inCut, inFull);
      ASSERT_EQ(FT_Load_Glyph(cut, inCut, FT_LOAD_NO_BITMAP), 0);
      const FT_Fixed advance = cut->glyph->linearHoriAdvance;
      ASSERT_EQ(FT_Load_Glyph(full, inFull, FT_LOAD_NO_BITMAP), 0);
      EXPECT_EQ(advance, full->glyph->linearHoriAdvance) << shipped.file << " U+" << std::hex << static_cast<unsigned>(c);
    }
    int kerned = 0, differ = 0;
    for (const auto& left : glyphs)
      for (const auto& right : glyphs) {
        FT_Vector inCut{}, inFull{};
        FT_Get_Kerning(cut, left.first, right.first, FT_KERNING_UNFITTED, &inCut);
        FT_Get_Kerning(full, left.second, right.second, FT_KERNING_UNFITTED, &inFull);
        kerned += inFull.x != 0;
        differ += inCut.x != inFull.x;
      }
    EXPECT_EQ(differ, 0) << shipped.file << ": of " << kerned << " kerned pairs";
  }
}

}  // namespace
}  // namespace engine::ui
