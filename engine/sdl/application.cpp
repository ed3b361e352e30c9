#include "engine/sdl/application.h"

#include <algorithm>
#include <cmath>
#include <limits>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
extern "C" void vaskor_frame_presented();     // web/library.js
extern "C" void vaskor_rest(double seconds);  // web/library.js
extern "C" void vaskor_stop_loop();           // web/library.js
#endif

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/platform/preference_store.h"
#include "engine/render/screen.h"
#include "engine/sdl/grid_wait.h"
#include "engine/sdl/window_size.h"

namespace engine {

Application::Application(ApplicationOptions options) : _options(std::move(options)) {}

Application::~Application() {
  Shutdown();
}

bool Application::Init() {
  ENGINE_ASSERT(!_window, "Application::Init called twice: make one Application per run");
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    log::Error(std::string("[Application] SDL does not start: ") + SDL_GetError());
    return false;
  }
  _sdlStarted = true;
  OpenAtStoredSize();
  _window = sdl::Window::Open(_options.window);
  if (!_window) {
    Shutdown();
    return false;
  }
  KeepWithinScreen();
  _runtime = std::make_unique<Runtime>();
  _renderer = &_runtime->GetSystem<Renderer>();
  if (!_renderer->IsReady()) {
    log::Error("[Application] the renderer cannot draw with this GL context");
    Shutdown();
    return false;
  }
  _renderer->SetBackBufferKept(_window->KeepsBackBuffer());
  UpdateLayout();
  FramePacer::Options pacing;
  pacing.maxStep = _options.maxFrameStep;
  pacing.drawEveryFrame = _options.drawEveryFrame || _options.frameLimit > 0;
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(std::max(SDL_GetWindowDisplayIndex(_window->Handle()), 0), &mode) == 0 &&
      mode.refresh_rate >= 20)
    pacing.period = 1.0 / static_cast<double>(mode.refresh_rate);
  _pacer = FramePacer(pacing);
#ifndef __EMSCRIPTEN__  // the browser paces its own frames
  _selfPaced = _options.window.vsync && !_window->HasVsync() && !_window->IsOffscreen();
  if (_selfPaced) {
    sdl::SleepPrecisely();  // this thread paces the frames: its sleeps end when asked, it yields for less
    log::Info("[Application] no vsync: pacing frames to " + std::to_string(std::lround(1.0 / pacing.period)) + " Hz");
  }
#endif
  return true;
}

