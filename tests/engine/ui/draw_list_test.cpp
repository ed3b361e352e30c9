// The draw list, rasterised on the CPU the way the GL backend draws it (nearest texel, alpha blending):
// rounded corners are cut, shadows fall under cards, labels ink their rectangle in every script, and
// hidden panels draw nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/rich_text_label.h"
#include "engine/ui/ui_resources.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui::test {
namespace {

// Straight-alpha "over" of every quad into an RGBA float image, clipped to each quad's scissor.
class Raster {
 public:
  Raster(int width, int height)
      : _width(width), _height(height), _pixels(static_cast<std::size_t>(width * height), Color::Clear()) {}

  void Draw(const DrawList& list) {
    for (const UiQuad& quad : list.Quads()) {
      const Texture* texture = quad.texture ? list.FindTexture(quad.texture) : nullptr;
      ASSERT_TRUE(quad.texture == 0 || texture) << "a quad names a texture the list does not carry";
      const UiRect area = quad.rect.Intersect(quad.scissor);
      for (int y = static_cast<int>(std::floor(area.y)); y < static_cast<int>(std::ceil(area.YMax())); ++y) {
        for (int x = static_cast<int>(std::floor(area.x)); x < static_cast<int>(std::ceil(area.XMax())); ++x) {
          const Vec2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
          if (!area.Contains(centre) || x < 0 || y < 0 || x >= _width || y >= _height) continue;
          Color c = quad.color;
          if (texture) {
            const float s = (centre.x - quad.rect.x) / quad.rect.width;
            const float t = (quad.rect.YMax() - centre.y) / quad.rect.height;  // from the quad's top
            const float u = quad.uv.x + quad.uv.width * s;
            const float v = quad.uv.y + quad.uv.height * t;
            const int tx =
                std::clamp(static_cast<int>(u * static_cast<float>(texture->Width())), 0, texture->Width() - 1);
            const int ty =
                std::clamp(static_cast<int>(v * static_cast<float>(texture->Height())), 0, texture->Height() - 1);
            const std::size_t at = static_cast<std::size_t>(ty * texture->Width() + tx) *
                                   static_cast<std::size_t>(Texture::BytesPerTexel(texture->Format()));
            if (texture->Format() == TextureFormat::R8) {
              c.a *= static_cast<float>(texture->Pixels()[at]) / 255.0f;
            } else {
              c.r *= static_cast<float>(texture->Pixels()[at]) / 255.0f;
              c.g *= static_cast<float>(texture->Pixels()[at + 1]) / 255.0f;
              c.b *= static_cast<float>(texture->Pixels()[at + 2]) / 255.0f;
              c.a *= static_cast<float>(texture->Pixels()[at + 3]) / 255.0f;
            }
          }
          Color& d = At(x, y);
          d = {d.r + (c.r - d.r) * c.a, d.g + (c.g - d.g) * c.a, d.b + (c.b - d.b) * c.a, d.a + (1.0f - d.a) * c.a};
        }
      }
    }
  }
  Color& At(int x, int y) { return _pixels[static_cast<std::size_t>(y * _width + x)]; }
  // Pixels with any coverage inside and outside a rectangle.
  std::pair<int, int> InkInsideOutside(const UiRect& rect) {
    int inside = 0, outside = 0;
    for (int y = 0; y < _height; ++y)
      for (int x = 0; x < _width; ++x)
        if (At(x, y).a > 0.02f)
          (rect.Contains({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}) ? inside : outside)++;
    return {inside, outside};
  }

 private:
  int _width, _height;
  std::vector<Color> _pixels;
};

class DrawListTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Screen::SetSize(540, 960);  // the canvas scale is 0.5
  }
  Raster Render() {
    Step();
    Raster raster(540, 960);
    raster.Draw(ui->GetDrawList());
    return raster;
  }
};

