// The overlay hook the UI draws through, and the textures it hands to the canvas.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/render/overlay_list.h"
#include "engine/render/overlay_recording.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// Records what overlays ask of it.
class RecordingCanvas : public Canvas2D {
 public:
  // A fixed 540 by 960 portrait size, the same as the full-screen rectangles and the Begin calls
  // used in the tests below.
  int Width() const override { return 540; }
  int Height() const override { return 960; }
  void FillRect(Vec4, Color) override { calls.push_back("fill"); }
  void DrawTexture(Vec4, const Texture&, Vec4, Color) override { calls.push_back("texture"); }
  void SetScissor(Vec4) override { calls.push_back("scissor"); }
  void ClearScissor() override { calls.push_back("unscissor"); }
  // One word per call, in call order. Arguments are dropped, so a test can check which calls came
  // and when, but not where they drew.
  std::vector<std::string> calls;
};

TEST(OverlayList, RunsByOrderThenByArrival) {
  Runtime runtime;
  OverlayList& overlays = runtime.GetSystem<OverlayList>();
  std::vector<std::string> ran;
  // The orders arrive as 10, 0, 10, -5 and must run as -5, 0, 10, 10. The two tens tie, so
  // "dialog" precedes "toast" only because it was added first.
  overlays.Add(10, [&](Canvas2D&) { ran.push_back("dialog"); });
  overlays.Add(0, [&](Canvas2D&) { ran.push_back("hud"); });
  overlays.Add(10, [&](Canvas2D&) { ran.push_back("toast"); });
  // The one overlay that touches its canvas. The single "fill" expected at the end shows that Draw
  // hands on the canvas it was given.
  overlays.Add(-5, [&](Canvas2D& canvas) {
    canvas.FillRect({0, 0, 10, 10}, Color::White());
    ran.push_back("backdrop");
  });
  RecordingCanvas canvas;
  overlays.Draw(canvas);
  EXPECT_EQ(ran, (std::vector<std::string>{"backdrop", "hud", "dialog", "toast"}));
  EXPECT_EQ(canvas.calls, std::vector<std::string>{"fill"});
}

TEST(OverlayList, ChangesMadeWhileDrawingFollowTheRules) {
  OverlayList overlays;
  std::vector<std::string> ran;
  // Both tokens are declared ahead of the callbacks because the first one captures them by
  // reference. It reads them during Draw, after the Add calls have filled them in.
  OverlayList::Token second = 0;
  OverlayList::Token self = 0;
  self = overlays.Add(0, [&](Canvas2D&) {
    ran.push_back("first");
    overlays.Remove(second);                                      // removed: does not run, not even now
    // The callback goes on to use its captures on the next line, so the list has to keep the
    // callable alive until it returns, even though it has just been removed.
    overlays.Remove(self);                                        // removing itself is fine
    overlays.Add(0, [&](Canvas2D&) { ran.push_back("added"); });  // runs from the next frame
  });
  second = overlays.Add(1, [&](Canvas2D&) { ran.push_back("second"); });
  RecordingCanvas canvas;
  overlays.Draw(canvas);
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  ran.clear();
  overlays.Draw(canvas);
  // Both original overlays were removed in the first pass, so the one added then is all that is
  // left to run.
  EXPECT_EQ(ran, std::vector<std::string>{"added"});
  overlays.Remove(12345);  // unknown tokens are ignored
  EXPECT_FALSE(overlays.IsEmpty());
}

// A frame's overlays as a UI draws them: a veil, a textured quad, a scissored list.
struct OverlayFrame {
  Color veil{0.0f, 0.0f, 0.2f, 0.5f};
  Vec4 button{40, 100, 200, 60};
  // Not owned. It must be set before Draw, which dereferences it, and the texture must outlive the
  // frame.
  const Texture* glyphs = nullptr;
  Vec4 list{0, 300, 540, 200};

  void Draw(Canvas2D& canvas) const {
    canvas.FillRect({0, 0, 540, 960}, veil);
    canvas.DrawTexture(button, *glyphs, {0, 0, 1, 1}, Color::White());
    canvas.SetScissor(list);
    canvas.FillRect({0, 320, 540, 40}, Color(1, 0, 0, 0.5f));
    canvas.ClearScissor();
  }
};

