// The board on a real window with the real renderer at 540 × 960: the palette pins' heads as lit on screen stay
// apart for normal vision, and with symbols on the eight heads differ pairwise in greyscale (a player who sees no
// colour at all still tells them apart). The shots (the board with and without symbols, and the board as a
// protan, deutan and tritan viewer sees it) land in the build tree. Skips itself when no display opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "achievements/achievement_manager.h"
#include "board/color_storage_on_obj.h"
#include "board/drag_item.h"
#include "board/game_field_controller.h"
#include "board/pin_symbol.h"
#include "aids/play_aids.h"
#include "engine/render/camera.h"
#include "engine/render/gl/renderer.h"
#include "engine/render/image.h"
#include "engine/render/screen.h"
#include "engine/sdl/application.h"
#include "engine/ui/gl/ui_overlay.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text_label.h"
#include "localization/text_manager.h"
#include "scenes/board_scene.h"
#include "scenes/board_scene_values.h"
#include "screens/ui_controller.h"
#include "tests/engine/services_sdk/sdk_test_support.h"
#include "tests/utility/colour_science.h"
#include "tests/utility/rendered_contrast.h"

namespace {

using colour_science::Vision;
using engine::Color;
using engine::Vec2;

constexpr int kWidth = 540, kHeight = 960;

float Distance(Color a, Color b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

class BoardRenderedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    std::filesystem::create_directories(kShots);
  }
  void TearDown() override {
    app.reset();
    Reset();
  }
  static void Reset() {
    Tarvo::Utility::AchievementManager::ResetForTesting();
    Tarvo::Localization::TextManager::ResetForTesting();
    Tarvo::Localization::TextManager::LanguageChange.Clear();
  }

  // The board of five slots, eight colours and twelve rows, with two guesses played and the code row shown.
  // Without play, the board of the given code length and rows as it first shows.
  bool Launch(bool symbols, int codeLength = 5, int rows = 12, bool play = true) {
    device.Prefs().SetInt("SELECTED_LANGUAGE", 0);
    device.Prefs().SetInt("CodeLength", codeLength);
    device.Prefs().SetInt("NumColors", 8);
    device.Prefs().SetInt("NumTrials", rows);
    device.Prefs().SetInt(PinSymbol::kPreference, symbols ? 1 : 0);
    engine::ApplicationOptions options;
    options.window.vsync = false;
    options.window.width = kWidth;
    options.window.height = kHeight;
    app = std::make_unique<engine::Application>(options);
    if (!app->Init()) return false;
    engine::Runtime& runtime = app->GetRuntime();
    engine::ui::UiOverlay::Install(runtime);
    runtime.RegisterScene(0, "Menu", [](engine::Runtime&) {});
    RegisterBoardScene(runtime);
    runtime.LoadScene(kBoardSceneIndex);
    stepped = false;
    Frames(90);  // the cover closes, the code row is coloured under it, the board has faded in
    if (!play) return true;
    for (engine::Key key : {engine::Key::Num1, engine::Key::Num2, engine::Key::Num3, engine::Key::Num4,
                            engine::Key::Num5, engine::Key::Return, engine::Key::Num6, engine::Key::Num7,
                            engine::Key::Num8, engine::Key::Num1, engine::Key::Num3, engine::Key::Return,
                            engine::Key::Num8, engine::Key::Num7, engine::Key::Num6})
      Press(key);
    Frames(30);
    return true;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      if (stepped) app->Present();
      app->Step(1.0 / 60.0);
      stepped = true;
    }
  }
  void Press(engine::Key key) {
    app->GetRuntime().GetInput().KeyDown(key);
    Frames(1);
    app->GetRuntime().GetInput().KeyUp(key);
    Frames(3);
  }

  engine::SceneObject& PalettePin(int colour) {
    for (auto* store : app->GetRuntime().FindObjectsOfType<ColorStorageOnObj>()) {
      auto* drag = store->Owner().GetComponent<DragItem>();
      if (drag && !drag->isClue && store->ColorIndex == colour && store->Owner().Name().starts_with("Palette"))
        return store->Owner();
    }
    ADD_FAILURE() << "no palette pin of colour " << colour;
    return *app->GetRuntime().FindObject("Main Camera");
  }

  // The pixels of a palette pin's head: a disc of 0.8 of its radius around the projected centre.
  struct Head {
    std::vector<Color> pixels;  // row by row over the disc's bounding square (outside the disc: clear)
    int side = 0;
  };
  Head HeadOf(const engine::Image& shot, int colour) {
    engine::SceneObject& pin = PalettePin(colour);
    const engine::Camera& camera = *engine::Camera::Main();
    const engine::Vec3 centre = camera.WorldToScreenPoint(pin.TransformPoint({0, 0, 0}));
    const engine::Vec3 rim = camera.WorldToScreenPoint(pin.TransformPoint({0.27f, 0, 0}));
    const int radius = static_cast<int>(0.8f * std::abs(rim.x - centre.x));
    Head head;
    head.side = 2 * radius + 1;
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx) {
        const bool inside = dx * dx + dy * dy <= radius * radius;
        head.pixels.push_back(inside ? shot.PixelAt(static_cast<int>(centre.x) + dx, static_cast<int>(centre.y) + dy)
                                     : Color::Clear());
      }
    return head;
  }
  static Color Median(const Head& head) {
    std::vector<Color> inside;
    for (const Color& c : head.pixels)
      if (c.a > 0) inside.push_back(c);
    std::vector<Color> sorted = inside;
    // The median of each channel over the pixels ordered by lightness keeps one real pixel's colour.
    std::sort(sorted.begin(), sorted.end(), [](Color a, Color b) {
      return colour_science::RelativeLuminance(a) < colour_science::RelativeLuminance(b);
    });
    return sorted.at(sorted.size() / 2);
  }

  static engine::Image Simulated(const engine::Image& shot, Vision vision) {
    engine::Image out = shot;
    for (std::size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
      const Color c(out.rgba[i] / 255.0f, out.rgba[i + 1] / 255.0f, out.rgba[i + 2] / 255.0f);
      const Color s = colour_science::Simulate(c, vision);
      out.rgba[i] = static_cast<std::uint8_t>(std::lround(s.r * 255));
      out.rgba[i + 1] = static_cast<std::uint8_t>(std::lround(s.g * 255));
      out.rgba[i + 2] = static_cast<std::uint8_t>(std::lround(s.b * 255));
    }
    return out;
  }

  static constexpr const char* kShots = VASKOR_SCREENSHOT_DIR;
  engine::test::DeviceSandbox device;
  engine::test::EnvOverride home{"HOME", device.Folder().Path().c_str()};
  std::unique_ptr<engine::Application> app;
  bool stepped = false;
};

