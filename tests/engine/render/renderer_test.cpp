// The GL renderer on a real window: colours where the camera projects the pins, light and shade, shadows
// on the board, screenshots, overlays, and the work it saves (batching, the resting shadow map).
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/gl/shader_program.h"
#include "engine/render/overlay_list.h"
#include "tests/engine/render/render_fixture.h"

namespace engine::testing {
namespace {

const PinShape kPin;  // head centre at height - headRadius
const float kHeadY = kPin.height - kPin.headRadius;

struct ColoredPin {
  const char* name;
  Color color;
  Vec3 position;
};

const ColoredPin kPins[] = {
    {"red", Color(0.85f, 0.15f, 0.15f), {-1.5f, 0.0f, 0.0f}},
    {"green", Color(0.2f, 0.75f, 0.25f), {-0.5f, 0.0f, 0.5f}},
    {"blue", Color(0.15f, 0.3f, 0.9f), {0.5f, 0.0f, -0.5f}},
    {"yellow", Color(0.95f, 0.8f, 0.1f), {1.5f, 0.0f, 0.0f}},
};

// Pins lit from the camera's own direction with no ambient: where a head faces the camera the lit colour
// is the material colour, less the few percent that specular reflection takes.
void BuildColoredPins(Runtime& runtime) {
  const Vec3 eye(0.0f, 5.0f, -5.0f);
  AddCamera(runtime, eye, Vec3(0.0f, 0.5f, 0.0f));
  AddLight(runtime, Vec3(0.0f, 0.5f, 0.0f) - eye).shadows = false;
  NoAmbient(runtime);
  AddMesh(runtime, "Ground", meshes::Box({8.0f, 0.2f, 8.0f}), Matte(Color(0.5f, 0.5f, 0.5f)), {0.0f, -0.1f, 0.0f});
  const MeshRef pin = meshes::Pin(kPin);
  for (const ColoredPin& entry : kPins) AddMesh(runtime, entry.name, pin, Matte(entry.color), entry.position);
}

void ExpectPinColors(RenderFixture& fixture) {
  for (const ColoredPin& entry : kPins) {
    const Color seen = fixture.PixelAt(entry.position + Vec3(0.0f, kHeadY, 0.0f));
    EXPECT_NEAR(seen.r, entry.color.r, 0.06f) << entry.name;
    EXPECT_NEAR(seen.g, entry.color.g, 0.06f) << entry.name;
    EXPECT_NEAR(seen.b, entry.color.b, 0.06f) << entry.name;
  }
}

using RendererTest = RenderFixture;

TEST_F(RendererTest, PinsShowTheirColoursWhereTheCameraProjectsThem) {
  Show(BuildColoredPins);
  ExpectPinColors(*this);
  // Around them the ground, not a pin colour.
  const Color ground = PixelAt({0.0f, 0.0f, 2.5f});
  EXPECT_NEAR(ground.r, ground.b, 0.02f);
}

TEST_F(RendererTest, DesktopGlFallbackDrawsTheSame) {
  ApplicationOptions options;
  options.window.desktopGlOnly = true;
  if (!Open(options)) GTEST_SKIP() << "no desktop GL 3.3 core context here";
  ASSERT_FALSE(app->GetWindow().IsEs());
  Show(BuildColoredPins);
  ExpectPinColors(*this);
}

// A ground, and two pins lit from the left (the light travels along +x and down): the left one casts
// shadows, the right one does not.
void BuildShadowScene(Runtime& runtime) {
  AddCamera(runtime, {0.0f, 8.0f, -4.0f}, {0.0f, 0.0f, 0.0f});
  AddLight(runtime, {1.0f, -1.0f, 0.0f});
  AddMesh(runtime, "Ground", meshes::Box({10.0f, 0.2f, 10.0f}), Matte(Color(0.6f, 0.6f, 0.6f)), {0.0f, -0.1f, 0.0f});
  const MeshRef pin = meshes::Pin(kPin);
  AddMesh(runtime, "Casting", pin, Matte(Color(0.8f, 0.8f, 0.8f)), {-1.5f, 0.0f, 0.0f});
  AddMesh(runtime, "NotCasting", pin, Matte(Color(0.8f, 0.8f, 0.8f)), {1.5f, 0.0f, 0.0f}).castShadows = false;
}

TEST_F(RendererTest, TheSideAwayFromTheLightIsDarker) {
  Show(BuildShadowScene);
  const Vec3 head = Vec3(1.5f, kHeadY, 0.0f);
  const float lit = Luminance(PixelAt(head + Vec3(-0.8f * kPin.headRadius, 0.1f, 0.0f)));
  const float dark = Luminance(PixelAt(head + Vec3(0.8f * kPin.headRadius, -0.1f, 0.0f)));
  EXPECT_GT(lit, dark + 0.2f) << "lit " << lit << ", dark " << dark;
}

TEST_F(RendererTest, APinCastingShadowsDarkensTheBoardBesideItAndOneThatDoesNotLeavesItLit) {
  Show(BuildShadowScene);
  // The light comes down at 45 degrees, so the head's shadow lies head-height to its right.
  const float open = Luminance(PixelAt({0.0f, 0.0f, -2.0f}));
  const float besideCasting = Luminance(PixelAt({-1.5f + kHeadY, 0.0f, 0.0f}));
  const float besideNotCasting = Luminance(PixelAt({1.5f + kHeadY, 0.0f, 0.0f}));
  const float leftOfCasting = Luminance(PixelAt({-1.5f - kHeadY, 0.0f, 0.0f}));  // the lit side
  EXPECT_LT(besideCasting, open * 0.8f) << "open " << open << ", in the shadow " << besideCasting;
  EXPECT_NEAR(besideNotCasting, open, 0.03f);
  EXPECT_NEAR(leftOfCasting, open, 0.03f);  // no acne, no shadow on the side of the light
}

TEST_F(RendererTest, ReceiveShadowsOffKeepsTheBoardLit) {
  Show([](Runtime& runtime) {
    BuildShadowScene(runtime);
    runtime.FindObject("Ground")->GetComponent<MeshRenderer>()->receiveShadows = false;
  });
  const float open = Luminance(PixelAt({0.0f, 0.0f, -2.0f}));
  EXPECT_NEAR(Luminance(PixelAt({-1.5f + kHeadY, 0.0f, 0.0f})), open, 0.03f);
}

TEST_F(RendererTest, EmissionShowsWithoutAnyLight) {
  Show([](Runtime& runtime) {
    AddCamera(runtime, {0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f});
    NoAmbient(runtime);
    MaterialRef glow = Matte(Color::Black());
    glow->SetColor("_EmissionColor", Color(0.1f, 0.8f, 0.3f));
    AddMesh(runtime, "Button", meshes::Sphere(1.0f), glow, {0.0f, 0.0f, 0.0f});
  });
  const Color seen = PixelAt({0.0f, 0.0f, 0.0f});
  EXPECT_NEAR(seen.r, 0.1f, 0.02f);
  EXPECT_NEAR(seen.g, 0.8f, 0.02f);
  EXPECT_NEAR(seen.b, 0.3f, 0.02f);
}

TEST_F(RendererTest, ScreenshotIsAPngOfTheWindowWithTheTopRowFirst) {
  Runtime& runtime = GetRuntime();
  runtime.GetSystem<OverlayList>().Add(0, [](Canvas2D& canvas) {
    canvas.FillRect({0.0f, static_cast<float>(canvas.Height()) - 40.0f, 60.0f, 40.0f}, Color(0.0f, 1.0f, 0.0f));
  });
  Show(BuildColoredPins);
  const auto file = std::filesystem::temp_directory_path() / ("vaskor_shot_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(GetRenderer().SaveScreenshot(file));
  int width = 0;
  int height = 0;
  int channels = 0;
  unsigned char* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  const glm::ivec2 drawable = app->GetWindow().DrawableSize();
  EXPECT_EQ(width, drawable.x);
  EXPECT_EQ(height, drawable.y);
  EXPECT_EQ(width, 540);
  EXPECT_EQ(height, 960);
  // The green patch at the top-left of the screen is the first row of the file; its last row is the
  // bottom of the screen.
  EXPECT_EQ(pixels[0], 0);
  EXPECT_EQ(pixels[1], 255);
  const std::size_t bottomLeft = static_cast<std::size_t>(height - 1) * static_cast<std::size_t>(width) * 4;
  const Color bottom = GetRenderer().ReadPixel({0.5f, 0.5f});
  EXPECT_EQ(pixels[bottomLeft], static_cast<unsigned char>(bottom.r * 255.0f + 0.5f));
  EXPECT_EQ(pixels[bottomLeft + 1], static_cast<unsigned char>(bottom.g * 255.0f + 0.5f));
  EXPECT_NE(bottom.g, 1.0f);
  stbi_image_free(pixels);
  std::filesystem::remove(file);
}

TEST_F(RendererTest, OverlaysDrawRectsTexturesAndCoverageInsideTheirScissor) {
  const TextureRef checker = Texture::Create(2, 2, TextureFormat::RGBA8,
                                             std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255,  // first row
                                                                       0, 255, 0, 255, 255, 255, 0, 255});
  checker->filter = TextureFilter::Nearest;
  const TextureRef coverage = Texture::Create(1, 1, TextureFormat::R8, std::vector<std::uint8_t>{128});
  GetRuntime().GetSystem<OverlayList>().Add(0, [&](Canvas2D& canvas) {
    canvas.DrawTexture({100, 100, 100, 100}, *checker, {0, 0, 1, 1}, Color::White());
    canvas.DrawTexture({300, 100, 50, 50}, *coverage, {0, 0, 1, 1}, Color(1.0f, 1.0f, 0.0f));
    canvas.SetScissor({0, 400, 540, 50});
    canvas.FillRect({0, 300, 540, 300}, Color(0.0f, 0.0f, 1.0f));
    canvas.ClearScissor();
  });
  Show([](Runtime& runtime) { AddCamera(runtime, {0, 0, -5}, {0, 0, 0}); });
  Renderer& renderer = GetRenderer();
  EXPECT_EQ(renderer.ReadPixel({125, 175}), Color(1, 0, 0, 1));  // the data's first row is the top
  EXPECT_EQ(renderer.ReadPixel({175, 175}), Color(0, 0, 1, 1));
  EXPECT_EQ(renderer.ReadPixel({125, 125}), Color(0, 1, 0, 1));
  const Color half = renderer.ReadPixel({325, 125});  // yellow at half coverage over black
  EXPECT_NEAR(half.r, 0.5f, 0.02f);
  EXPECT_NEAR(half.g, 0.5f, 0.02f);
  EXPECT_NEAR(half.b, 0.0f, 0.02f);
  EXPECT_EQ(renderer.ReadPixel({270, 425}), Color(0, 0, 1, 1));  // inside the scissor
  EXPECT_EQ(renderer.ReadPixel({270, 350}), Color(0, 0, 0, 1));  // outside it
  EXPECT_EQ(renderer.Stats().overlayDrawCalls, 3);               // one per texture or scissor change
}

void BuildThirtyPins(Runtime& runtime) {
  AddCamera(runtime, {0.0f, 12.0f, -8.0f}, {0.0f, 0.0f, 0.0f});
  AddLight(runtime, {0.4f, -1.0f, 0.5f});
  AddMesh(runtime, "Ground", meshes::Box({12.0f, 0.2f, 12.0f}), Matte(Color(0.5f, 0.5f, 0.5f)), {0, -0.1f, 0});
  const MeshRef pin = meshes::Pin();
  const MaterialRef colors[3] = {Matte(Color(1, 0, 0)), Matte(Color(0, 1, 0)), Matte(Color(0, 0, 1))};
  for (int i = 0; i < 30; ++i) {
    const Vec3 at(static_cast<float>(i % 6) - 2.5f, 0.0f, static_cast<float>(i / 6) - 2.0f);
    AddMesh(runtime, i == 0 ? "First" : "Pin", pin, colors[i % 3], at);
  }
}

TEST_F(RendererTest, EqualPinsDrawInOneCallPerMaterial) {
  Show(BuildThirtyPins, 1);
  const RenderStats& stats = GetRenderer().Stats();
  EXPECT_EQ(stats.instances, 31);
  EXPECT_EQ(stats.drawCalls, 4);  // the ground, and one per pin colour
  EXPECT_EQ(stats.materialChanges, 4);
  EXPECT_TRUE(stats.shadowMapRedrawn);
  EXPECT_EQ(stats.shadowCasters, 31);
}

TEST_F(RendererTest, AStillSceneReusesItsImageUntilSomethingChanges) {
  Show(BuildThirtyPins, 1);
  const Image drawn = GetRenderer().ReadPixels();
  Frame();  // the same scene again: drawn, and its image kept
  EXPECT_FALSE(GetRenderer().Stats().sceneFromCache);
  Frame();
  EXPECT_TRUE(GetRenderer().Stats().sceneFromCache);
  EXPECT_EQ(GetRenderer().Stats().drawCalls, 0);
  EXPECT_EQ(GetRenderer().ReadPixels().rgba, drawn.rgba);  // texel for texel the same image

  // A moved pin: drawn again, shadows and all, then reused again.
  SceneObject& first = *GetRuntime().FindObject("First");
  first.Translate({0.0f, 0.0f, -3.0f});
  Frame();
  EXPECT_FALSE(GetRenderer().Stats().sceneFromCache);
  EXPECT_TRUE(GetRenderer().Stats().shadowMapRedrawn);
  EXPECT_NE(GetRenderer().ReadPixels().rgba, drawn.rgba);
  const Color moved = PixelAt(first.Position() + Vec3(0.0f, kHeadY, 0.0f));  // the red pin, where it went
  EXPECT_GT(moved.r, moved.g + 0.3f);
  Frame();
  Frame();
  EXPECT_TRUE(GetRenderer().Stats().sceneFromCache);
  EXPECT_FALSE(GetRenderer().Stats().shadowMapRedrawn);

  // A material change (the finish-turn button's glow) is a change too, but casts no new shadows.
  first.GetComponent<MeshRenderer>()->material()->SetColor("_EmissionColor", Color(0.0f, 0.0f, 1.0f));
  Frame();
  EXPECT_FALSE(GetRenderer().Stats().sceneFromCache);
  EXPECT_FALSE(GetRenderer().Stats().shadowMapRedrawn);
  EXPECT_GT(PixelAt(first.Position() + Vec3(0.0f, kHeadY, 0.0f)).b, 0.8f);
}

// A pin held up and carried across the others, as a drag does: each frame draws only what changed over the
// last image, and each must be the very image that drawing the frame whole gives.
TEST_F(RendererTest, AFrameDrawnInPartIsTheFrameDrawnWhole) {
  Show(BuildThirtyPins, 2);  // drawn, then kept
  SceneObject& held = *GetRuntime().FindObject("First");
  struct Step {
    const char* what;
    std::function<void()> apply;
  };
  const Step steps[] = {
      {"lifted", [&] { held.Translate({0.0f, 1.2f, 0.0f}); }},
      {"carried over its neighbour", [&] { held.Translate({0.6f, 0.0f, 0.3f}); }},
      {"carried further", [&] { held.Translate({0.5f, 0.0f, 0.2f}); }},
      {"turned", [&] { held.Rotate({1.0f, 0.0f, 0.0f}, 25.0f); }},
      {"set down in a gap", [&] { held.SetPosition({-2.0f, 0.0f, -1.5f}); }},
      {"another one glows", [&] {
         GetRuntime().FindObjectsOfType<MeshRenderer>().back()->material()->SetColor("_EmissionColor",
                                                                                      Color(0.0f, 0.4f, 0.8f));
       }},
  };
  for (const Step& step : steps) {
    step.apply();
    Frame();
    ASSERT_GT(GetRenderer().Stats().redrawnPixels, 0) << step.what << ": drawn in part";
    EXPECT_LT(GetRenderer().Stats().redrawnPixels, 540L * 960L / 4) << step.what;
    const Image part = GetRenderer().ReadPixels();

    GetRenderer().SetSceneCacheEnabled(false);
    Frame();
    EXPECT_EQ(GetRenderer().Stats().redrawnPixels, -1) << step.what << ": drawn whole";
    const Image whole = GetRenderer().ReadPixels();
    ASSERT_EQ(part.rgba.size(), whole.rgba.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < part.rgba.size(); ++i) differing += part.rgba[i] != whole.rgba[i];
    EXPECT_EQ(differing, 0u) << step.what;

    GetRenderer().SetSceneCacheEnabled(true);
    Frame();  // drawn whole again, and then kept
    Frame();
  }
}

// Small pins falling in the four corners of the view under a UI: a translucent veil over all of it, a card, a
// glyph-like coverage texture and a scroll list (quads inside a scissor). The UI's state and the pins' places
// are set per frame from a table, so that the same frames can be drawn again with nothing kept.
struct KeptUi {
  Color card{0.9f, 0.9f, 1.0f, 0.6f};
  float scroll = 0.0f;
  TextureRef glyphs = Texture::Create(4, 4, TextureFormat::R8, std::vector<std::uint8_t>(16, 200));
};

void BuildCornerPins(Runtime& runtime) {
  AddCamera(runtime, {0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f}).backgroundColor = Color(0.1f, 0.1f, 0.25f);
  AddLight(runtime, {0.3f, -0.5f, 1.0f});
  AddMesh(runtime, "Wall", meshes::Box({12.0f, 16.0f, 0.2f}), Matte(Color(0.4f, 0.4f, 0.5f)), {0.0f, 0.0f, 1.5f});
  const MeshRef pin = meshes::Pin();
  const Color colors[4] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1), Color(1, 1, 0)};
  for (int i = 0; i < 4; ++i) {
    MeshRenderer& renderer = AddMesh(runtime, "Corner", pin, Matte(colors[i]), {}, 0.5f);
    renderer.castShadows = i == 0;  // one shadow on the wall behind, redrawn in part
  }
}

