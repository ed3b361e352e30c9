// The board on a real window with the real renderer at 540 × 960: the palette pins' heads as lit on screen stay
// apart for normal vision, and with symbols on the eight heads differ pairwise in greyscale (a player who sees no
// colour at all still tells them apart). The shots (the board with and without symbols, and the board as a
// protan, deutan and tritan viewer sees it) land in the build tree. Skips itself when no display opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "achievements/achievement_manager.h"
#include "aids/play_aids.h"
#include "board/color_storage_on_obj.h"
#include "board/drag_item.h"
#include "board/game_field_controller.h"
#include "board/pin_symbol.h"
#include "engine/render/camera.h"
#include "engine/render/gl/renderer.h"
#include "engine/render/image.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/sdl/application.h"
#include "engine/ui/button.h"
#include "engine/ui/gl/ui_overlay.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text_label.h"
#include "engine/ui/world_rich_text_label.h"
#include "localization/text_manager.h"
#include "rules/code_generator.h"
#include "scenes/board_scene.h"
#include "scenes/board_scene_values.h"
#include "screens/ui_controller.h"
#include "tests/engine/sdl/window_mouse.h"
#include "tests/engine/services_sdk/sdk_test_support.h"
#include "tests/utility/colour_science.h"
#include "tests/utility/rendered_contrast.h"

namespace {

using colour_science::Vision;
using engine::Color;
using engine::Vec2;

constexpr int kWidth = 540, kHeight = 960;

// A board as the menu sets it up, on a window of that size.
struct BoardCase {
  int codeLength = 5, colours = 8, rows = 12;
  int width = kWidth, height = kHeight;
  bool gameWindow = false;  // the window as the game opens it (single-sampled on a software rasteriser)
  std::string Name() const {
    std::string name =
        "board_" + std::to_string(codeLength) + "x" + std::to_string(colours) + "x" + std::to_string(rows);
    if (width != kWidth || height != kHeight) name += "_" + std::to_string(width) + "x" + std::to_string(height);
    return name;
  }
};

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

