// Application: the window, the GL context, the runtime and the renderer, and the loop that runs them.
//
//   engine::Application app;             // options: window, frame limit, pillar-box aspect
//   if (!app.Init()) return 1;           // logged: no display, no GL
//   app.GetRuntime().RegisterScene(0, "Menu", BuildMenu);
//   app.GetRuntime().LoadScene(0);
//   return app.Run();                    // until the player quits (or the frame limit)
//
// Each pass of the loop handles SDL's events, then, when the runtime wants a frame or an event came
// (engine/core/frame_pacer.h), steps the runtime by the real time since the last frame (at most
// maxFrameStep) and shows the frame. When nothing wants one the loop draws nothing and waits for the next
// event or the next timed change. In the browser, which calls Tick() once a display frame, the frame is
// skipped, and when nothing is due within a display frame the page stops asking for display frames until an
// event or the next timed change (web/library.js). Where the display refuses vsync the loop paces itself to
// the display's rate. Minimised or sent to the background the loop pauses: it stops stepping the runtime (the
// time scale is the game's and stays untouched) and resumes with a short step. Losing focus, going to the
// background and quitting save the preference store. A browser tab that hands the player's data to another tab
// stands down: it saves once more (unless the data was taken from it), then stops for good and saves nothing again.
// Shutdown runs the set-up in reverse: runtime (and with it the renderer), context, window, SDL.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>

#include "engine/core/frame_pacer.h"
#include "engine/core/runtime.h"
#include "engine/render/gl/renderer.h"
#include "engine/sdl/event_translator.h"
#include "engine/sdl/screen_fit.h"
#include "engine/sdl/window.h"

namespace engine {

struct ApplicationOptions {
  sdl::WindowOptions window;               // title "Vaskor", 540 × 960, resizable, vsync, 4× MSAA
  int frameLimit = 0;                      // Run() returns after this many frames, each drawn (0: until quit)
  float maxAspect = sdl::kWidestAspect;  // wider windows are pillar-boxed to this (0: never)
  double maxFrameStep = 0.1;               // seconds; longer stalls step this much
  // The desktop window opens at the size it was closed at, kept with the settings (engine/sdl/window_size.h).
  bool rememberWindowSize = false;
  bool drawEveryFrame = false;             // never rest: every Tick() draws (benchmarks of a frame's cost)
  // Where the loop reads real time and waits (tests run it on a simulated clock); empty: SDL's.
  struct LoopTime {
    std::function<double()> now;                                  // seconds
    std::function<bool(SDL_Event& event, double seconds)> wait;   // for an event, at most this long
    std::function<void(double seconds)> sleep;                    // pacing to the display's rate
    std::function<void()> shown;                                  // told as each frame is shown
  } loopTime;
};

class Application {
 public:
  explicit Application(ApplicationOptions options = {});
  ~Application();  // Shutdown()
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  bool Init();                // SDL, window and GL, runtime, renderer; false, logged, when there is no display or GL
  int Run();                  // Tick() until it says stop; the exit code
  bool Tick();                // events, then one frame unless paused; false once quitting or at the frame limit
  void Step(double seconds, double restSeconds = 0.0);  // one frame, not shown: window size → Screen, Runtime::Step
  void Present();             // shows the frame last stepped
  void HandleEvent(const SDL_Event& event);  // one SDL event (Tick polls them; tests may feed them)
  void RequestQuit();                        // Tick() returns false from now on
  void Shutdown();                           // saves the preferences, then tears down in reverse; idempotent
  // Called when the app goes to the background (a phone's home button, a hidden browser tab) after the
  // preferences are saved: the last moment that is sure to come, so whatever must not be lost is written here.
  void SetBackgroundHandler(std::function<void()> handler) { _onBackground = std::move(handler); }
  // Another browser tab now plays on the player's data (web/page.js). With `save` (the other tab asked for the
  // data) the preferences are saved and the background handler runs, as when the page is hidden; without it (the
  // data was taken away: what this run holds is no longer what is stored) nothing is written. Then the loop stops
  // for good: no frame, no event and no save follows, Shutdown() included.
  void StandDown(bool save);
  bool IsStoodDown() const { return _stoodDown; }

  bool IsPaused() const { return _pausedBy != 0; }               // minimised or in the background
  bool IsQuitting() const { return _quitting; }                  // the player (or the system) asked to quit
  int FramesStepped() const { return _frames; }                  // frames run so far
  // After a Tick() that drew nothing: how long the loop may wait for an event before the next frame is due
  // (infinity: until an event; paused: until the system wakes it); 0 after a Tick() that drew.
  double SecondsAtRest() const { return _restSeconds; }
  bool IsSelfPaced() const { return _selfPaced; }  // vsync refused: the loop keeps the display's rate itself
  void SetDrawEveryFrame(bool always) { _pacer.SetDrawEveryFrame(always); }  // the option, from now on
  Vec4 ScreenArea() const { return _screenArea; }                // the game's screen in drawable pixels
  Runtime& GetRuntime();                                         // the scene, the frame loop, the systems
  Renderer& GetRenderer();                                       // a system of the runtime
  sdl::Window& GetWindow();                                      // the window and its GL context
  sdl::EventTranslator& GetTranslator() { return _translator; }  // where window points go on the screen

 private:
  enum PauseReason : unsigned { kMinimized = 1, kBackground = 2 };
  void UpdateLayout();
  float DisplayDpi(glm::ivec2 drawable, glm::ivec2 size);  // the unit's density, logged once where it falls back
  void Pause(PauseReason reason);
  void Resume(PauseReason reason);
  void SavePreferences(const char* moment);
  void OpenAtStoredSize();   // the window options take the stored size (or the default, logged)
  void KeepWithinScreen();   // a window larger than its display's usable area is made smaller
  void StoreWindowSize();    // with the settings, as they are saved
  double Now() const;
  void WaitForEvent(double seconds);  // handles the event that ends the wait, if one does
  void Pace();                        // self-paced: waits for the frame's point on the grid before it is shown

  ApplicationOptions _options;
  bool _sdlStarted = false;
  std::unique_ptr<sdl::Window> _window;
  std::unique_ptr<Runtime> _runtime;
  Renderer* _renderer = nullptr;  // a system of _runtime
  sdl::EventTranslator _translator;
  Vec4 _screenArea{0.0f};
#ifndef __EMSCRIPTEN__
  bool _densityFallbackLogged = false;  // the display reported no believable dpi: said once
#endif
  unsigned _pausedBy = 0;
  bool _quitting = false;
  bool _stoodDown = false;  // StandDown(): another tab owns the player's data
  int _frames = 0;
  double _restSeconds = 0.0;  // SecondsAtRest()
  std::function<void()> _onBackground;
  FramePacer _pacer;
  bool _selfPaced = false;
  double _nextPresent = 0.0;  // self-paced: when the next frame is due on the display's grid
};

}  // namespace engine
