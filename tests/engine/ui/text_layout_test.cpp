// Labels laid out with the real font: wrapping, line breaks, the fits test, auto-sizing, alignment,
// links and their hit test, and glyphs for every script the game ships.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/plain_text_label.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/ui_resources.h"
#include "engine/ui/utf8.h"
#include "engine/ui/world_rich_text_label.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui::test {
namespace {

class LabelTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    ASSERT_TRUE(UiResources::Get().Fonts().HasFont()) << "Liberation Sans must be installed (scripts/deps.txt)";
  }
  template <class T = RichTextLabel>
  T& Label(const std::string& text, Vec2 size, float fontSize = 48.0f) {
    SceneObject& object = Panel("label", {0, 0}, size);
    T& label = object.AddComponent<T>();
    label.fontSize = fontSize;
    label.SetText(text);
    return label;
  }
  static UiRect InkBounds(const TextLayout& layout) {
    if (layout.glyphs.empty()) return {};
    Vec2 lo(1e9f), hi(-1e9f);
    for (const LaidGlyph& g : layout.glyphs) {
      lo = glm::min(lo, g.rect.Min());
      hi = glm::max(hi, g.rect.Max());
    }
    return UiRect::FromMinMax(lo, hi);
  }
};

TEST_F(LabelTest, WrapsAtBlanksInsideANarrowBoxAndTellsWhetherItFits) {
  const std::string text = "one two three four five six seven eight";
  auto& label = Label(text, {300, 600});
  const TextLayout& layout = label.CurrentLayout();
  EXPECT_GE(layout.lineCount, 3);
  const UiRect ink = InkBounds(layout);
  EXPECT_GE(ink.x, 0.0f);
  EXPECT_LE(ink.XMax(), 300.0f);
  EXPECT_TRUE(label.TextFits());

  struct Row {
    Vec2 box;
    bool wrap;
    bool fits;
    const char* why;
  };
  const Row rows[] = {
      {{300, 600}, true, true, "tall enough for every line"},
      {{300, 120}, true, false, "too short for the wrapped lines"},
      {{300, 600}, false, false, "one line much wider than the box"},
      {{1000, 80}, false, true, "one line that fits"},
  };
  for (const Row& row : rows) {
    label.Owner().GetComponent<RectLayout>()->SetSizeDelta(row.box);
    label.enableWordWrapping = row.wrap;
    EXPECT_EQ(label.TextFits(), row.fits) << row.why;
  }
}

TEST_F(LabelTest, LineBreaksAndWordsThatCannotBreak) {
  struct Row {
    const char* text;
    Vec2 box;
    int lines;  // negative: at least that many
  };
  const Row rows[] = {
      {"a\nb", {800, 400}, 2},
      {"a\r\nb", {800, 400}, 2},
      {"a\r\n\r\nb", {800, 400}, 3},
      {"alpha beta", {800, 400}, 1},
      {"alpha beta", {200, 400}, 2},                   // each word fits, both do not
      {"abcdefghijklmnopqrstuvwxyz", {200, 800}, -3},  // broken between letters: 3 or more lines
  };
  for (const Row& row : rows) {
    auto& label = Label(row.text, row.box);
    if (row.lines > 0) {
      EXPECT_EQ(label.LineCount(), row.lines) << row.text << " in " << row.box.x;
    } else {
      EXPECT_GE(label.LineCount(), -row.lines) << row.text << " in " << row.box.x;
    }
    EXPECT_LE(InkBounds(label.CurrentLayout()).XMax(), row.box.x + 1.0f) << row.text;
  }
  // Lines stack downwards: the second line's ink lies below the first's.
  auto& twoLines = Label("Ag\nAg", {800, 400});
  const auto& glyphs = twoLines.CurrentLayout().glyphs;
  ASSERT_EQ(glyphs.size(), 4u);
  EXPECT_LT(glyphs[2].rect.YMax(), glyphs[0].rect.y + 1.0f);
}

