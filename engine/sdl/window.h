// Window: the game's SDL window and its GL context (engine/sdl/context_attributes.h has the requests).
// High-DPI aware: sizes in window points and the drawable size in pixels differ on such screens.
// Under SDL_VIDEODRIVER=offscreen (EGL, no X server) frames never wait on the display, so Present()
// finishes the GL work itself there.
#pragma once

#include <glm/vec2.hpp>

#include <memory>
#include <string>

struct SDL_Window;

namespace engine::sdl {

struct WindowOptions {
  std::string title = "Vaskor";
  int width = 540;  // window points; portrait like a phone
  int height = 960;
  bool resizable = true;
  bool vsync = true;    // off for benchmarks
  int msaaSamples = 4;  // asked for; the window does without when refused
  // false: where GL is a software rasteriser (Mesa's llvmpipe or softpipe, SwiftShader; in a browser, the WebGL
  // renderer it names), draw without multisampling, which costs such a renderer about a third of every frame, and
  // in a browser ask for a drawing buffer kept between frames; GPUs keep both as they were.
  bool msaaOnSoftware = true;
  bool desktopGlOnly = false;  // skip GL ES (to exercise the desktop fallback)
  bool hidden = false;
};

class Window {
 public:
  // nullptr, with the reason logged, when no window or GL context can be made (no display, no GL).
  static std::unique_ptr<Window> Open(const WindowOptions& options);
  ~Window();  // context, window, then SDL's video subsystem
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* Handle() const { return _window; }  // for SDL calls the class does not wrap
  unsigned Id() const;                            // SDL's window id, as events carry it
  glm::ivec2 Size() const;                        // in window points
  glm::ivec2 DrawableSize() const;                // in pixels
  bool IsEs() const { return _es; }               // GL ES (false: desktop GL core)
  int Samples() const { return _samples; }        // multisampling granted
  bool IsOffscreen() const { return _offscreen; }
  bool IsSoftware() const { return _software; }  // GL is drawn by the CPU
  // A swap leaves the back buffer holding the frame just shown (engine/sdl/kept_swap.h): looked for on
  // single-sampled windows, where the renderer can then draw a frame over the last one.
  bool KeepsBackBuffer() const { return _keepsBackBuffer; }
  bool SetVsync(bool enabled);              // false when the driver refuses
  bool HasVsync() const { return _vsync; }  // swaps wait for the display
  void Present();                           // shows the frame drawn

 private:
  Window() = default;
  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  bool _es = true;
  int _samples = 0;
  bool _offscreen = false;
  bool _vsync = false;
  bool _software = false;
  bool _keepsBackBuffer = false;
  bool _videoStarted = false;
};

}  // namespace engine::sdl
