// The UI drawn by the real renderer on a window (Xvfb in CI): labels ink their rectangles in Latin,
// Turkish and Cyrillic, rounded cards keep their corners clear, and the widget test screen is saved as a
// screenshot. Each test skips itself when no display or GL context can be opened.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/sdl/application.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gl/ui_overlay.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/test_screen.h"

namespace engine::ui::test {
namespace {

class UiRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplicationOptions options;
    options.window.vsync = false;
    app = std::make_unique<Application>(options);
    if (!app->Init()) GTEST_SKIP() << "no display or GL context could be opened (is DISPLAY set / Xvfb running?)";
    Runtime& runtime = app->GetRuntime();
    UiOverlay::Install(runtime);
    auto& camera = runtime.CreateObject("Camera").AddComponent<Camera>();
    camera.backgroundColor = Color::White();
    canvas = &runtime.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }
  void TearDown() override { app.reset(); }

  // Two frames: the first uploads the atlas, the second is read back before it is shown.
  void Frames() {
    for (int i = 0; i < 2; ++i) {
      if (stepped) app->Present();
      app->Step(1.0 / 60.0);
      stepped = true;
    }
  }
  SceneObject& Box(const std::string& name, Vec2 position, Vec2 size) {
    SceneObject& object = app->GetRuntime().CreateObject(name, canvas);
    auto& layout = object.AddComponent<RectLayout>();
    layout.SetSizeDelta(size);
    layout.SetAnchoredPosition(position);
    return object;
  }
  static bool Dark(Color c) { return c.r + c.g + c.b < 1.5f; }

  std::unique_ptr<Application> app;
  SceneObject* canvas = nullptr;
  bool stepped = false;
};

TEST_F(UiRenderTest, LabelsInkTheirRectanglesInEveryScript) {
  struct Row {
    const char* text;
    Vec2 position;
  };
  const Row rows[] = {
      {"Straße café garçon São", {0, 500}}, {"Dağ şişe ılık İzmir", {0, 0}}, {"Съешь же ещё этих булок", {0, -500}}};
  std::vector<SceneObject*> boxes;
  for (const Row& row : rows) {
    SceneObject& box = Box(row.text, row.position, {960, 200});
    auto& label = box.AddComponent<RichTextLabel>();
    label.SetText(row.text);
    label.fontSize = 80;
    label.color = Color::Black();
    label.horizontalAlignment = HorizontalAlignment::Center;
    label.verticalAlignment = VerticalAlignment::Middle;
    boxes.push_back(&box);
  }
  Frames();
  Renderer& renderer = app->GetRenderer();
  for (SceneObject* box : boxes) {
    const UiRect rect = box->GetComponent<RectLayout>()->ScreenRect();
    int inside = 0, around = 0;
    // Inside: every other pixel of the rectangle; around: a band 20 px wide just outside it.
    for (float y = rect.y - 20; y < rect.YMax() + 20; y += 2) {
      for (float x = rect.x - 20; x < rect.XMax() + 20; x += 2) {
        if (x < 0 || y < 0 || x >= static_cast<float>(Screen::Width()) || y >= static_cast<float>(Screen::Height()))
          continue;
        if (!Dark(renderer.ReadPixel({x + 0.5f, y + 0.5f}))) continue;
        (rect.Contains({x, y}) ? inside : around)++;
      }
    }
    EXPECT_GT(inside, 150) << box->Name();
    EXPECT_EQ(around, 0) << box->Name();
  }
}

TEST_F(UiRenderTest, RoundedCardWithShadowKeepsItsCornersClear) {
  auto& card = Box("card", {0, 0}, {800, 400}).AddComponent<Image>();
  card.color = {0.2f, 0.3f, 0.9f, 1.0f};
  card.cornerRadius = 120;
  Frames();
  const UiRect rect = card.Owner().GetComponent<RectLayout>()->ScreenRect();
  Renderer& renderer = app->GetRenderer();
  const Color middle = renderer.ReadPixel(rect.Center());
  EXPECT_NEAR(middle.b, 0.9f, 0.05f);
  EXPECT_NEAR(middle.r, 0.2f, 0.05f);
  const Color corner = renderer.ReadPixel(rect.Min() + Vec2(3.0f));
  EXPECT_GT(corner.r, 0.95f);  // the white background shows in the cut corner
  const Color edge = renderer.ReadPixel({rect.Center().x, rect.y + 3.0f});
  EXPECT_NEAR(edge.b, 0.9f, 0.05f);  // the straight edge is not cut
}

TEST_F(UiRenderTest, TestScreenScreenshot) {
  BuildUiTestScreen(app->GetRuntime());
  Frames();
  const std::filesystem::path file = std::filesystem::current_path() / "ui_test_screen.png";
  ASSERT_TRUE(app->GetRenderer().SaveScreenshot(file));
  EXPECT_TRUE(std::filesystem::exists(file));
  // The title's white letters on the dark top of the screen.
  int white = 0;
  for (float x = 0; x < static_cast<float>(Screen::Width()); x += 2) {
    const Color c = app->GetRenderer().ReadPixel(Vec2(x, static_cast<float>(Screen::Height()) * 0.91f));
    if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
  }
  EXPECT_GT(white, 10);
}

}  // namespace
}  // namespace engine::ui::test