TEST_F(DrawListTest, RoundedCornersAreCutAndTheMiddleIsFull) {
  // 800×400 reference pixels with radius 80: on screen (70, 380) .. (470, 580), radius 40.
  Image& card = Panel("card", {0, 0}, {800, 400}).AddComponent<Image>();
  card.cornerRadius = 80;
  card.color = {1, 0, 0, 1};
  Raster raster = Render();
  struct Row {
    int x, y;
    float alpha;
    const char* where;
  };
  const Row rows[] = {
      {270, 480, 1, "middle"},
      {71, 381, 0, "bottom-left corner, cut"},
      {468, 578, 0, "top-right corner, cut"},
      {270, 380, 1, "bottom edge"},
      {70, 480, 1, "left edge"},
      {69, 480, 0, "just outside"},
      {82, 392, 1, "inside the arc"},
      {270, 580, 0, "just above"},
  };
  for (const Row& row : rows) EXPECT_NEAR(raster.At(row.x, row.y).a, row.alpha, 0.05f) << row.where;
  EXPECT_NEAR(raster.At(270, 480).r, 1.0f, 0.01f);
  // Along the arc the coverage is partial: anti-aliased, neither 0 nor 1 somewhere on the diagonal.
  bool partial = false;
  for (int d = 0; d < 40; ++d) {
    const float a = raster.At(70 + d, 380 + d).a;
    partial = partial || (a > 0.1f && a < 0.9f);
  }
  EXPECT_TRUE(partial);
}

TEST_F(DrawListTest, ADropShadowDarkensBelowTheCardAndFadesOut) {
  Image& card = Panel("card", {0, 0}, {400, 200}).AddComponent<Image>();  // screen (170, 430) .. (370, 530)
  card.cornerRadius = 20;
  card.shadow = {true, {0, 0, 0, 0.5f}, {0, -20}, 30, 0};
  Raster raster = Render();
  const float under = raster.At(270, 425).a;  // just below the card's bottom edge
  const float far = raster.At(270, 380).a;    // well past the blur
  const float side = raster.At(165, 480).a;   // beside the card, softer than below
  EXPECT_GT(under, 0.2f);
  EXPECT_LT(under, 0.5f);
  EXPECT_LT(far, 0.01f);
  EXPECT_GT(side, 0.0f);
  EXPECT_LT(side, under);
  EXPECT_NEAR(raster.At(270, 480).r, 1.0f, 0.01f);  // the card covers its own shadow
}

TEST_F(DrawListTest, LabelsInkTheirRectangleInEveryScript) {
  const char* texts[] = {"Straße café garçon ã", "Dağ şişe ılık İzmir", "Съешь же ещё этих булок"};
  for (const char* text : texts) {
    SceneObject& object = Panel("label", {0, 100}, {900, 300});
    auto& label = object.AddComponent<RichTextLabel>();
    label.fontSize = 60;
    label.color = {0, 0, 0, 1};
    label.SetText(text);
    Raster raster = Render();
    const UiRect rect = object.GetComponent<RectLayout>()->ScreenRect();
    const auto [inside, outside] = raster.InkInsideOutside(rect);
    EXPECT_GT(inside, 500) << text;
    EXPECT_EQ(outside, 0) << text;
    runtime.Destroy(object);
    Step();
  }
}

TEST_F(DrawListTest, HiddenPanelsDrawNothingAndDisabledButtonsAreDimmed) {
  SceneObject& panel = Panel("panel", {0, 0}, {600, 600});
  panel.AddComponent<Image>().color = {0, 0, 1, 1};
  Button& button = MakeButton("button", {0, 0}, {300, 150}, &panel);
  Raster shown = Render();
  EXPECT_NEAR(shown.At(270, 480).a, 1.0f, 0.01f);
  EXPECT_NEAR(shown.At(270, 480).r, 1.0f, 0.01f);  // the white button
  button.interactable = false;
  Step(20);  // the fade to the disabled look
  Raster dimmed = Render();
  EXPECT_LT(dimmed.At(270, 480).r, 0.9f);
  EXPECT_GT(dimmed.At(270, 480).b, dimmed.At(270, 480).r);  // the blue panel shows through
  panel.SetActive(false);
  Step();
  EXPECT_TRUE(ui->GetDrawList().Quads().empty());
  // A hidden canvas draws nothing either, and comes back whole.
  panel.SetActive(true);
  canvasObject->SetActive(false);
  Step();
  EXPECT_TRUE(ui->GetDrawList().Quads().empty());
  canvasObject->SetActive(true);
  Step();
  EXPECT_FALSE(ui->GetDrawList().Quads().empty());
}

}  // namespace
}  // namespace engine::ui::test