TEST(OverlayRecording, EqualOnlyWhenEveryCallAndEveryTexturesContentIsTheSame) {
  const TextureRef glyphs = Texture::Create(2, 2, TextureFormat::R8);
  const TextureRef twin = Texture::Create(2, 2, TextureFormat::R8);  // the same texels, another texture
  OverlayFrame base;
  base.glyphs = glyphs.get();
  // Recorded once, before any case runs, so each case is compared with the untouched frame.
  OverlayRecording before;
  before.Begin(540, 960);
  base.Draw(before);
  struct Case {
    const char* what;
    std::function<void(OverlayFrame&)> change;
    bool equal;
  };
  const std::vector<std::uint8_t> texels{1, 2, 3, 4};
  // The first five cases touch at most their own copy of the frame, but the last one rewrites the
  // shared glyph texture. It has to stay last, since any case after it, even an unchanged frame,
  // would differ from the recording. The scissor case lowers the clip's height from 200 to 190.
  // The quad at y 320 to 360 fits in both, so the recordings must differ by their calls and not by
  // what would be visible.
  const Case cases[] = {
      {"the same frame", [](OverlayFrame&) {}, true},
      {"the veil's alpha", [](OverlayFrame& f) { f.veil.a = 0.51f; }, false},
      {"a quad moves by a fraction", [](OverlayFrame& f) { f.button.x += 0.25f; }, false},
      {"another texture", [&](OverlayFrame& f) { f.glyphs = twin.get(); }, false},
      {"the scissor", [](OverlayFrame& f) { f.list.w = 190.0f; }, false},
      {"the texture's texels",
       [&](OverlayFrame&) {
         glyphs->Update({0, 0, 2, 2}, texels);
       },
       false},
  };
  for (const Case& c : cases) {
    OverlayFrame frame = base;
    c.change(frame);
    OverlayRecording now;
    // The same size as the reference, so only the case's change can make the two unequal.
    now.Begin(540, 960);
    frame.Draw(now);
    EXPECT_EQ(now == before, c.equal) << c.what;
  }
  OverlayRecording larger;
  larger.Begin(600, 960);
  base.Draw(larger);
  EXPECT_FALSE(larger == before) << "another screen size";
}

// Names the calls it gets with the quad's left edge.
class CallLog : public Canvas2D {
 public:
  int Width() const override { return 540; }
  int Height() const override { return 960; }
  // The cast cuts off the fraction, so a quad at x 400.5 is logged as "fill 400" and stays
  // distinct from the one at 401.
  void FillRect(Vec4 rect, Color) override { calls.push_back("fill " + std::to_string(static_cast<int>(rect.x))); }
  void DrawTexture(Vec4 rect, const Texture&, Vec4, Color) override {
    calls.push_back("texture " + std::to_string(static_cast<int>(rect.x)));
  }
  void SetScissor(Vec4) override { calls.push_back("scissor"); }
  void ClearScissor() override { calls.push_back("unscissor"); }
  std::vector<std::string> calls;
};

TEST(OverlayRecording, ReplaysAllInOrderOrOnlyTheQuadsThatMayReachAClip) {
  const TextureRef texture = Texture::Create(1, 1, TextureFormat::RGBA8);
  OverlayRecording recording;
  recording.Begin(540, 960);
  recording.FillRect({0, 0, 540, 960}, Color::White());                               // over everything
  recording.FillRect({10, 10, 20, 20}, Color::White());                               // far below the clip
  recording.DrawTexture({250, 500, 50, 50}, *texture, {0, 0, 1, 1}, Color::White());  // inside it
  recording.SetScissor({0, 0, 100, 100});                                             // kept: it sets what follows
  recording.FillRect({199, 450, 1, 10}, Color::White());      // its right edge on the clip's left one
  recording.FillRect({400.5f, 450, 10, 10}, Color::White());  // within a pixel of the clip: kept
  recording.FillRect({401, 450, 10, 10}, Color::White());     // clear of it
  recording.ClearScissor();
  CallLog all;
  recording.Replay(all);
  EXPECT_EQ(all.calls, (std::vector<std::string>{"fill 0", "fill 10", "texture 250", "scissor", "fill 199", "fill 400",
                                                 "fill 401", "unscissor"}));
  CallLog clipped;
  // The clip spans x 200 to 400 and y 400 to 600. The quad ending at x 200 touches it and stays,
  // the one at 400.5 is half a pixel away and stays, and the one at 401 is a full pixel away and
  // goes. Quads are tested against this clip alone: the two kept after the scissor lie outside the
  // scissor's own 100 by 100 area.
  recording.Replay(clipped, {200, 400, 200, 200});
  EXPECT_EQ(clipped.calls,
            (std::vector<std::string>{"fill 0", "texture 250", "scissor", "fill 199", "fill 400", "unscissor"}));
}