TEST_F(BoardRenderedTest, PaletteHeadsAsLitStayApartAndTheShotsShowEveryVision) {
  if (!Launch(false)) GTEST_SKIP() << "no display or GL context (is DISPLAY set?)";
  const engine::Image shot = app->GetRenderer().ReadPixels();
  ASSERT_FALSE(shot.IsEmpty());
  ASSERT_TRUE(shot.WritePng(std::filesystem::path(kShots) / "board.png"));
  for (Vision vision : {Vision::Protan, Vision::Deutan, Vision::Tritan})
    ASSERT_TRUE(Simulated(shot, vision).WritePng(std::filesystem::path(kShots) /
                                                 ("board_" + colour_science::ToString(vision) + ".png")));

  std::vector<Color> lit;
  for (int c = 0; c < 8; ++c) lit.push_back(Median(HeadOf(shot, c)));
  std::cout << "lit palette heads (sRGB 0-255):";
  for (const Color& c : lit) std::cout << " " << std::lround(c.r * 255) << "," << std::lround(c.g * 255) << "," << std::lround(c.b * 255);
  std::cout << "\n";
  for (Vision vision : colour_science::kVisions) {
    const colour_science::NearestPair nearest = colour_science::Nearest(lit, vision);
    std::cout << colour_science::ToString(vision) << ": nearest pair of lit palette heads " << nearest.first << "-"
              << nearest.second << ", CIEDE2000 " << nearest.distance << "\n";
    if (vision == Vision::Normal) {
      EXPECT_GE(nearest.distance, 25.0) << nearest.first << "-" << nearest.second;
    }
  }
}