void AddKeptUi(Runtime& runtime, const KeptUi& ui) {
  runtime.GetSystem<OverlayList>().Add(0, [&ui](Canvas2D& canvas) {
    canvas.FillRect({0, 0, 540, 960}, Color(0.1f, 0.1f, 0.3f, 0.35f));
    canvas.FillRect({40, 300, 460, 380}, ui.card);
    canvas.DrawTexture({60, 620, 420, 60}, *ui.glyphs, {0, 0, 1, 1}, Color(1.0f, 1.0f, 1.0f, 0.9f));
    canvas.SetScissor({70, 320, 400, 200});
    for (int row = 0; row < 8; ++row)
      canvas.FillRect({80, 300 + ui.scroll + 40.0f * static_cast<float>(row), 380, 30},
                      Color(0.2f, 0.6f, 0.3f, 0.5f + 0.05f * static_cast<float>(row)));
    canvas.ClearScissor();
  });
}

// The frame as shown, kept (by the swap where the window's keeps the back buffer, else as a copy), with the
// scene and the overlays drawn again only in the rectangles where the pins moved: each frame is the very
// frame drawn whole, over frames in which the UI changes (a colour, a scroll, a texture's content) and the
// kept frame is made again.
TEST_F(RendererTest, FramesDrawnOverTheLastShownAreTheFramesDrawnWhole) {
  ApplicationOptions options;
  options.window.msaaOnSoftware = false;  // as the game opens its window on a software rasteriser
  if (!Open(options)) GTEST_SKIP() << "no display";
  KeptUi ui;
  AddKeptUi(GetRuntime(), ui);
  Show(BuildCornerPins, 1);
  const std::vector<MeshRenderer*> pins = GetRuntime().FindObjectsOfType<MeshRenderer>();
  struct Step {
    const char* what;
    bool pinsMove;
    std::function<void()> ui;  // nullptr: the UI stays
    bool fromShown;            // drawn over the last frame shown, copied back
    bool overBack;             // drawn over the last frame, where the back buffer keeps it
  };
  const std::vector<std::uint8_t> newGlyphs(16, 90);
  const Step steps[] = {
      {"set in the corners", false, nullptr, false, false},
      {"kept", false, nullptr, false, true},
      {"the pins fall", true, nullptr, true, true},
      {"they fall on", true, nullptr, true, true},
      {"the card changes colour", true, [&] { ui.card = Color(1.0f, 0.7f, 0.7f, 0.6f); }, false, false},
      {"the UI stayed: kept again", true, nullptr, false, true},
      {"the pins fall over the new card", true, nullptr, true, true},
      {"the list scrolls", true, [&] { ui.scroll = -25.0f; }, false, false},
      {"kept again", true, nullptr, false, true},
      {"the pins fall over the scrolled list", true, nullptr, true, true},
      {"the texture's content changes", false, [&] { ui.glyphs->Update({0, 0, 4, 4}, newGlyphs); }, false, false},
      {"nothing changed: kept again", false, nullptr, false, true},
      {"nothing changes", false, nullptr, true, true},
      {"the pins fall once more", true, nullptr, true, true},
  };
  ASSERT_EQ(pins.size(), 5u);
  auto place = [&](int fallen) {
    for (std::size_t i = 0; i < pins.size(); ++i) {
      if (pins[i]->Owner().Name() != "Corner") continue;
      const float x = (i % 2) ? 3.2f : -3.2f, y = (i / 2 % 2) ? 4.5f : -4.0f;
      pins[i]->Owner().SetPosition({x, y - 0.08f * static_cast<float>(fallen), 0.0f});
      pins[i]->Owner().SetRotation(EulerDegrees({0.0f, 0.0f, 7.0f * static_cast<float>(fallen)}));
    }
  };
  const KeptUi start;
  auto play = [&](const std::function<void(std::size_t)>& check) {
    ui.card = start.card;
    ui.scroll = start.scroll;
    ui.glyphs->Update({0, 0, 4, 4}, start.glyphs->Pixels());
    int fallen = 0;
    for (std::size_t s = 0; s < std::size(steps); ++s) {
      if (steps[s].pinsMove) ++fallen;
      place(fallen);
      if (steps[s].ui) steps[s].ui();
      Frame();
      check(s);
    }
  };
  // With the kept images, the back buffer kept by the swap (where this window's is) and copied back; then the
  // same frames drawn whole.
  const bool backKept = app->GetWindow().KeepsBackBuffer();
  std::vector<std::vector<Image>> kept;
  for (const bool back : {true, false}) {
    if (back && !backKept) continue;
    GetRenderer().SetBackBufferKept(back);
    kept.emplace_back();
    play([&](std::size_t s) {
      const Step& step = steps[s];
      const RenderStats& stats = GetRenderer().Stats();
      // A multisampled window (the browser's) keeps no frame as shown: every frame then takes the other paths.
      const bool fromShown = (back ? step.overBack : step.fromShown) && GetRenderer().Samples() == 0;
      EXPECT_EQ(stats.fromShown, fromShown) << step.what << (back ? ", back buffer kept" : "");
      EXPECT_EQ(stats.overBackBuffer, fromShown && back) << step.what;
      if (fromShown) {
        EXPECT_EQ(stats.redrawnRects, step.pinsMove ? 4 : 0) << step.what << ": the four corners apart";
        EXPECT_LT(stats.redrawnPixels, 540L * 960L / 8) << step.what;
      }
      kept.back().push_back(GetRenderer().ReadPixels());
    });
  }
  GetRenderer().SetBackBufferKept(backKept);
  GetRenderer().SetSceneCacheEnabled(false);
  play([&](std::size_t s) {
    EXPECT_FALSE(GetRenderer().Stats().fromShown);
    const Image whole = GetRenderer().ReadPixels();
    for (const std::vector<Image>& images : kept) {
      ASSERT_EQ(whole.rgba.size(), images[s].rgba.size());
#ifdef __EMSCRIPTEN__
      // WebGL over SwiftShader: pixels drawn in part differ from those drawn whole by one level in a few
      // pixels (pin edges), as the fade-in's bands do; a rectangle missed or drawn twice differs by far more.
      int largest = 0;
      for (std::size_t i = 0; i < whole.rgba.size(); ++i)
        largest = std::max(largest, std::abs(static_cast<int>(whole.rgba[i]) - static_cast<int>(images[s].rgba[i])));
      EXPECT_LE(largest, 1) << steps[s].what;
#else
      std::size_t differing = 0;
      for (std::size_t i = 0; i < whole.rgba.size(); ++i) differing += whole.rgba[i] != images[s].rgba[i];
      EXPECT_EQ(differing, 0u) << steps[s].what;
#endif
    }
  });
  GetRenderer().SetSceneCacheEnabled(true);
}