TEST_F(LabelTest, AlignmentPlacesTheTextInTheBox) {
  struct Row {
    HorizontalAlignment h;
    VerticalAlignment v;
    float expectLeft, expectRight, expectBottom, expectTop;  // -1: not checked
  };
  auto& label = Label("Middle", {800, 400});
  const Row rows[] = {
      {HorizontalAlignment::Left, VerticalAlignment::Top, 0, -1, -1, 400},
      {HorizontalAlignment::Right, VerticalAlignment::Bottom, -1, 800, 0, -1},
  };
  for (const Row& row : rows) {
    label.horizontalAlignment = row.h;
    label.verticalAlignment = row.v;
    const UiRect ink = InkBounds(label.CurrentLayout());
    if (row.expectLeft >= 0) {
      EXPECT_NEAR(ink.x, row.expectLeft, 8.0f);
    }
    if (row.expectRight >= 0) {
      EXPECT_NEAR(ink.XMax(), row.expectRight, 8.0f);
    }
    if (row.expectBottom >= 0) {
      EXPECT_NEAR(ink.y, row.expectBottom, 16.0f);  // the descender's room
    }
    if (row.expectTop >= 0) {
      EXPECT_NEAR(ink.YMax(), row.expectTop, 16.0f);  // the ascender's room
    }
  }
  label.horizontalAlignment = HorizontalAlignment::Center;
  label.verticalAlignment = VerticalAlignment::Middle;
  const UiRect ink = InkBounds(label.CurrentLayout());
  EXPECT_NEAR(ink.Center().x, 400.0f, 3.0f);
  EXPECT_NEAR(ink.Center().y, 200.0f, 12.0f);
}

TEST_F(LabelTest, AutoSizingShrinksUntilTheTextFits) {
  const std::string text = "A long achievement title that needs two lines or a smaller size";
  auto& fixed = Label(text, {500, 110}, 60.0f);
  EXPECT_FALSE(fixed.TextFits());
  auto& shrinking = Label(text, {500, 110}, 60.0f);
  shrinking.enableAutoSizing = true;
  shrinking.fontSizeMin = 12.0f;
  EXPECT_TRUE(shrinking.TextFits());
  EXPECT_LT(shrinking.DrawnFontSize(), 60.0f);
  EXPECT_GE(shrinking.DrawnFontSize(), 12.0f);
  // The largest size that fits: one size up does not.
  auto& oneUp = Label(text, {500, 110}, shrinking.DrawnFontSize() + 1.0f);
  EXPECT_FALSE(oneUp.TextFits());
  // A minimum that cannot fit stays at the minimum and says so.
  shrinking.fontSizeMin = 58.0f;
  EXPECT_EQ(shrinking.DrawnFontSize(), 58.0f);
  EXPECT_FALSE(shrinking.TextFits());
}

TEST_F(LabelTest, AutoSizingShrinksAWordRatherThanBreakIt) {
  // One word that fits the height on two lines at 60 but the width only at a smaller size.
  auto& fixed = Label("Rückblick", {180, 200}, 60.0f);
  EXPECT_TRUE(fixed.TextFits());
  EXPECT_GE(fixed.LineCount(), 2);  // broken between letters
  EXPECT_TRUE(fixed.CurrentLayout().brokeWord);
  auto& shrinking = Label("Rückblick", {180, 200}, 60.0f);
  shrinking.enableAutoSizing = true;
  shrinking.fontSizeMin = 12.0f;
  EXPECT_EQ(shrinking.LineCount(), 1);
  EXPECT_FALSE(shrinking.CurrentLayout().brokeWord);
  EXPECT_LT(shrinking.DrawnFontSize(), 60.0f);
  // Words that each fit still wrap at the blank, at the full size.
  auto& twoWords = Label("Play again", {180, 200}, 40.0f);
  twoWords.enableAutoSizing = true;
  twoWords.fontSizeMin = 12.0f;
  EXPECT_EQ(twoWords.DrawnFontSize(), 40.0f);
  EXPECT_EQ(twoWords.LineCount(), 2);
  // When even the smallest size must break the word, a text that fits as laid out stays as it was.
  auto& hopeless = Label("Unbreakablewordthatneverfits", {60, 400}, 30.0f);
  hopeless.enableAutoSizing = true;
  hopeless.fontSizeMin = 20.0f;
  EXPECT_EQ(hopeless.DrawnFontSize(), 30.0f);
  EXPECT_TRUE(hopeless.TextFits());
}