double Application::Now() const {
  if (_options.loopTime.now) return _options.loopTime.now();
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void Application::WaitForEvent(double seconds) {
  SDL_Event event;
  if (_options.loopTime.wait) {
    if (_options.loopTime.wait(event, seconds)) HandleEvent(event);
    return;
  }
  // Woken at the latest once a second: a wait with no end in sight costs nothing more than that.
  const int ms = std::isinf(seconds) ? 1000 : std::clamp(static_cast<int>(std::ceil(seconds * 1000.0)), 1, 1000);
  if (SDL_WaitEventTimeout(&event, ms) != 0) HandleEvent(event);
}

void Application::Pace() {
  if (!_selfPaced) return;
  // Frames are shown on a grid of display periods, so that neither a sleep that ends late nor a frame that took
  // longer to draw than the one before pushes the next frame later too; a frame drawn after a rest, or one that
  // overran the grid by more than a period, is shown at once and starts the grid again.
  // The frame is finished before the wait: a driver that draws when the frame is handed over (a software
  // rasteriser does) would otherwise show it later by however long drawing it takes, which varies.
  _renderer->FinishFrame();
  const double period = _pacer.GetOptions().period;
  const double now = Now();
  if (_nextPresent < now - 2.0 * period) {  // the first frame after a rest (or a long stall): shown at once
    _nextPresent = now;
    return;
  }
  _nextPresent += period;
  const double left = _nextPresent - now;
  if (left <= 0.0) return;
  if (_options.loopTime.sleep) {
    _options.loopTime.sleep(left);
    return;
  }
  sdl::WaitFor(left);  // sleeps to just before the point, then yields until it
}

void Application::Shutdown() {
  if (_runtime || _window) SavePreferences("quit");
  _renderer = nullptr;
  _runtime.reset();  // destroys the scene and the systems while the GL context still exists
  _window.reset();
  if (_sdlStarted) SDL_Quit();
  _sdlStarted = false;
}

Runtime& Application::GetRuntime() {
  ENGINE_ASSERT(_runtime, "Application::GetRuntime before a successful Init()");
  return *_runtime;
}

Renderer& Application::GetRenderer() {
  ENGINE_ASSERT(_renderer, "Application::GetRenderer before a successful Init()");
  return *_renderer;
}

sdl::Window& Application::GetWindow() {
  ENGINE_ASSERT(_window, "Application::GetWindow before a successful Init()");
  return *_window;
}

void Application::UpdateLayout() {
  const glm::ivec2 drawable = _window->DrawableSize();
  const glm::ivec2 size = _window->Size();
  _screenArea = sdl::FitScreen(drawable, _options.maxAspect);
  Screen::SetSize(static_cast<int>(_screenArea.z), static_cast<int>(_screenArea.w));
  Screen::SetDpi(DisplayDpi(drawable, size));
  _renderer->SetSurface(drawable.x, drawable.y, _screenArea);
  _translator.SetSpace({Vec2(size), Vec2(drawable), _screenArea});
}

float Application::DisplayDpi(glm::ivec2 drawable, glm::ivec2 size) {
  std::optional<float> reported;
#ifndef __EMSCRIPTEN__  // the browser's CSS pixel is its density pixel: a dp is at most 1.5 of them
  float diagonal = 0.0f;
  if (SDL_GetDisplayDPI(std::max(SDL_GetWindowDisplayIndex(_window->Handle()), 0), &diagonal, nullptr, nullptr) == 0)
    reported = diagonal;
#endif
  const sdl::DisplayDensity density = sdl::ReadDisplayDensity(reported, drawable, size);
#ifndef __EMSCRIPTEN__
  if (!density.reported && !_densityFallbackLogged) {
    log::Warning(reported ? "[Application] the display reports " + std::to_string(std::lround(*reported)) +
                                " dpi, not believable: a window point counts as one density pixel"
                          : std::string("[Application] the display reports no dpi (") + SDL_GetError() +
                                "): a window point counts as one density pixel");
    _densityFallbackLogged = true;
  }
#endif
  return density.dpi;
}

void Application::Step(double seconds, double restSeconds) {
  ENGINE_ASSERT(_runtime, "Application::Step before a successful Init()");
  UpdateLayout();
  _runtime->Step(seconds, restSeconds);
  ++_frames;
}

void Application::Present() {
  _window->Present();
  _renderer->MarkPresented();
  if (_options.loopTime.shown) _options.loopTime.shown();
#ifdef __EMSCRIPTEN__
  vaskor_frame_presented();  // the page counts them and notes the time of the first
#endif
}

bool Application::Tick() {
  ENGINE_ASSERT(_runtime, "Application::Tick before a successful Init()");
  if (_options.frameLimit > 0 && _frames >= _options.frameLimit) return false;
  UpdateLayout();  // events below are read against the current window size
  SDL_Event event;
#ifndef __EMSCRIPTEN__  // the browser calls Tick() once a frame and never lets it wait
  if (IsPaused() && !_quitting) {
    // Nothing to draw: sleep until the system wakes us, without spinning.
    if (SDL_WaitEventTimeout(&event, 100) != 0) HandleEvent(event);
  } else if (!_quitting) {
    const double toNext = _runtime->SecondsToNextFrame();
    const double now = Now();
    if (!_pacer.Check(now, toNext)) WaitForEvent(_pacer.WaitSeconds(now, toNext));
  }
#endif
  while (SDL_PollEvent(&event) != 0) HandleEvent(event);
  _restSeconds = 0.0;
  if (_quitting) return false;
  if (IsPaused()) {
    _restSeconds = std::numeric_limits<double>::infinity();
    return true;
  }
  const double now = Now();
  const double toNext = _runtime->SecondsToNextFrame();
  if (!_pacer.Check(now, toNext)) {  // at rest: nothing to draw
    _restSeconds = _pacer.WaitSeconds(now, toNext);
    return true;
  }

  const FramePacer::Step step = _pacer.Begin(now);
  Step(step.seconds, step.restSeconds);
  Pace();  // where the display gives no vsync, the frame waits for its point on the grid before it is shown
  Present();
  return !(_options.frameLimit > 0 && _frames >= _options.frameLimit) && !_quitting;
}

#ifdef __EMSCRIPTEN__
namespace {
// A hidden page may be closed without another frame: it goes to the background at once, as a phone app does.
EM_BOOL PageVisibilityChanged(int, const EmscriptenVisibilityChangeEvent* change, void* app) {
  SDL_Event event{};
  event.type = change->hidden ? SDL_APP_DIDENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
  static_cast<Application*>(app)->HandleEvent(event);
  return EM_FALSE;
}
}  // namespace
#endif

int Application::Run() {
#ifdef __EMSCRIPTEN__
  // The browser owns the loop: one Tick() per display frame. main() never returns; its objects stay alive.
  // A Tick() at rest for longer than a display frame stops the loop: the page asks for no display frames
  // until an event (input, the page shown again, a resize) or the next timed change starts it again.
  emscripten_set_visibilitychange_callback(this, EM_FALSE, &PageVisibilityChanged);
  emscripten_set_main_loop_arg(
      [](void* arg) {
        auto* app = static_cast<Application*>(arg);
        if (!app->Tick()) {
          emscripten_cancel_main_loop();
          return;
        }
        if (app->SecondsAtRest() > app->_pacer.GetOptions().period) vaskor_rest(app->SecondsAtRest());
      },
      this, 0, 1);
#else
  while (Tick()) {
  }
#endif
  return 0;
}

void Application::RequestQuit() {
  _quitting = true;
}

void Application::Pause(PauseReason reason) {
  if (_pausedBy == 0) {
    log::Info("[Application] paused");
    if (_runtime) _runtime->GetInput().ReleaseAll();
    _translator.Reset();
  }
  _pausedBy |= reason;
}

void Application::Resume(PauseReason reason) {
  if ((_pausedBy & reason) == 0) return;
  _pausedBy &= ~static_cast<unsigned>(reason);
  if (_pausedBy == 0) {
    log::Info("[Application] resumed");
    _pacer.Restart(Now());  // the pause is not part of the next step
  }
}

void Application::StandDown(bool save) {
  if (_stoodDown) return;
  if (save) {
    SavePreferences("hand-over");
    if (_onBackground) _onBackground();
  }
  log::Info(save ? "[Application] saved and handed over to another tab" : "[Application] another tab took over");
  _stoodDown = true;
  _quitting = true;
  Pause(kBackground);
#ifdef __EMSCRIPTEN__
  vaskor_stop_loop();  // a loop at rest is woken by nothing any more either
#endif
}

void Application::OpenAtStoredSize() {
#ifndef __EMSCRIPTEN__  // the page sizes the browser's canvas
  if (!_options.rememberWindowSize || !HasCurrentPrefs()) return;
  const sdl::WindowSizeChoice choice =
      sdl::ChooseWindowSize(sdl::ReadStoredSide(Prefs(), sdl::kWindowWidthKey),
                            sdl::ReadStoredSide(Prefs(), sdl::kWindowHeightKey),
                            {_options.window.width, _options.window.height}, {0, 0});
  if (!choice.problem.empty()) log::Warning("[Application] " + choice.problem);
  _options.window.width = choice.size.x;
  _options.window.height = choice.size.y;
#endif
}

void Application::KeepWithinScreen() {
#ifndef __EMSCRIPTEN__
  if (!_options.rememberWindowSize || _window->IsOffscreen()) return;
  SDL_Rect usable{};
  const int display = std::max(SDL_GetWindowDisplayIndex(_window->Handle()), 0);
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return;  // unknown: the window stays as asked
  const glm::ivec2 size = _window->Size();
  const glm::ivec2 fitted = sdl::FitWithin(size, {usable.w, usable.h});
  if (fitted == size) return;
  log::Info("[Application] the window of " + std::to_string(size.x) + " x " + std::to_string(size.y) +
            " is larger than the screen: " + std::to_string(fitted.x) + " x " + std::to_string(fitted.y));
  SDL_SetWindowSize(_window->Handle(), fitted.x, fitted.y);
  const int centred = static_cast<int>(SDL_WINDOWPOS_CENTERED_MASK | static_cast<unsigned>(display));
  SDL_SetWindowPosition(_window->Handle(), centred, centred);
#endif
}

void Application::StoreWindowSize() {
#ifndef __EMSCRIPTEN__
  if (!_options.rememberWindowSize || !_window) return;
  if ((SDL_GetWindowFlags(_window->Handle()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN)) != 0) return;
  const glm::ivec2 size = _window->Size();
  if (size.x < sdl::kLeastWindowPoints || size.y < sdl::kLeastWindowPoints) return;
  // Written only when it changed: an unchanged store has nothing to save.
  if (Prefs().TryGetInt(sdl::kWindowWidthKey) != size.x) Prefs().SetInt(sdl::kWindowWidthKey, size.x);
  if (Prefs().TryGetInt(sdl::kWindowHeightKey) != size.y) Prefs().SetInt(sdl::kWindowHeightKey, size.y);
#endif
}

void Application::SavePreferences(const char* moment) {
  if (!HasCurrentPrefs() || _stoodDown) return;
  StoreWindowSize();
  // A store whose file could not be read or written writes nothing until it is tried again; it said so once.
  if (!Prefs().Save() && Prefs().GetAccess() == PreferenceStore::Access::Writable)
    log::Warning(std::string("[Application] the preferences were not saved at ") + moment);
}

void Application::HandleEvent(const SDL_Event& event) {
  if (_stoodDown) return;
  _pacer.Wake();  // input, the window shown or resized again: the next frame is drawn
  switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      SavePreferences("quit");
      _quitting = true;
      return;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      SavePreferences("background");
      Pause(kBackground);
      if (_onBackground) _onBackground();
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      Resume(kBackground);
      return;
    case SDL_WINDOWEVENT:
      // A window made and closed while ours was being chosen (engine/sdl/window.cpp) may still have news.
      if (_window && event.window.windowID != _window->Id()) return;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          SavePreferences("quit");
          _quitting = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          Pause(kMinimized);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          Resume(kMinimized);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          SavePreferences("focus loss");
          if (_runtime) _runtime->GetInput().ReleaseAll();
          _translator.Reset();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (_window) UpdateLayout();
          break;
        default:
          break;
      }
      return;
    default:
      if (_runtime) _translator.Translate(event, _runtime->GetInput());
      return;
  }
}

}  // namespace engine