TEST_F(BoardRenderedTest, WithSymbolsOnThePaletteHeadsDifferPairwiseInGreyscale) {
  if (!Launch(true)) GTEST_SKIP() << "no display or GL context (is DISPLAY set?)";
  const engine::Image shot = app->GetRenderer().ReadPixels();
  ASSERT_TRUE(shot.WritePng(std::filesystem::path(kShots) / "board_symbols.png"));
  // Each head in greyscale (CIELAB lightness), scaled to mean 0 and deviation 1 over its disc: what is left is the
  // pattern of the head, whatever the colour's lightness. Bare heads share the ball's shading and differ by 0.08 or less;
  // the symbols' shapes set them apart by more than 0.3.
  std::vector<std::vector<double>> patterns;
  for (int c = 0; c < 8; ++c) {
    std::vector<double> grey;
    for (const Color& p : HeadOf(shot, c).pixels)
      if (p.a > 0) grey.push_back(colour_science::ToLab(p).l);
    double mean = 0, deviation = 0;
    for (double g : grey) mean += g / static_cast<double>(grey.size());
    for (double g : grey) deviation += (g - mean) * (g - mean) / static_cast<double>(grey.size());
    deviation = std::max(std::sqrt(deviation), 1.0);
    for (double& g : grey) g = (g - mean) / deviation;
    patterns.push_back(std::move(grey));
  }
  double nearest = 1e9;
  for (std::size_t i = 0; i < patterns.size(); ++i)
    for (std::size_t j = i + 1; j < patterns.size(); ++j) {
      ASSERT_EQ(patterns[i].size(), patterns[j].size());
      double difference = 0;
      for (std::size_t k = 0; k < patterns[i].size(); ++k)
        difference += std::abs(patterns[i][k] - patterns[j][k]) / static_cast<double>(patterns[i].size());
      EXPECT_GT(difference, 0.25) << "heads " << i << " and " << j << " look alike in greyscale";
      nearest = std::min(nearest, difference);
    }
  std::cout << "nearest pair of palette heads in greyscale: mean difference " << nearest << "\n";
}

// The end of a game: the message card covers the control area, and nothing of the board (the finish key, the
// sockets) shows through it beside the text.
TEST_F(BoardRenderedTest, TheEndCardIsOpaqueWhereItsTextSits) {
  if (!Launch(false, 1, 4)) GTEST_SKIP() << "no display or GL context (is DISPLAY set?)";
  // Launch played two one-pin guesses and placed a third; four rows end the game whatever the code.
  for (engine::Key key : {engine::Key::Return, engine::Key::Num2, engine::Key::Return}) Press(key);
  Frames(240);  // the cover opens, the message shows, then the buttons
  const engine::SceneObject* card = app->GetRuntime().FindObject("Message Area");
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(card->ActiveInHierarchy());
  const engine::Image shot = app->GetRenderer().ReadPixels();
  ASSERT_TRUE(shot.WritePng(std::filesystem::path(kShots) / "end_overlay.png"));
  const engine::ui::UiRect rect = card->GetComponent<engine::ui::RectLayout>()->ScreenRect();
  const Color panel = board_scene::kPanelColor;
  int checked = 0;
  // The card's margin beside the message, above the buttons: the card's own colour and nothing else.
  for (float x : {rect.x + rect.width * 0.03f, rect.XMax() - rect.width * 0.03f})
    for (float f = 0.62f; f <= 0.9f; f += 0.04f) {
      const Color c = shot.PixelAt(static_cast<int>(x), static_cast<int>(rect.y + rect.height * f));
      EXPECT_LT(std::max({std::abs(c.r - panel.r), std::abs(c.g - panel.g), std::abs(c.b - panel.b)}), 2.5f / 255)
          << "at " << x << ", " << f;
      ++checked;
    }
  EXPECT_GE(checked, 14);
}