TEST_F(LabelTest, TwoLinksHitTestEachAndNothingBetweenThem) {
  auto& label = Label("<link=\"first\">First</link> and then <link=\"second\">Second</link>", {1000, 100});
  const TextLayout& layout = label.CurrentLayout();
  ASSERT_EQ(layout.links.size(), 2u);
  const UiRect origin = label.Owner().GetComponent<RectLayout>()->ScreenRect();
  const UiRect first = layout.links[0].rect.Offset(origin.Min());
  const UiRect second = layout.links[1].rect.Offset(origin.Min());
  EXPECT_LT(first.XMax(), second.x);
  EXPECT_EQ(label.FindIntersectingLink(first.Center()), 0);
  EXPECT_EQ(label.FindIntersectingLink(second.Center()), 1);
  EXPECT_EQ(label.LinkId(0), "first");
  EXPECT_EQ(label.LinkId(1), "second");
  const Vec2 between{(first.XMax() + second.x) * 0.5f, first.Center().y};
  EXPECT_EQ(label.FindIntersectingLink(between), -1);
  EXPECT_EQ(label.FindIntersectingLink({first.Center().x, origin.YMax() + 50.0f}), -1);  // above the label
  EXPECT_EQ(label.LinkCount(), 2);
}

TEST_F(LabelTest, ALinkWrappedOverTwoLinesIsHitOnBoth) {
  auto& label = Label("Read <link=\"rules\">the whole rule book</link>", {330, 400});
  const TextLayout& layout = label.CurrentLayout();
  ASSERT_GE(layout.links.size(), 2u);
  const Vec2 origin = label.Owner().GetComponent<RectLayout>()->ScreenRect().Min();
  for (const LinkBox& box : layout.links) EXPECT_EQ(label.FindIntersectingLink(box.rect.Center() + origin), 0);
  EXPECT_NE(layout.links[0].rect.y, layout.links[1].rect.y);
}

TEST_F(LabelTest, PlainLabelShowsTagsAsText) {
  auto& plain = Label<PlainTextLabel>("<b>x</b>", {800, 100});
  auto& rich = Label<RichTextLabel>("<b>x</b>", {800, 100});
  EXPECT_EQ(plain.CurrentLayout().glyphs.size(), 8u);
  EXPECT_EQ(rich.CurrentLayout().glyphs.size(), 1u);
  EXPECT_EQ(plain.Text(), "<b>x</b>");
  plain.SetText("changed");
  EXPECT_EQ(plain.Text(), "changed");
  EXPECT_EQ(plain.CurrentLayout().glyphs.size(), 7u);
}

TEST_F(LabelTest, EveryShippedScriptHasGlyphsAndAMissingOneIsABox) {
  FontLibrary& fonts = UiResources::Get().Fonts();
  // The shipped faces hold what the game's texts draw (ShippedFonts.*): letters of each script those texts use.
  const char* texts[] = {"Straße café garçon São João", "ğşŞıİüÜöçÇ", "Привет, мир! ё щ Э", "¿Qué? «Oui» „Ja“ — №"};
  for (const char* text : texts) {
    for (char32_t c : utf8::Decode(text)) {
      if (c == U' ') continue;
      for (FontStyle style : {FontStyle::Regular, FontStyle::Bold, FontStyle::Italic}) {
        const GlyphInfo& glyph = fonts.Glyph(style, 40, c);
        EXPECT_FALSE(glyph.missing) << "U+" << std::hex << static_cast<unsigned>(c);
        EXPECT_GT(glyph.width * glyph.height, 0) << "U+" << std::hex << static_cast<unsigned>(c);
      }
    }
  }
  // A code point no face has (private use) is drawn as a hollow box: ink on its edge, none in its middle.
  const GlyphInfo& box = fonts.Glyph(FontStyle::Regular, 40, U'\U000F0001');
  EXPECT_TRUE(box.missing);
  ASSERT_GT(box.width, 4);
  const auto& pixels = fonts.Atlas().GetTexture()->Pixels();
  const auto atlasWidth = static_cast<std::size_t>(fonts.Atlas().GetTexture()->Width());
  auto texel = [&](int x, int y) {
    return pixels[static_cast<std::size_t>(box.region.y + y) * atlasWidth + static_cast<std::size_t>(box.region.x + x)];
  };
  EXPECT_EQ(texel(0, box.height / 2), 255);
  EXPECT_EQ(texel(box.width / 2, box.height / 2), 0);
  // A label with such characters and broken bytes still lays out, a box for each.
  auto& label = Label("ok \xF3\xB0\x80\x81 \xFF!", {800, 100});
  EXPECT_EQ(label.CurrentLayout().glyphs.size(), 5u);
}

