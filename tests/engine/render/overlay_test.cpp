// The overlay hook the UI draws through, and the textures it hands to the canvas.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/render/overlay_list.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// Records what overlays ask of it.
class RecordingCanvas : public Canvas2D {
 public:
  int Width() const override { return 540; }
  int Height() const override { return 960; }
  void FillRect(Vec4, Color) override { calls.push_back("fill"); }
  void DrawTexture(Vec4, const Texture&, Vec4, Color) override { calls.push_back("texture"); }
  void SetScissor(Vec4) override { calls.push_back("scissor"); }
  void ClearScissor() override { calls.push_back("unscissor"); }
  // One word per call, in call order. The arguments are dropped, so a test can tell which calls
  // were made but not where they drew.
  std::vector<std::string> calls;
};

TEST(OverlayList, RunsByOrderThenByArrival) {
  Runtime runtime;
  OverlayList& overlays = runtime.GetSystem<OverlayList>();
  std::vector<std::string> ran;
  // The orders arrive as 10, 0, 10, -5, so neither arrival order nor its reverse gives the
  // expected list. The two entries at 10 check that equals keep their arrival order.
  overlays.Add(10, [&](Canvas2D&) { ran.push_back("dialog"); });
  overlays.Add(0, [&](Canvas2D&) { ran.push_back("hud"); });
  overlays.Add(10, [&](Canvas2D&) { ran.push_back("toast"); });
  overlays.Add(-5, [&](Canvas2D& canvas) {
    canvas.FillRect({0, 0, 10, 10}, Color::White());
    ran.push_back("backdrop");
  });
  RecordingCanvas canvas;
  overlays.Draw(canvas);
  EXPECT_EQ(ran, (std::vector<std::string>{"backdrop", "hud", "dialog", "toast"}));
  // Only the backdrop draws, so a single fill shows that the canvas given to Draw reaches the
  // callbacks.
  EXPECT_EQ(canvas.calls, std::vector<std::string>{"fill"});
}

TEST(OverlayList, ChangesMadeWhileDrawingFollowTheRules) {
  OverlayList overlays;
  std::vector<std::string> ran;
  // The callback captures both tokens by reference and reads them only when Draw runs, after the
  // Add calls have filled them in.
  OverlayList::Token second = 0;
  OverlayList::Token self = 0;
  self = overlays.Add(0, [&](Canvas2D&) {
    ran.push_back("first");
    overlays.Remove(second);                                      // removed: does not run, not even now
    overlays.Remove(self);                                        // removing itself is fine
    overlays.Add(0, [&](Canvas2D&) { ran.push_back("added"); });  // runs from the next frame
  });
  second = overlays.Add(1, [&](Canvas2D&) { ran.push_back("second"); });
  RecordingCanvas canvas;
  overlays.Draw(canvas);
  // second has the higher order, so it was still waiting its turn when the first callback removed
  // it.
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  ran.clear();
  overlays.Draw(canvas);
  EXPECT_EQ(ran, std::vector<std::string>{"added"});
  overlays.Remove(12345);  // unknown tokens are ignored
  // The callback added during the first frame is still registered, and removing the unknown token
  // did not disturb it.
  EXPECT_FALSE(overlays.IsEmpty());
}

TEST(Texture, UpdatesMarkTheUnionOfWhatChanged) {
  // R8 holds one byte per texel, so texel (x, y) is at index y * 16 + x.
  const TextureRef atlas = Texture::Create(16, 8, TextureFormat::R8);
  EXPECT_EQ(atlas->Pixels().size(), 16u * 8u);
  const auto revision = atlas->Revision();
  const std::vector<std::uint8_t> glyph(3 * 2, 200);
  atlas->Update({1, 1, 3, 2}, glyph);
  atlas->Update({10, 5, 3, 2}, glyph);
  const TexelRect dirty = atlas->DirtyRegion();
  EXPECT_EQ(dirty.x, 1);
  EXPECT_EQ(dirty.y, 1);
  // The rectangles cover x 1 to 3 and 10 to 12, and y 1 to 2 and 5 to 6. Their union runs from 1
  // up to 13 and from 1 up to 7, hence 12 by 6.
  EXPECT_EQ(dirty.width, 12);
  EXPECT_EQ(dirty.height, 6);
  EXPECT_GT(atlas->Revision(), revision);
  EXPECT_EQ(atlas->Pixels()[1 * 16 + 1], 200);
  // The glyph's last texel, with its untouched right neighbour checked next: rows must be placed
  // by the atlas width, not the glyph's.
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
  // The bytes start with the top row while PixelAt counts y upwards, so in an image two rows high
  // y = 1 reads the first row.
  EXPECT_EQ(image.PixelAt(0, 1), Color(1, 0, 0, 1));
  EXPECT_EQ(image.PixelAt(0, 0), Color(0, 0, 0, 0));

  // The process id keeps test runs at the same time from sharing a file.
  const auto file = std::filesystem::temp_directory_path() / ("vaskor_image_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(image.WritePng(file));
  std::ifstream in(file, std::ios::binary);
  // A PNG opens with an 8-byte signature, a 4-byte length and the 4-byte chunk name, so the width
  // starts at byte 16 and the height ends at byte 23.
  std::vector<unsigned char> header(24);
  in.read(reinterpret_cast<char*>(header.data()), 24);
  // PNG stores numbers with the highest byte first: 0, 0, 0, 3 reads as 3.
  auto be32 = [&](int at) {
    return (header[static_cast<std::size_t>(at)] << 24) | (header[static_cast<std::size_t>(at) + 1] << 16) |
           (header[static_cast<std::size_t>(at) + 2] << 8) | header[static_cast<std::size_t>(at) + 3];
  };
  EXPECT_EQ(header[1], 'P');
  EXPECT_EQ(be32(16), 3);  // IHDR width
  EXPECT_EQ(be32(20), 2);  // IHDR height
  std::filesystem::remove(file);

  // Has to exist before the failing write, so that the logged message lands in it.
  log::Capture capture;
  EXPECT_FALSE(image.WritePng("/nonexistent-folder/x.png"));
  EXPECT_TRUE(capture.Contains("[Image] could not write /nonexistent-folder/x.png"));
}

}  // namespace
}  // namespace engine