// A scene that fades in: its image is drawn a band at a time under the background colour, no frame
// drawing all of it, while a pin keeps moving; then it shows, and what shows is the image drawn whole.
TEST_F(RendererTest, AFadingInSceneIsDrawnInBandsAndThenShowsTheWholeImage) {
  // On the fixture's window, then on one opened as the game opens it (single-sampled on a software
  // rasteriser, where the frames after the fade are drawn over the last one).
  for (const bool gameWindow : {false, true}) {
    SCOPED_TRACE(gameWindow ? "the game's window" : "the fixture's window");
    if (gameWindow) {
      ApplicationOptions options;
      options.window.msaaOnSoftware = false;
      ASSERT_TRUE(Open(options));
    }
    GetRuntime().GetSystem<RenderSettings>().fadeInSeconds = 0.1f;
    Show(
        [](Runtime& runtime) {
          BuildThirtyPins(runtime);
          Camera::Main()->backgroundColor = Color(0.2f, 0.4f, 0.6f);
        },
        1);
    SceneObject& moving = *GetRuntime().FindObject("First");
    const Vec3 head(0.5f, kHeadY, 0.0f);  // a pin that stays, near the middle of the view
    EXPECT_LT(std::abs(PixelAt(head).b - 0.6f), 0.02f) << "the first frame shows the background";
    int frames = 1;
    bool hidden = true;
    while (hidden && frames < 40) {
      moving.Translate({0.05f, 0.0f, 0.0f});
      Frame();
      ++frames;
      const Color seen = PixelAt(head);
      hidden = std::abs(seen.r - 0.2f) + std::abs(seen.g - 0.4f) + std::abs(seen.b - 0.6f) < 0.03f;
      if (hidden) {
        EXPECT_LT(GetRenderer().Stats().redrawnPixels, 540L * 960L / 4) << "frame " << frames;
      }
    }
    EXPECT_FALSE(hidden) << "the scene never showed";
    EXPECT_GT(frames, 3) << "drawn in bands over several frames";
    for (int i = 0; i < 10; ++i) Frame();  // the fade (0.1 s) is over
    const Image shown = GetRenderer().ReadPixels();
    GetRenderer().SetSceneCacheEnabled(false);
    Frame();
    const Image whole = GetRenderer().ReadPixels();
  #ifdef __EMSCRIPTEN__
    // WebGL over SwiftShader: an image made of bands differs from the one drawn whole by one level in a few
    // pixels (pin edges); a band lost or misplaced differs by far more.
    ASSERT_EQ(shown.rgba.size(), whole.rgba.size());
    int largest = 0;
    for (std::size_t i = 0; i < shown.rgba.size(); ++i)
      largest = std::max(largest, std::abs(static_cast<int>(shown.rgba[i]) - static_cast<int>(whole.rgba[i])));
    EXPECT_LE(largest, 1);
  #else
    EXPECT_EQ(shown.rgba, whole.rgba);
  #endif
    GetRuntime().GetSystem<RenderSettings>().fadeInSeconds = 0.0f;
  }
}

