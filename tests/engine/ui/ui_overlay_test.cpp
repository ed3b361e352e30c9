// The draw list reaches the renderer's overlay canvas quad for quad, with the scissor set only where it
// changes and uv rectangles as the canvas reads them.
#include <gtest/gtest.h>

#include "engine/render/overlay_list.h"
#include "engine/ui/gl/ui_overlay.h"
#include "engine/ui/scroll_list.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui::test {
namespace {

class RecordingCanvas : public Canvas2D {
 public:
  struct Call {
    char kind;  // 'F' fill, 'T' texture, 'S' scissor, 'C' clear scissor
    Vec4 rect;
    Vec4 uv;
    std::uint64_t texture;
  };
  int Width() const override { return Screen::Width(); }
  int Height() const override { return Screen::Height(); }
  void FillRect(Vec4 rect, Color) override { calls.push_back({'F', rect, {}, 0}); }
  void DrawTexture(Vec4 rect, const Texture& texture, Vec4 uv, Color) override {
    calls.push_back({'T', rect, uv, texture.Id()});
  }
  void SetScissor(Vec4 rect) override { calls.push_back({'S', rect, {}, 0}); }
  void ClearScissor() override { calls.push_back({'C', {}, {}, 0}); }
  std::vector<Call> calls;
};

TEST_F(UiFixture, OverlaySubmitsEveryQuadWithItsScissorAndUv) {
  Panel("card", {0, 400}, {600, 300}).AddComponent<Image>().cornerRadius = 40;
  SceneObject& viewport = Panel("list", {0, -300}, {600, 400});
  viewport.AddComponent<ScrollList>();
  SceneObject& content = Panel("content", {0, 0}, {600, 900}, &viewport);
  content.AddComponent<Image>();
  Panel("after", {0, -800}, {200, 100}).AddComponent<Image>();
  UiOverlay::Install(runtime);
  Step();

  RecordingCanvas recorder;
  runtime.GetSystem<OverlayList>().Draw(recorder);
  const DrawList& list = ui->GetDrawList();
  std::string kinds;
  std::size_t quad = 0;
  for (const auto& call : recorder.calls) {
    kinds += call.kind;
    if (call.kind == 'T') {
      const UiQuad& q = list.Quads()[quad];
      EXPECT_EQ(call.rect, Vec4(q.rect.x, q.rect.y, q.rect.width, q.rect.height));
      EXPECT_EQ(call.uv, Vec4(q.uv.x, q.uv.y, q.uv.x + q.uv.width, q.uv.y + q.uv.height));
      EXPECT_EQ(call.texture, q.texture);
    }
    if (call.kind == 'T' || call.kind == 'F') ++quad;
  }
  EXPECT_EQ(quad, list.Quads().size());
  // The card draws unclipped, the list's content inside one scissor, the last panel unclipped again.
  const auto firstScissor = kinds.find('S');
  ASSERT_NE(firstScissor, std::string::npos);
  EXPECT_EQ(kinds.find('S', firstScissor + 1), std::string::npos) << kinds;
  EXPECT_NE(kinds.find('C', firstScissor), std::string::npos);
  const auto& scissor = recorder.calls[firstScissor].rect;
  EXPECT_EQ(scissor, Vec4(240, 460, 600, 400));  // the viewport on the 1080×1920 screen
}

}  // namespace
}  // namespace engine::ui::test
