// The application loop on a real window: the frame limit, pausing while minimised or in the background
// (without touching the time scale, and without a giant step on return), saving the preferences at the
// moments the player may leave, standing down for another browser tab, SDL's own event queue, the pillar-box, the offscreen driver, and a window
// whose swap keeps the back buffer.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/screen.h"
#include "engine/sdl/application.h"

namespace engine {
namespace {

class ApplicationTest : public testing::Test {
 protected:
  bool Open(ApplicationOptions options = {}) {
    options.window.vsync = false;
    app = std::make_unique<Application>(options);
    return app->Init();
  }
  void SetUp() override {
    if (!Open()) GTEST_SKIP() << "no display or GL context could be opened (is DISPLAY set / Xvfb running?)";
  }
  void Push(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
  }
  void PushWindowEvent(Uint8 what, Uint32 window = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    event.window.windowID = window != 0 ? window : app->GetWindow().Id();
    SDL_PushEvent(&event);
  }
  std::unique_ptr<Application> app;
};

TEST_F(ApplicationTest, RunStopsAtTheFrameLimit) {
  ApplicationOptions options;
  options.frameLimit = 5;
  app.reset();
  ASSERT_TRUE(Open(options));
  EXPECT_EQ(app->Run(), 0);
  EXPECT_EQ(app->FramesStepped(), 5);
  EXPECT_EQ(app->GetRuntime().GetClock().FrameCount(), 5u);
}

TEST_F(ApplicationTest, MinimisedItStopsSteppingAndComesBackWithAShortStep) {
  Runtime& runtime = app->GetRuntime();
  app->Tick();
  const auto frames = runtime.GetClock().FrameCount();
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(app->Tick());
  EXPECT_TRUE(app->IsPaused());
  EXPECT_EQ(runtime.GetClock().FrameCount(), frames);
  SDL_Delay(300);  // a long time away
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  app->Tick();
  EXPECT_FALSE(app->IsPaused());
  EXPECT_EQ(runtime.GetClock().FrameCount(), frames + 1);
  EXPECT_LT(runtime.GetClock().UnscaledDeltaTime(), 0.05f);  // the pause is not part of the step
  EXPECT_EQ(runtime.GetClock().TimeScale(), 1.0f);           // the game's time scale was left alone
}

TEST_F(ApplicationTest, NewsOfAnotherWindowNeitherPausesNorQuits) {
  // As a window made and closed again while the game's was being chosen reports itself hidden and closed.
  const Uint32 other = app->GetWindow().Id() + 1000;
  for (const Uint8 what : {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_CLOSE})
    PushWindowEvent(what, other);
  EXPECT_TRUE(app->Tick());  // takes in every event waiting
  EXPECT_FALSE(app->IsPaused());
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);  // the game's own still counts
  app->Tick();
  EXPECT_TRUE(app->IsPaused());
}

// Where the window says its swap keeps the back buffer (the renderer then draws frames over the last one), a
// frame shown is still there after the swap.
TEST_F(ApplicationTest, AWindowWhoseSwapKeepsTheBackBufferStillHoldsTheFrameShown) {
  ApplicationOptions options;
  options.window.msaaOnSoftware = false;  // as the game opens its window
  app.reset();
  ASSERT_TRUE(Open(options));
  EXPECT_EQ(app->GetRenderer().BackBufferKept(), app->GetWindow().KeepsBackBuffer());
  if (!app->GetWindow().KeepsBackBuffer()) GTEST_SKIP() << "this display's swap does not keep the back buffer";
  const glm::ivec2 size = app->GetWindow().DrawableSize();
  for (const Color color : {Color(1.0f, 0.0f, 0.0f), Color(0.0f, 1.0f, 0.0f), Color(0.2f, 0.4f, 0.8f)}) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Disable(GL_SCISSOR_TEST);
    gl::ClearColor(color.r, color.g, color.b, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    app->Present();
    for (const glm::ivec2 at : {glm::ivec2(0), size / 2, size - 1}) {
      std::uint8_t pixel[4] = {};
      gl::ReadPixels(at.x, at.y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
      EXPECT_EQ(pixel[0], static_cast<std::uint8_t>(std::lround(color.r * 255.0f))) << at.x << ", " << at.y;
      EXPECT_EQ(pixel[1], static_cast<std::uint8_t>(std::lround(color.g * 255.0f))) << at.x << ", " << at.y;
      EXPECT_EQ(pixel[2], static_cast<std::uint8_t>(std::lround(color.b * 255.0f))) << at.x << ", " << at.y;
    }
  }
}

TEST_F(ApplicationTest, BackgroundPausesUntilForegroundAndAStallStepsAtMostTheLimit) {
  ApplicationOptions options;
  options.drawEveryFrame = true;  // a still screen would rest instead of stepping after the stall
  app.reset();
  ASSERT_TRUE(Open(options));
  Runtime& runtime = app->GetRuntime();
  runtime.GetClock().SetTimeScale(0.0f);  // as an advert would: the pause must not undo it
  app->Tick();
  Push(SDL_APP_DIDENTERBACKGROUND);
  app->Tick();
  app->Tick();
  EXPECT_TRUE(app->IsPaused());
  const auto frames = runtime.GetClock().FrameCount();
  Push(SDL_APP_DIDENTERFOREGROUND);
  app->Tick();
  EXPECT_EQ(runtime.GetClock().FrameCount(), frames + 1);
  SDL_Delay(250);  // a stall while running
  app->Tick();
  EXPECT_FLOAT_EQ(runtime.GetClock().UnscaledDeltaTime(), 0.1f);
  EXPECT_EQ(runtime.GetClock().TimeScale(), 0.0f);
}

class Waiter : public ComponentOf<Waiter> {};

// What the browser's loop reads after each pass to know how long the page may stop asking for display frames,
// on a simulated clock: 0 after a frame, the time left until a timed wait is due, infinity when only input can
// change anything, and infinity while in the background (the page shown again wakes it).
TEST_F(ApplicationTest, APassAtRestSaysHowLongUntilTheNextFrameIsDue) {
  double now = 50.0;
  ApplicationOptions options;
  options.loopTime.now = [&now] { return now; };
  options.loopTime.wait = [](SDL_Event& event, double) { return SDL_PollEvent(&event) != 0; };
  app.reset();
  ASSERT_TRUE(Open(options));
  Waiter& owner = app->GetRuntime().CreateObject("owner").AddComponent<Waiter>();
  // A pass that draws nothing; events of the window on a shared display may wake a frame or two first.
  auto restingPass = [&] {
    for (int i = 0; i < 10 && app->SecondsAtRest() == 0.0; ++i) app->Tick();
    return app->SecondsAtRest();
  };
  app->Tick();
  EXPECT_EQ(app->SecondsAtRest(), 0.0) << "the first pass draws";
  now += 0.5;
  EXPECT_TRUE(std::isinf(restingPass())) << "nothing is due";

  Push(SDL_USEREVENT);  // a tap
  app->Tick();
  EXPECT_EQ(app->SecondsAtRest(), 0.0) << "an event draws";
  owner.StartSequence([]() -> Sequence { co_await WaitRealSeconds{2.0f}; }());  // as the tap's frame would
  now += 0.5;
  EXPECT_NEAR(restingPass(), 1.5, 0.05) << "the wait's time left";
  now += 1.5;
  app->Tick();
  EXPECT_EQ(app->SecondsAtRest(), 0.0) << "the wait is due";
  EXPECT_TRUE(std::isinf(restingPass())) << "the sequence is over";

  Push(SDL_APP_DIDENTERBACKGROUND);
  app->Tick();
  EXPECT_TRUE(app->IsPaused());
  EXPECT_TRUE(std::isinf(app->SecondsAtRest()));
  Push(SDL_APP_DIDENTERFOREGROUND);
  app->Tick();
  EXPECT_EQ(app->SecondsAtRest(), 0.0) << "back in the foreground: a frame";
}

// Takes a frame's drawing time off a simulated clock, a different time each frame, and keeps frames coming.
class SlowDrawing : public ComponentOf<SlowDrawing> {
 public:
  double* now = nullptr;
  int frame = 0;

 protected:
  void OnFrame() override {
    static constexpr double kDrawing[] = {0.003, 0.011, 0.005, 0.014, 0.001, 0.009};
    *now += kDrawing[frame++ % 6];
    GetRuntime().RequestFrame();
  }
};

// Where the display gives no vsync the loop shows its frames a display period apart, however long each took to
// draw (a simulated clock): it waits after drawing a frame for its point on the grid, as a vsync would.
TEST_F(ApplicationTest, SelfPacedFramesAreShownADisplayPeriodApartWhateverTheyTookToDraw) {
  double now = 10.0;
  std::vector<double> shown;  // when each frame is shown
  ApplicationOptions options;
  options.window.vsync = true;
  options.loopTime.now = [&now] { return now; };
  options.loopTime.wait = [](SDL_Event& event, double) { return SDL_PollEvent(&event) != 0; };
  options.loopTime.sleep = [&now](double seconds) { now += seconds; };
  options.loopTime.shown = [&] { shown.push_back(now); };
  app = std::make_unique<Application>(options);  // asking for vsync, unlike Open()
  ASSERT_TRUE(app->Init());
  if (!app->IsSelfPaced()) GTEST_SKIP() << "this display gives vsync: the display paces the frames";
  app->GetRuntime().CreateObject("drawing").AddComponent<SlowDrawing>().now = &now;
  for (int i = 0; i < 14; ++i) app->Tick();
  ASSERT_GE(shown.size(), 10u);
  const double period = shown[2] - shown[1];  // the first frame is shown at once and starts the grid
  EXPECT_GT(period, 1.0 / 250.0);
  EXPECT_LT(period, 1.0 / 20.0);
  for (std::size_t i = 2; i < shown.size(); ++i) EXPECT_NEAR(shown[i] - shown[i - 1], period, 1e-9) << "frame " << i;
}

class SavingTest : public ApplicationTest, public testing::WithParamInterface<int> {};

TEST_P(SavingTest, PreferencesAreSavedWhenThePlayerMayLeave) {
  const auto folder = std::filesystem::temp_directory_path() / ("vaskor_app_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  {
    PreferenceStore store(folder / "preferences.sqlite3");
    SetCurrentPrefs(&store);
    store.SetInt("CodeLength", 4);
    ASSERT_EQ(store.PendingChangeCount(), 1u);
    switch (GetParam()) {
      case 0:
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        break;
      case 1:
        Push(SDL_APP_WILLENTERBACKGROUND);
        break;
      case 2:
        Push(SDL_QUIT);
        break;
      case 3:
        PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
        break;
    }
    app->Tick();
    EXPECT_EQ(store.PendingChangeCount(), 0u);
    EXPECT_EQ(app->IsQuitting(), GetParam() >= 2);
    app.reset();
    SetCurrentPrefs(nullptr);
  }
  PreferenceStore reopened(folder / "preferences.sqlite3");
  EXPECT_EQ(reopened.GetInt("CodeLength"), 4);
  std::filesystem::remove_all(folder);
}

std::string MomentName(const testing::TestParamInfo<int>& moment) {
  static const char* const kMoments[] = {"FocusLost", "Background", "Quit", "WindowClosed"};
  return kMoments[moment.param];
}

INSTANTIATE_TEST_SUITE_P(Moments, SavingTest, testing::Values(0, 1, 2, 3), MomentName);

// A browser tab whose player's data another tab takes over: asked for them, it saves once more and runs the
// background handler; had they been taken away, it writes nothing. Either way no event, frame or shutdown saves
// after it, and the loop ends.
TEST_F(ApplicationTest, StandingDownSavesOnlyWhenAskedAndNeverAgain) {
  const auto folder = std::filesystem::temp_directory_path() / ("vaskor_stand_down_" + std::to_string(::getpid()));
  for (const bool save : {true, false}) {
    SCOPED_TRACE(save ? "handed over" : "taken away");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    if (!app) {
      ASSERT_TRUE(Open());
    }
    {
      PreferenceStore store(folder / "preferences.sqlite3");
      SetCurrentPrefs(&store);
      int backgrounds = 0;
      app->SetBackgroundHandler([&backgrounds] { ++backgrounds; });
      store.SetInt("CodeLength", 4);
      app->StandDown(save);
      EXPECT_TRUE(app->IsStoodDown());
      EXPECT_EQ(store.PendingChangeCount(), save ? 0u : 1u);
      EXPECT_EQ(backgrounds, save ? 1 : 0);
      store.SetInt("Rows", 10);
      PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
      Push(SDL_APP_DIDENTERBACKGROUND);
      Push(SDL_QUIT);
      const int frames = app->FramesStepped();
      EXPECT_FALSE(app->Tick());
      EXPECT_EQ(app->FramesStepped(), frames);
      app.reset();  // Shutdown() saves too, unless stood down
      EXPECT_EQ(store.PendingChangeCount(), save ? 1u : 2u);
      EXPECT_EQ(backgrounds, save ? 1 : 0);
      SetCurrentPrefs(nullptr);
    }
    PreferenceStore reopened(folder / "preferences.sqlite3");
    EXPECT_EQ(reopened.HasKey("CodeLength"), save);
    EXPECT_FALSE(reopened.HasKey("Rows"));
  }
  std::filesystem::remove_all(folder);
}

// The desktop window opens at the size it was closed at, kept with the settings; a stored size that cannot be a
// window's is said in the log, and the window opens at the default.
TEST_F(ApplicationTest, TheWindowOpensAtTheSizeItWasClosedAt) {
  app.reset();
  PreferenceStore store;
  SetCurrentPrefs(&store);
  ApplicationOptions options;
  options.rememberWindowSize = true;
  ASSERT_TRUE(Open(options));
  EXPECT_EQ(app->GetWindow().Size(), glm::ivec2(540, 960));  // nothing stored: the default
  SDL_SetWindowSize(app->GetWindow().Handle(), 900, 600);
  for (int i = 0; i < 10 && app->GetWindow().Size() != glm::ivec2(900, 600); ++i) {
    SDL_PumpEvents();
    SDL_Delay(20);
  }
  const bool resized = app->GetWindow().Size() == glm::ivec2(900, 600);
  app.reset();  // closing saves the settings, the window's size with them
  if (resized) {
    EXPECT_EQ(store.GetInt("WindowWidth"), 900);
    EXPECT_EQ(store.GetInt("WindowHeight"), 600);
    ASSERT_TRUE(Open(options));
    EXPECT_EQ(app->GetWindow().Size(), glm::ivec2(900, 600));
    app.reset();
  }
  store.SetInt("WindowHeight", 3);
  {
    log::Capture lines;
    ASSERT_TRUE(Open(options));
    EXPECT_EQ(app->GetWindow().Size(), glm::ivec2(540, 960));
    EXPECT_TRUE(lines.Contains("[Application] the stored window size (" + std::to_string(resized ? 900 : 540) +
                             " x 3) is not a window's size: opening at 540 x 960"));
  }
  app.reset();
  EXPECT_EQ(store.GetInt("WindowHeight"), 960);  // the bad value is gone with the next save
  SetCurrentPrefs(nullptr);
  if (!resized) GTEST_SKIP() << "the display did not resize the window";
}

TEST_F(ApplicationTest, ADragThroughSdlsQueueIsOneTouch) {
  Runtime& runtime = app->GetRuntime();
  std::vector<TouchPhase> phases;
  auto push = [&](Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.x = x;
      event.motion.y = y;
      event.motion.windowID = app->GetWindow().Id();
    } else {
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = x;
      event.button.y = y;
      event.button.windowID = app->GetWindow().Id();
    }
    SDL_PushEvent(&event);
  };
  // One pass of the loop, less the window's focus changes: parallel tests open windows on the same
  // display, and a focus loss rightly cancels the drag.
  auto tick = [&] {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
      if (event.type != SDL_WINDOWEVENT) app->HandleEvent(event);
    app->Step(1.0 / 60.0);
    app->Present();
    for (const Touch& touch : runtime.GetInput().AllTouches()) phases.push_back(touch.phase);
  };
  push(SDL_MOUSEBUTTONDOWN, 200, 300);
  tick();
  push(SDL_MOUSEMOTION, 220, 320);
  tick();
  push(SDL_MOUSEBUTTONUP, 220, 320);
  tick();
  tick();
  EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
}

// A sphere at the world origin in front of the camera: round on the screen, whatever the window's shape.
void BuildSphere(Runtime& runtime) {
  SceneObject& cameraObject = runtime.CreateObject("Camera");
  cameraObject.SetPosition({0.0f, 0.0f, -6.0f});
  cameraObject.AddComponent<Camera>().backgroundColor = Color(0.2f, 0.2f, 0.2f);
  SceneObject& ball = runtime.CreateObject("Ball");
  auto& renderer = ball.AddComponent<MeshRenderer>();
  renderer.mesh = meshes::Sphere(1.0f, 32, 24);
  renderer.sharedMaterial = Material::Create("Standard");
  renderer.sharedMaterial->SetColor("_Color", Color::Black());
  renderer.sharedMaterial->SetColor("_EmissionColor", Color(1.0f, 0.0f, 0.0f));
}

// A landscape window up to 21:9 is the game's screen whole (ResizingTheWindowRefitsTheScreen); one wider than
// that shows the 21:9 screen between bars.
TEST_F(ApplicationTest, AWindowWiderThan21By9ShowsThe21By9ScreenWholeBetweenBars) {
  ApplicationOptions options;
  options.window.width = 1400;
  options.window.height = 540;
  app.reset();
  ASSERT_TRUE(Open(options));
  Runtime& runtime = app->GetRuntime();
  runtime.RegisterScene(0, "Ball", BuildSphere);
  runtime.LoadScene(0);
  app->Step(1.0 / 60.0);
  const glm::ivec2 drawable = app->GetWindow().DrawableSize();
  const Vec4 area = app->ScreenArea();
  EXPECT_EQ(Screen::Width(), static_cast<int>(area.z));
  EXPECT_EQ(Screen::Height(), drawable.y);
  EXPECT_NEAR(area.z / area.w, 21.0f / 9.0f, 0.01f);
  EXPECT_NEAR(area.x, (static_cast<float>(drawable.x) - area.z) * 0.5f, 1.0f);

  const Image frame = app->GetRenderer().ReadPixels();
  ASSERT_EQ(frame.width, drawable.x);
  EXPECT_EQ(frame.PixelAt(5, drawable.y / 2), Color(0, 0, 0, 1));               // left bar
  EXPECT_EQ(frame.PixelAt(drawable.x - 5, drawable.y / 2), Color(0, 0, 0, 1));  // right bar
  EXPECT_NEAR(frame.PixelAt(static_cast<int>(area.x) + 3, 3).r, 0.2f, 0.01f);   // the camera's background
  // The ball is as wide as it is high on the screen: nothing is stretched.
  int left = drawable.x;
  int right = -1;
  int bottom = drawable.y;
  int top = -1;
  for (int y = 0; y < drawable.y; ++y)
    for (int x = 0; x < drawable.x; ++x)
      if (frame.PixelAt(x, y).r > 0.9f) {
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
      }
  ASSERT_GT(right, left);
  EXPECT_NEAR(right - left, top - bottom, 2);
  EXPECT_NEAR(static_cast<float>(left + right) * 0.5f, area.x + area.z * 0.5f, 2.0f);  // centred in the screen area
  // Later frames reuse the image of this unchanged scene, in the same place.
  for (int i = 0; i < 2; ++i) {
    app->Present();
    app->Step(1.0 / 60.0);
  }
  EXPECT_TRUE(app->GetRenderer().Stats().sceneFromCache);
  EXPECT_EQ(app->GetRenderer().ReadPixels().rgba, frame.rgba);
  // And a click on the ball's middle lands on the screen's middle.
  const Vec2 click = app->GetTranslator().MouseToScreen(drawable.x / 2, drawable.y / 2);
  EXPECT_NEAR(click.x, area.z * 0.5f, 1.0f);
  EXPECT_NEAR(click.y, area.w * 0.5f, 1.0f);
}

TEST_F(ApplicationTest, ResizingTheWindowRefitsTheScreen) {
  SDL_SetWindowSize(app->GetWindow().Handle(), 800, 600);
  for (int i = 0; i < 5 && app->GetWindow().DrawableSize().x != 800; ++i) {
    SDL_PumpEvents();
    SDL_Delay(20);
  }
  if (app->GetWindow().DrawableSize() != glm::ivec2(800, 600)) GTEST_SKIP() << "the display did not resize the window";
  app->Tick();
  EXPECT_EQ(Screen::Width(), 800);  // the whole window: the game lays itself out for 4:3
  EXPECT_EQ(Screen::Height(), 600);
  EXPECT_EQ(app->ScreenArea(), Vec4(0.0f, 0.0f, 800.0f, 600.0f));
  EXPECT_EQ(app->GetRenderer().FramebufferWidth(), 800);
}

TEST(ApplicationOffscreen, DrawsWithTheOffscreenDriver) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ApplicationOptions options;
  options.window.vsync = false;
  Application app(options);
  const bool opened = app.Init();
  ::unsetenv("SDL_VIDEODRIVER");
  if (!opened) GTEST_SKIP() << "SDL's offscreen driver has no GL (EGL) here";
  EXPECT_TRUE(app.GetWindow().IsOffscreen());
  app.GetRuntime().RegisterScene(0, "Ball", BuildSphere);
  app.GetRuntime().LoadScene(0);
  app.Step(1.0 / 60.0);
  const Color middle = app.GetRenderer().ReadPixel({270.0f, 480.0f});
  EXPECT_NEAR(middle.r, 1.0f, 0.01f);
  EXPECT_LT(middle.g, 0.1f);  // the sky's faint reflection, no more
  app.Present();              // finishes the frame there
}

}  // namespace
}  // namespace engine