// A scene loaded in the place of another whose shadows fall on the same ground, while a caster of the new one
// moves as its image is drawn in bands: the new scene's shadow map is drawn for it, not only patched where it
// moved, so none of the old scene's shadows stays on its ground.
TEST_F(RendererTest, ASceneLoadedOverAnotherShowsNoneOfTheOldShadows) {
  Show(BuildShadowScene);
  const Vec3 oldShadow{-1.5f + kHeadY, 0.0f, 0.0f};  // beside the casting pin, away from the light
  const float open = Luminance(PixelAt({0.0f, 0.0f, -2.0f}));
  ASSERT_LT(Luminance(PixelAt(oldShadow)), open * 0.8f) << "the first scene shows its shadow";

  GetRuntime().GetSystem<RenderSettings>().fadeInSeconds = 0.1f;
  GetRuntime().RegisterScene(1, "Moved", [](Runtime& runtime) {
    BuildShadowScene(runtime);
    runtime.FindObject("Casting")->SetPosition({-1.5f, 0.0f, 2.5f});  // elsewhere on the same ground
  });
  GetRuntime().LoadScene(1);
  Frame();  // builds the scene
  for (int i = 0; i < 30; ++i) {
    GetRuntime().FindObject("Casting")->Translate({0.0f, 0.0f, 0.005f});
    Frame();
  }
  EXPECT_NEAR(Luminance(PixelAt(oldShadow)), open, 0.03f) << "the old scene's shadow is still on the ground";
  const Image shown = GetRenderer().ReadPixels();
  GetRenderer().SetSceneCacheEnabled(false);
  Frame();
  GetRenderer().SetSceneCacheEnabled(true);
  GetRuntime().GetSystem<RenderSettings>().fadeInSeconds = 0.0f;
  const Image whole = GetRenderer().ReadPixels();
  ASSERT_EQ(shown.rgba.size(), whole.rgba.size());
  int largest = 0;
  for (std::size_t i = 0; i < shown.rgba.size(); ++i)
    largest = std::max(largest, std::abs(static_cast<int>(shown.rgba[i]) - static_cast<int>(whole.rgba[i])));
  EXPECT_LE(largest, 1) << "what shows is not the new scene drawn whole";
}