// The board's frame holds the outer palette pins: along the row through their heads, from each screen edge
// inwards, the wood starts before the pin does. With one slot and four rows, and with five slots and fifteen, the
// board ends a little above its last row: no band of bare wood is left over rows that are not played.
TEST_F(BoardRenderedTest, TheBoardFramesItsPinsAndFitsTheRowsInPlay) {
  struct Case {
    int codeLength, rows;
  };
  for (const Case c : {Case{1, 4}, Case{5, 15}, Case{5, 12}}) {
    if (!Launch(false, c.codeLength, c.rows, /*play=*/false)) GTEST_SKIP() << "no display or GL context";
    const engine::Image shot = app->GetRenderer().ReadPixels();
    const std::string name = "board_" + std::to_string(c.codeLength) + "x" + std::to_string(c.rows);
    ASSERT_TRUE(shot.WritePng(std::filesystem::path(kShots) / (name + ".png")));
    const engine::Camera& camera = *engine::Camera::Main();
    const Color sky = shot.PixelAt(2, kHeight / 2);
    for (int colour : {0, 7}) {
      engine::SceneObject& pin = PalettePin(colour);
      const Color head = Median(HeadOf(shot, colour));
      const engine::Vec3 centre = camera.WorldToScreenPoint(pin.TransformPoint({0, 0, 0}));
      const int y = static_cast<int>(centre.y);
      const int step = colour == 0 ? 1 : -1;
      int x = colour == 0 ? 0 : kWidth - 1;
      while (x >= 0 && x < kWidth && Distance(shot.PixelAt(x, y), sky) < 0.06f) x += step;
      const int frame = x;
      while (x >= 0 && x < kWidth && Distance(shot.PixelAt(x, y), head) > 0.12f) x += step;
      EXPECT_GE(std::abs(x - frame), 2) << name << ": palette pin " << colour << " starts at the board's edge or beyond";
    }
    // The plate's top edge: the first wood pixel down the middle column, and the top of the closed cover above
    // the last row's holes.
    int top = kHeight - 1;
    const int middle = kWidth / 2;
    const float bannerBottom = static_cast<float>(kHeight) - 50.0f * engine::Screen::PixelsPerDp();
    while (top > 0 && (static_cast<float>(top) > bannerBottom || Distance(shot.PixelAt(middle, top), sky) < 0.06f)) --top;
    const engine::SceneObject* field = app->GetRuntime().FindObject("Board");
    ASSERT_NE(field, nullptr);
    const engine::Vec3 lastRow = camera.WorldToScreenPoint(
        engine::Vec3(0.0f, -4.60f + 0.68f * static_cast<float>(c.rows - 1), 0.0f));
    std::cout << name << ": the board's top " << static_cast<float>(top) - lastRow.y << " px above its last row\n";
    EXPECT_LT(static_cast<float>(top) - lastRow.y, 0.2f * kHeight) << name;
    // The hint button keeps its place beside the cover's housing as the top comes down.
    const aids::PlayAids* aids = app->GetRuntime().FindObjectOfType<aids::PlayAids>(true);
    const engine::SceneObject* cover = app->GetRuntime().FindObject("Code Cover");
    ASSERT_NE(aids, nullptr);
    ASSERT_NE(cover, nullptr);
    EXPECT_NEAR(aids->hintCornerMin.y - cover->Position().y, board_scene::kHintCornerMin.y - board_scene::kCodeY, 1e-4f)
        << name;
  }
}

// The end of a game on the board: the message and the three buttons stand out from the card (4.5:1), the light
// buttons' edges from the card (3:1), and the card hides the control area under it.
TEST_F(BoardRenderedTest, TheEndOverlayReadsOnItsCard) {
  if (!Launch(false)) GTEST_SKIP() << "no display or GL context";
  UIController* overlay = app->GetRuntime().FindObjectOfType<UIController>(true);
  ASSERT_NE(overlay, nullptr);
  overlay->SetWinText(3);
  overlay->ShowMessageArea(true);
  overlay->ShowEndButtons(true);
  Frames(40);
  const engine::Image shot = app->GetRenderer().ReadPixels();
  ASSERT_TRUE(shot.WritePng(std::filesystem::path(kShots) / "board_end.png"));
  const auto rectOf = [&](const std::string& name) {
    engine::SceneObject* object = app->GetRuntime().FindObject(name);
    EXPECT_NE(object, nullptr) << name;
    return object ? object->GetComponent<engine::ui::RectLayout>()->ScreenRect() : engine::ui::UiRect{};
  };
  for (const char* name : {"Message", "Play Again", "Main Menu", "Share Result"}) {
    engine::SceneObject* object = app->GetRuntime().FindObject(name);
    ASSERT_NE(object, nullptr) << name;
    auto* label = object->GetComponentInChildren<engine::ui::TextLabel>();
    ASSERT_NE(label, nullptr) << name;
    const rendered_contrast::Measure m = rendered_contrast::TextOnGround(shot, label->Placement().rect);
    std::cout << name << ": " << rendered_contrast::Hex(m.ink) << " on " << rendered_contrast::Hex(m.ground) << " "
              << m.ratio << ":1\n";
    EXPECT_GT(m.inkPixels, 20) << name;
    EXPECT_GE(m.ratio, 4.5) << name;
  }
  for (const char* name : {"Main Menu", "Share Result"}) {
    const engine::ui::UiRect button = rectOf(name);
    const Color edge = shot.PixelAt(static_cast<int>(button.x + 1.2f), static_cast<int>(button.Center().y));
    const Color card = shot.PixelAt(static_cast<int>(button.x - 3), static_cast<int>(button.Center().y));
    std::cout << name << " edge: " << rendered_contrast::Hex(edge) << " on " << rendered_contrast::Hex(card) << " " << colour_science::ContrastRatio(edge, card) << ":1\n";
    EXPECT_GE(colour_science::ContrastRatio(edge, card), 3.0) << name;
  }
}

}  // namespace