TEST(Texture, UpdatesMarkTheUnionOfWhatChanged) {
  const TextureRef atlas = Texture::Create(16, 8, TextureFormat::R8);
  EXPECT_EQ(atlas->Pixels().size(), 16u * 8u);
  const auto revision = atlas->Revision();
  const std::vector<std::uint8_t> glyph(3 * 2, 200);
  atlas->Update({1, 1, 3, 2}, glyph);
  atlas->Update({10, 5, 3, 2}, glyph);
  // The updates cover x 1 to 4, y 1 to 3 and x 10 to 13, y 5 to 7. Their union runs from 1 to 13
  // and from 1 to 7, so it is 12 wide and 6 high. Had Create marked the whole texture, this would
  // be 16 by 8.
  const TexelRect dirty = atlas->DirtyRegion();
  EXPECT_EQ(dirty.x, 1);
  EXPECT_EQ(dirty.y, 1);
  EXPECT_EQ(dirty.width, 12);
  EXPECT_EQ(dirty.height, 6);
  EXPECT_GT(atlas->Revision(), revision);
  // One byte per texel, indexed as row * 16 + column. The checks take the first glyph's first
  // texel, its last one at column 3, row 2, and the neighbour just past it, which must still be
  // zero.
  EXPECT_EQ(atlas->Pixels()[1 * 16 + 1], 200);
  EXPECT_EQ(atlas->Pixels()[2 * 16 + 3], 200);
  EXPECT_EQ(atlas->Pixels()[2 * 16 + 4], 0);
  atlas->MarkUploaded();
  EXPECT_TRUE(atlas->DirtyRegion().IsEmpty());

  const std::vector<std::uint8_t> rgba = {1, 2, 3, 4, 5, 6, 7, 8};
  const TextureRef image = Texture::Create(2, 1, TextureFormat::RGBA8, rgba);
  EXPECT_EQ(image->Pixels(), rgba);
}

TEST(ImageTest, PixelsCountFromTheBottomLeftAndPngKeepsTheSize) {
  Image image;
  image.width = 3;
  image.height = 2;
  image.rgba.assign(3 * 2 * 4, 0);
  image.rgba[0] = 255;  // top-left pixel is red
  image.rgba[3] = 255;
  // The bytes are stored top row first while PixelAt counts rows from the bottom, so in an image
  // two high, row 1 reads byte 0 and row 0 starts at byte 12.
  EXPECT_EQ(image.PixelAt(0, 1), Color(1, 0, 0, 1));
  EXPECT_EQ(image.PixelAt(0, 0), Color(0, 0, 0, 0));

  // The process id keeps test runs going on at the same time from writing to one file.
  const auto file = std::filesystem::temp_directory_path() / ("vaskor_image_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(image.WritePng(file));
  std::ifstream in(file, std::ios::binary);
  // Enough for the 8 byte PNG signature, the chunk's length and type (4 bytes each), and the width
  // and height. It starts as zeros, so a file that is too short fails the checks below.
  std::vector<unsigned char> header(24);
  in.read(reinterpret_cast<char*>(header.data()), 24);
  // PNG stores its integers with the highest byte first, so they are put together by hand,
  // whatever the byte order of the machine.
  auto be32 = [&](int at) {
    return (header[static_cast<std::size_t>(at)] << 24) | (header[static_cast<std::size_t>(at) + 1] << 16) |
           (header[static_cast<std::size_t>(at) + 2] << 8) | header[static_cast<std::size_t>(at) + 3];
  };
  EXPECT_EQ(header[1], 'P');
  EXPECT_EQ(be32(16), 3);  // IHDR width
  EXPECT_EQ(be32(20), 2);  // IHDR height
  std::filesystem::remove(file);

  // Has to exist before the failing write, whose message it is there to catch.
  log::Capture capture;
  EXPECT_FALSE(image.WritePng("/nonexistent-folder/x.png"));
  EXPECT_TRUE(capture.Contains("[Image] could not write /nonexistent-folder/x.png"));
}

}  // namespace
}  // namespace engine