  // The board (by default five slots, eight colours and twelve rows), with two guesses played and the code row
  // shown. Without play, the board as it first shows.
  bool Launch(bool symbols, BoardCase board = {}, bool play = true) {
    device.Prefs().SetInt("SELECTED_LANGUAGE", 0);
    device.Prefs().SetInt("CodeLength", board.codeLength);
    device.Prefs().SetInt("NumColors", board.colours);
    device.Prefs().SetInt("NumTrials", board.rows);
    device.Prefs().SetInt(PinSymbol::kPreference, symbols ? 1 : 0);
    engine::ApplicationOptions options;
    options.window.vsync = false;
    options.window.width = board.width;
    options.window.height = board.height;
    if (board.gameWindow) options.window.msaaOnSoftware = false;
    app = std::make_unique<engine::Application>(options);
    if (!app->Init()) return false;
    engine::Runtime& runtime = app->GetRuntime();
    engine::ui::UiOverlay::Install(runtime);
    runtime.RegisterScene(0, "Menu", [](engine::Runtime&) {});
    RegisterBoardScene(runtime);
    runtime.LoadScene(kBoardSceneIndex);
    stepped = false;
    Frames(1);
    if (!drawnCode.empty()) {
      CodeGenerator& generator = *CodeGenerator::Instance();  // before the reveal reads it
      generator.code = drawnCode;
      generator.FillColorMap();
    }
    Frames(89);  // the cover closes, the code row is coloured under it, the board has faded in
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
      if (afterFrame) afterFrame();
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

  // [SECTION] where things show on the screen, and a hand with a mouse

  Vec2 ScreenOf(engine::Vec3 world) const {
    const engine::Vec3 at = engine::Camera::Main()->WorldToScreenPoint(world);
    return {at.x, at.y};
  }
  // The screen rectangle (x0, y0, x1, y1) the meshes of an object and its children cover.
  engine::Vec4 ScreenBounds(const engine::SceneObject& object) const {
    engine::Vec4 rect{1e9f, 1e9f, -1e9f, -1e9f};
    std::vector<const engine::SceneObject*> open{&object};
    while (!open.empty()) {
      const engine::SceneObject* at = open.back();
      open.pop_back();
      for (int i = 0; i < at->ChildCount(); ++i)
        if (at->GetChild(i)->ActiveSelf()) open.push_back(at->GetChild(i));
      const auto* renderer = at->GetComponent<engine::MeshRenderer>();
      if (!renderer) continue;
      const engine::MeshBounds bounds = renderer->WorldBounds();
      for (int corner = 0; corner < 8; ++corner) {
        const Vec2 p = ScreenOf({corner & 1 ? bounds.max.x : bounds.min.x, corner & 2 ? bounds.max.y : bounds.min.y,
                                 corner & 4 ? bounds.max.z : bounds.min.z});
        rect = {std::min(rect.x, p.x), std::min(rect.y, p.y), std::max(rect.z, p.x), std::max(rect.w, p.y)};
      }
    }
    return rect;
  }
  // The mouse through the window's events, as SDL hands them over.
  void Mouse(Uint32 type, Vec2 screen) {
    app->HandleEvent(engine::test::WindowMouse(*app, type, screen));
    Frames(1);
  }
  void DragWithMouse(Vec2 from, Vec2 to) {
    Mouse(SDL_MOUSEBUTTONDOWN, from);
    for (float f : {0.25f, 0.5f, 0.75f, 1.0f}) Mouse(SDL_MOUSEMOTION, from + f * (to - from));
    Mouse(SDL_MOUSEBUTTONUP, to);
    Frames(2);  // the removal flush
  }

  static constexpr const char* kShots = VASKOR_SCREENSHOT_DIR;
  engine::test::DeviceSandbox device;
  engine::test::EnvOverride home{"HOME", device.Folder().Path().c_str()};
  std::unique_ptr<engine::Application> app;
  bool stepped = false;
  std::vector<std::int32_t> drawnCode;  // replaces the drawn code at the next Launch when given
  std::function<void()> afterFrame;     // called after every frame Frames() steps, the frame not yet shown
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
// On the window the game opens, frames are drawn over the last one in part (where the swap keeps the back
// buffer) or over a kept copy of it: every few frames of play, through the fade-in, the cover closing, guesses
// typed and laid with their pegs and a pin dragged and dropped, what shows is what the frame drawn whole shows.
TEST_F(BoardRenderedTest, OnTheGamesWindowPlayShowsWhatTheFrameDrawnWholeShows) {
  int frames = 0, inPart = 0, checks = 0;
  afterFrame = [&] {
    const engine::RenderStats& stats = app->GetRenderer().Stats();
    inPart += stats.fromShown && stats.redrawnPixels > 0;
    // Every seventh frame once the board has faded in (turning the kept images off ends a fade).
    if (++frames % 7 != 0 || frames < 30) return;
    engine::Renderer& renderer = app->GetRenderer();
    const engine::Image shown = renderer.ReadPixels();
    renderer.SetSceneCacheEnabled(false);
    renderer.OnRender(app->GetRuntime());  // the same scene drawn again, whole
    const engine::Image whole = renderer.ReadPixels();
    renderer.SetSceneCacheEnabled(true);
    ASSERT_EQ(shown.rgba.size(), whole.rgba.size());
#ifdef __EMSCRIPTEN__
    // WebGL over SwiftShader: pixels drawn in part differ from those drawn whole by one level in a few pixels
    // (edges), as the renderer's own tests allow; a region left stale differs by far more.
    int largest = 0;
    for (std::size_t i = 0; i < shown.rgba.size(); ++i)
      largest = std::max(largest, std::abs(static_cast<int>(shown.rgba[i]) - static_cast<int>(whole.rgba[i])));
    EXPECT_LE(largest, 1) << "frame " << frames;
#else
    std::size_t differing = 0;
    for (std::size_t i = 0; i < shown.rgba.size(); i += 4)
      differing += shown.rgba[i] != whole.rgba[i] || shown.rgba[i + 1] != whole.rgba[i + 1] ||
                   shown.rgba[i + 2] != whole.rgba[i + 2];
    EXPECT_EQ(differing, 0u) << "frame " << frames;
#endif
    ++checks;
  };
  BoardCase board;
  board.gameWindow = true;
  if (!Launch(false, board)) GTEST_SKIP() << "no display";
  const Vec2 from = ScreenOf(PalettePin(4).Position());
  Mouse(SDL_MOUSEBUTTONDOWN, from);
  for (int step = 1; step <= 30; ++step)
    Mouse(SDL_MOUSEMOTION,
          from + Vec2(40.0f * std::sin(0.2f * static_cast<float>(step)), 5.0f * static_cast<float>(step)));
  Mouse(SDL_MOUSEBUTTONUP, from + Vec2(0.0f, 150.0f));
  Frames(60);
  afterFrame = nullptr;
  EXPECT_GT(checks, 30);
  if (app->GetRenderer().Samples() == 0) {
    EXPECT_GT(inPart, checks) << "the frames checked are mostly frames drawn in part";
  }
}

TEST_F(BoardRenderedTest, TheEndCardIsOpaqueWhereItsTextSits) {
  if (!Launch(false, {.codeLength = 1, .rows = 4})) GTEST_SKIP() << "no display or GL context (is DISPLAY set?)";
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

// The board laid out for what is played, from the shot and from where the camera projects the board's parts:
//  - the plate lies whole on the screen below the banner's strip (50 dp), and the camera frames it: with its
//    margins (board_scene_values.h) it fills the screen's width or height within a few pixels and is centred in
//    the other; so a narrow or short board shows larger than the full one;
//  - the rows stand in the middle of the plate: the wood left of the first pin hole is as wide as the wood right
//    of the last peg hole, and no band of bare wood runs between the last slot's column and the pegs;
//  - the palette is centred on the plate, and its outer pins lie inside the plate's frame (along the row through
//    their heads, from each screen edge inwards, the wood starts before the pin does);
//  - the board's top ends a little above its last row; the hint button keeps its place beside the cover's housing,
//    the codes-left line ends left of the finish key; row 0 stands above the end-of-game card;
//  - on a board shown larger, a palette pin dragged with the mouse lands in every guess slot.
TEST_F(BoardRenderedTest, TheBoardFramesItsPinsAndFitsTheRowsInPlay) {
  struct Case {
    BoardCase board;
    int played = 0;  // guesses made before the shot (by the keys)
  };
  const std::vector<Case> cases = {
      {{.codeLength = 1, .colours = 2, .rows = 4}},
      {{.codeLength = 1, .colours = 8, .rows = 4}},
      {{.codeLength = 1, .colours = 8, .rows = 15}, 2},
      {{.codeLength = 3, .colours = 4, .rows = 4}},
      {{.codeLength = 3, .colours = 4, .rows = 6}, 2},
      {{.codeLength = 2, .colours = 3, .rows = 5}, 2},
      {{.codeLength = 5, .colours = 8, .rows = 12}},
      {{.codeLength = 5, .colours = 8, .rows = 15}},
      {{.codeLength = 5, .colours = 8, .rows = 15, .width = 540, .height = 1170}},
      {{.codeLength = 2, .colours = 6, .rows = 8, .width = 540, .height = 1170}, 2},
  };
  for (const Case& c : cases) {
    const BoardCase& b = c.board;
    drawnCode.assign(static_cast<std::size_t>(b.codeLength), b.colours - 1);  // none of the guesses below hits it
    const std::string name = b.Name();
    SCOPED_TRACE(name);
    if (!Launch(false, b, /*play=*/false)) GTEST_SKIP() << "no display or GL context";
    for (int guess = 0; guess < c.played; ++guess) {
      for (int slot = 0; slot < b.codeLength; ++slot)
        Press(static_cast<engine::Key>(static_cast<int>(engine::Key::Num1) + (guess + slot) % b.colours));
      Press(engine::Key::Return);
    }
    Frames(30);
    const engine::Image shot = app->GetRenderer().ReadPixels();
    ASSERT_TRUE(shot.WritePng(std::filesystem::path(kShots) / (name + ".png")));
    ASSERT_EQ(shot.width, b.width);
    ASSERT_EQ(shot.height, b.height);
    const int width = shot.width, height = shot.height;
    const engine::Camera& camera = *engine::Camera::Main();
    engine::Runtime& runtime = app->GetRuntime();
    GameFieldController* field = GameFieldController::Instance();
    ASSERT_NE(field, nullptr);
    const Color sky = shot.PixelAt(1, 1);
    const auto isSky = [&](int x, int y) { return Distance(shot.PixelAt(x, y), sky) < 0.06f; };
    const float unit = ScreenOf({1, 0, 0}).x - ScreenOf({0, 0, 0}).x;  // pixels per world unit on z = 0
    const float zoom = unit / std::min(static_cast<float>(width) / board_scene::kVisibleArea.x,
                                       static_cast<float>(height) / board_scene::kVisibleArea.y);

    // The plate's edges on the screen: along row 0, and up and down the plate's middle.
    engine::SceneObject& row0 = *field->trialRowFirst;
    engine::SceneObject& pinHoles = *row0.GetChild(0);
    engine::SceneObject& pegHoles = *row0.GetChild(1);
    const int rowY = static_cast<int>(ScreenOf(pinHoles.GetChild(0)->Position()).y);
    int left = 0, right = width - 1;
    while (left < width - 1 && isSky(left, rowY)) ++left;
    while (right > 0 && isSky(right, rowY)) --right;
    const int middle = (left + right) / 2;
    int bottom = 0, top = height - 1;
    while (bottom < height - 1 && isSky(middle, bottom)) ++bottom;
    while (top > 0 && isSky(middle, top)) --top;
    const float bannerBottom = static_cast<float>(height) - 50.0f * engine::Screen::PixelsPerDp();
    EXPECT_GT(left, 0);
    EXPECT_LT(right, width - 1);
    EXPECT_GT(bottom, 0);
    EXPECT_LT(static_cast<float>(top), bannerBottom) << "the plate reaches under the banner's strip";
    for (int x = left; x <= right; x += 8) {
      int y = height - 1;
      while (y > 0 && isSky(x, y)) --y;
      EXPECT_LT(static_cast<float>(y), bannerBottom) << "at x " << x;
    }

    // The frame around the plate as drawn: the plate's edges at its depth, the margins on z = 0.
    const float plateDepth = board_scene::kSurfaceZ - camera.Owner().Position().z;
    const engine::Vec3 low =
        camera.ScreenToWorldPoint({static_cast<float>(left), static_cast<float>(bottom), plateDepth});
    const engine::Vec3 high =
        camera.ScreenToWorldPoint({static_cast<float>(right + 1), static_cast<float>(top + 1), plateDepth});
    const Vec2 frameLow = ScreenOf({low.x - board_scene::kFrameSide, low.y - board_scene::kFrameBelow, 0.0f});
    const Vec2 frameHigh = ScreenOf({high.x + board_scene::kFrameSide, high.y + board_scene::kFrameAbove, 0.0f});
    const Vec2 screen(static_cast<float>(width), static_cast<float>(height));
    const bool widthFills = std::abs(frameLow.x) <= 3.0f && std::abs(frameHigh.x - screen.x) <= 3.0f;
    const bool heightFills = std::abs(frameLow.y) <= 3.0f && std::abs(frameHigh.y - screen.y) <= 3.0f;
    EXPECT_TRUE(widthFills || heightFills)
        << "frame " << frameLow.x << "," << frameLow.y << " to " << frameHigh.x << "," << frameHigh.y;
    EXPECT_NEAR(frameLow.x, screen.x - frameHigh.x, 3.0f) << "the frame is not centred across";
    EXPECT_NEAR(frameLow.y, screen.y - frameHigh.y, 3.0f) << "the frame is not centred up and down";

    // The rows in the middle of the plate, the pegs right after the last slot.
    const engine::Vec4 pins = ScreenBounds(pinHoles), pegs = ScreenBounds(pegHoles);
    const float woodLeft = pins.x - static_cast<float>(left), woodRight = static_cast<float>(right) - pegs.z;
    EXPECT_NEAR(woodLeft, woodRight, 0.1f * unit) << "the rows are not centred on the plate";
    const float lastPin = ScreenOf(pinHoles.GetChild(b.codeLength - 1)->Position()).x;
    const float firstPeg = ScreenOf(pegHoles.GetChild(0)->Position()).x;
    const Color wood = shot.PixelAt(static_cast<int>(static_cast<float>(left) + 0.5f * woodLeft), rowY);
    int run = 0, longest = 0;
    for (int x = static_cast<int>(lastPin); x <= static_cast<int>(firstPeg); ++x) {
      run = Distance(shot.PixelAt(x, rowY), wood) < 0.05f ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    EXPECT_LE(static_cast<float>(longest), 0.6f * unit) << "bare wood between the last slot and the pegs";

    // The palette centred on the plate, its outer pins inside the plate's frame.
    const float firstPin = ScreenOf(PalettePin(0).Position()).x;
    const float lastPinX = ScreenOf(PalettePin(b.colours - 1).Position()).x;
    EXPECT_NEAR(0.5f * (firstPin + lastPinX), 0.5f * static_cast<float>(left + right + 1), 2.0f)
        << "the palette is not centred";
    for (int colour : {0, b.colours - 1}) {
      engine::SceneObject& pin = PalettePin(colour);
      const Color head = Median(HeadOf(shot, colour));
      const int y = static_cast<int>(ScreenOf(pin.TransformPoint({0, 0, 0})).y);
      const int step = colour == 0 ? 1 : -1;
      int x = colour == 0 ? 0 : width - 1;
      while (x >= 0 && x < width && Distance(shot.PixelAt(x, y), sky) < 0.06f) x += step;
      const int frame = x;
      while (x >= 0 && x < width && Distance(shot.PixelAt(x, y), head) > 0.12f) x += step;
      EXPECT_GE(std::abs(x - frame), 2) << "palette pin " << colour << " starts at the board's edge or beyond";
    }

    // The top a little above the last row; the hint button beside the housing and clear of the cover.
    const float lastRow =
        ScreenOf({0.0f, board_scene::kRow0Y + board_scene::kRowPitch * static_cast<float>(b.rows - 1), 0.0f}).y;
    EXPECT_LT(static_cast<float>(top) - lastRow, 1.9f * unit);
    const aids::PlayAids* aids = runtime.FindObjectOfType<aids::PlayAids>(true);
    const engine::SceneObject* cover = runtime.FindObject("Code Cover");
    engine::SceneObject* housing = runtime.FindObject("Cover Housing");
    ASSERT_NE(aids, nullptr);
    ASSERT_NE(cover, nullptr);
    ASSERT_NE(housing, nullptr);
    EXPECT_NEAR(aids->hintCornerMin.y - cover->Position().y, board_scene::kHintCornerMin.y - board_scene::kCodeY,
                1e-4f);
    EXPECT_NEAR(aids->hintCornerMin.x - cover->Position().x, board_scene::kHintCornerMin.x - board_scene::kLidRightX,
                1e-4f);
    const engine::ui::UiRect hint = aids->hintButton->Owner().GetComponent<engine::ui::RectLayout>()->ScreenRect();
    EXPECT_GT(hint.x, ScreenBounds(*housing).z) << "the hint button covers the cover's housing";
    EXPECT_LT(hint.XMax(), static_cast<float>(right)) << "the hint button leaves the plate";
    // The cover covers the code row's slots in play and no more than the lid's overhang beyond them.
    const engine::Vec4 lid = ScreenBounds(*cover->GetChild(0));
    engine::SceneObject* code = runtime.FindObject("Code Row");
    ASSERT_NE(code, nullptr);
    const float firstSlot = ScreenOf(code->GetChild(0)->Position()).x;
    const float lastSlot = ScreenOf(code->GetChild(b.codeLength - 1)->Position()).x;
    EXPECT_LT(lid.x, firstSlot - 0.35f * unit);
    EXPECT_GT(lid.z, lastSlot + 0.35f * unit);
    EXPECT_LT(lid.z - lid.x, (lastSlot - firstSlot) + 1.2f * unit) << "the lid is wider than the code row";

    // The codes-left line clear of the finish key.
    engine::SceneObject* key = runtime.FindObject("Finish Key Bezel");
    ASSERT_NE(key, nullptr);
    if (c.played > 0) {
      ASSERT_TRUE(aids->codesLeftLabel.IsLive());
      engine::ui::WorldRichTextLabel& line = *aids->codesLeftLabel;
      ASSERT_TRUE(line.Owner().ActiveInHierarchy());
      EXPECT_TRUE(line.TextFits()) << line.Text();
      EXPECT_LT(line.Placement().rect.XMax(), ScreenBounds(*key).x) << "the codes-left line runs into the finish key";
      EXPECT_GT(line.Placement().rect.x, static_cast<float>(left)) << "the codes-left line leaves the plate";
    }

    std::cout << name << ": zoom " << zoom << ", wood beside the rows " << woodLeft / unit << " | " << woodRight / unit
              << " units, frame " << frameLow.x << "," << frameLow.y << " to " << frameHigh.x << "," << frameHigh.y
              << " px, plate top " << (static_cast<float>(top) - lastRow) / unit
              << " units above the last row, wood between slots and pegs " << static_cast<float>(longest) / unit
              << " units\n";

    // On a board shown larger: a palette pin dragged with the mouse into every guess slot stays there, and a click
    // on the finish key plays the row.
    if (zoom > 1.05f && c.played == 0) {
      for (int slot = 0; slot < b.codeLength; ++slot) {
        const int colour = (slot + 1) % b.colours;
        DragWithMouse(ScreenOf(PalettePin(colour).Position()), ScreenOf(field->GuessSlot(slot)->Position()));
        ASSERT_TRUE(field->SlotHoldsPin(slot)) << "slot " << slot;
        const engine::SceneObject* placed = field->GuessSlot(slot)->GetChild(0);
        EXPECT_EQ(placed->GetComponent<ColorStorageOnObj>()->ColorIndex, colour) << "slot " << slot;
      }
      EXPECT_TRUE(field->canFinishTurn);
      const Vec2 finish = ScreenOf(runtime.FindObject("Finish Key")->Position());
      Mouse(SDL_MOUSEBUTTONDOWN, finish);
      Mouse(SDL_MOUSEBUTTONUP, finish);
      Frames(10);
      EXPECT_NE(runtime.FindObject("Turn 0"), nullptr) << "the click on the finish key played no row";
    }

    // Row 0 above the end-of-game card.
    UIController* overlay = runtime.FindObjectOfType<UIController>(true);
    ASSERT_NE(overlay, nullptr);
    overlay->ShowMessageArea(true);
    Frames(2);
    const engine::SceneObject* card = runtime.FindObject("Message Area");
    ASSERT_NE(card, nullptr);
    const float cardTop = card->GetComponent<engine::ui::RectLayout>()->ScreenRect().YMax();
    EXPECT_GT(ScreenBounds(pinHoles).y, cardTop) << "the end card covers row 0";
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