TEST_F(LabelTest, GlyphsAreRasterisedAtTheDrawnPixelSize) {
  auto& label = Label("H", {800, 200}, 100.0f);
  const float big = label.CurrentLayout().glyphs.at(0).rect.height;
  Screen::SetSize(540, 960);  // the canvas halves: the glyph is drawn from a bitmap half as tall
  const float small = label.CurrentLayout().glyphs.at(0).rect.height;
  EXPECT_NEAR(small, big * 0.5f, 2.0f);
  EXPECT_NEAR(big, 69.0f, 3.0f);  // Liberation Sans capitals are 0.69 em
  // Bold has its own (wider) face.
  FontLibrary& fonts = UiResources::Get().Fonts();
  EXPECT_GT(fonts.Glyph(FontStyle::Bold, 50, U'm').advance, fonts.Glyph(FontStyle::Regular, 50, U'm').advance);
}

TEST_F(LabelTest, WorldLabelIsProjectedThroughTheMainCameraAtItsDistance) {
  Screen::SetSize(540, 960);
  runtime.CreateObject("camera").AddComponent<Camera>();  // at the origin, looking along +z, 60° high
  SceneObject& sign = runtime.CreateObject("sign");
  auto& label = sign.AddComponent<WorldRichTextLabel>();
  label.size = {600, 150};
  label.worldUnitsPerPixel = 0.005f;  // 3 × 0.75 world units
  label.fontSize = 80;
  label.horizontalAlignment = HorizontalAlignment::Center;
  label.verticalAlignment = VerticalAlignment::Middle;
  label.SetText("<link=\"go\">Go</link>");
  // At distance d the screen is 2·d·tan 30° world units tall, 960 px: 3 units wide are 3·960 / (2·d·tan 30°) px.
  struct Row {
    float distance;
    float width;
  };
  const Row rows[] = {{10, 249.4f}, {20, 124.7f}};
  for (const Row& row : rows) {
    sign.SetPosition({0, 0, row.distance});
    const UiFrame frame = label.Placement();
    EXPECT_NEAR(frame.rect.Center().x, 270.0f, 0.5f) << row.distance;
    EXPECT_NEAR(frame.rect.Center().y, 480.0f, 0.5f) << row.distance;
    EXPECT_NEAR(frame.rect.width, row.width, 1.0f) << row.distance;
    EXPECT_NEAR(frame.rect.height, row.width / 4.0f, 0.5f) << row.distance;
    EXPECT_EQ(label.FindIntersectingLink({270, 480}), 0) << row.distance;
    EXPECT_EQ(label.FindIntersectingLink({270 + row.width * 0.45f, 480}), -1) << row.distance;
  }
  // Drawn with the overlay: its glyphs lie inside the projected box.
  Step();
  const UiRect box = label.Placement().rect;
  int glyphs = 0;
  for (const UiQuad& quad : ui->GetDrawList().Quads()) {
    EXPECT_TRUE(box.Inset(-1.0f).Contains(quad.rect.Min()) && box.Inset(-1.0f).Contains(quad.rect.Max() - Vec2(0.01f)));
    ++glyphs;
  }
  EXPECT_EQ(glyphs, 2);
  // Behind the camera it is not drawn and has no link.
  sign.SetPosition({0, 0, -5});
  EXPECT_TRUE(label.Placement().rect.IsEmpty());
  EXPECT_EQ(label.FindIntersectingLink({270, 480}), -1);
  Step();
  EXPECT_TRUE(ui->GetDrawList().Quads().empty());
}

TEST(GlyphAtlas, AFullAtlasIsLoggedOnceAndWorksAgainAfterItsReset) {
  log::Capture capture;
  UiAtlas atlas(64, 128);   // room for a few large glyphs only
  FontLibrary fonts(atlas);
  ASSERT_TRUE(fonts.HasFont());
  TextLayoutSettings settings;
  settings.fontSize = 90;
  settings.boxSize = {4000, 4000};
  const StyledText text = ParseRichText("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  const TextLayout full = LayOutText(fonts, text, settings);
  EXPECT_TRUE(atlas.IsFull());
  EXPECT_LT(full.glyphs.size(), 26u);   // the glyphs that found no room are left out, nothing breaks
  EXPECT_EQ(capture.Count("[FontLibrary] Glyph atlas is full; it is cleared before the next frame"), 1);
  const std::uint32_t generation = atlas.Generation();
  atlas.Reset();
  EXPECT_NE(atlas.Generation(), generation);
  const TextLayout again = LayOutText(fonts, ParseRichText("AB"), settings);
  EXPECT_EQ(again.glyphs.size(), 2u);
  EXPECT_EQ(again.atlasGeneration, atlas.Generation());
}

}  // namespace
}  // namespace engine::ui::test