TEST_F(RendererTest, GpuMeshesOfRemovedObjectsAreFreed) {
  Show([](Runtime& runtime) {
    AddCamera(runtime, {0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f});
    for (int i = 0; i < 5; ++i)
      AddMesh(runtime, "Own mesh", meshes::Sphere(0.3f), Matte(Color::White()), {static_cast<float>(i) - 2.0f, 0, 0});
  });
  EXPECT_EQ(GetRenderer().GpuMeshCount(), 5u);
  for (SceneObject* object = GetRuntime().FindObject("Own mesh"); object; object = GetRuntime().FindObject("Own mesh"))
    GetRuntime().Destroy(*object);
  Frame();  // the removal flush ends this frame
  Frame();  // the next frame lets the buffers go
  EXPECT_EQ(GetRenderer().GpuMeshCount(), 0u);
}

// A program is asked only whether it links; one that does not still says which stage failed and why, once.
TEST_F(RendererTest, AShaderThatDoesNotBuildSaysWhichStageFailed) {
  const char* vertex = "layout(location = 0) in vec3 aPosition;\nvoid main() { gl_Position = vec4(aPosition, 1.0); }\n";
  const char* fragment = "out vec4 oColor;\nvoid main() { oColor = vec4(1.0); }\n";
  struct Case {
    const char* what;
    const char* vertex;
    const char* fragment;
    bool builds;
    const char* says;  // the start of the one error logged
  };
  const Case cases[] = {
      {"both stages good", vertex, fragment, true, nullptr},
      {"the vertex stage broken", "void main() { gl_Position = vec4(undefinedName); }\n", fragment, false,
       "[Renderer] shader probe (vertex) does not compile: "},
      {"the fragment stage broken", vertex, "out vec4 oColor;\nvoid main() { oColor = 1.0 + ; }\n", false,
       "[Renderer] shader probe (fragment) does not compile: "},
      {"stages that do not fit", vertex, "in vec3 vMissing;\nout vec4 oColor;\nvoid main() { oColor = vec4(vMissing, 1.0); }\n",
       false, "[Renderer] shader probe does not link: "},
  };
  for (const Case& c : cases) {
    log::Capture capture;
    gl::ShaderProgram program;
    EXPECT_EQ(program.Build("probe", c.vertex, c.fragment), c.builds) << c.what;
    const std::vector<std::string> errors = capture.Texts(log::Level::Error);
    if (!c.says) {
      EXPECT_TRUE(errors.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(errors.size(), 1u) << c.what;
    EXPECT_EQ(errors[0].rfind(c.says, 0), 0u) << c.what << ": " << errors[0];
  }
}

}  // namespace
}  // namespace engine::testing
