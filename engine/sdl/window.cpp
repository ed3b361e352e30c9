#include "engine/sdl/window.h"

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/gl/gl_api.h"
#include "engine/sdl/context_attributes.h"
#ifndef __EMSCRIPTEN__
#include "engine/sdl/kept_swap.h"
#endif

#ifdef __EMSCRIPTEN__
extern "C" void vaskor_webgl_renderer(char* out, int size);  // web/library.js
extern "C" void vaskor_webgl_use_probe(int keep);            // web/library.js
extern "C" int vaskor_drawing_buffer_kept();                 // web/library.js
#endif

namespace engine::sdl {

namespace {

#ifdef __EMSCRIPTEN__
std::string WebGlRenderer() {
  char name[256] = {};
  vaskor_webgl_renderer(name, sizeof(name));
  return name;
}
#else  // the desktop asks the context it made
// Whether the current context's GL is drawn by the CPU.
bool IsSoftwareRenderer() {
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  return IsSoftwareRendererName(reinterpret_cast<const char*>(getString(0x1F01)));  // GL_RENDERER
}

// Where the window's swap would lose the back buffer's image and a window alike in all else keeps it, the window
// and its context are made again with that one's visual (a few milliseconds, once). On failure the first
// window stays as it was made.
void KeepBackBuffer(const char* title, Uint32 flags, const WindowOptions& options, SDL_Window*& handle,
                    SDL_GLContext& context, bool& keeps) {
  keeps = SwapKeepsBackBuffer();
  const char* driver = SDL_GetCurrentVideoDriver();
  if (keeps || !driver || std::strcmp(driver, "x11") != 0) return;
  const unsigned long visual = KeepingTwinVisual();
  if (visual == 0) return;
  SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, std::to_string(visual).c_str());
  SDL_Window* again =
      SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, "");  // later windows choose their own
  if (!again) return;
  SDL_GLContext againContext = SDL_GL_CreateContext(again);
  if (!againContext || !SwapKeepsBackBuffer()) {
    if (againContext) SDL_GL_DeleteContext(againContext);
    SDL_DestroyWindow(again);
    SDL_GL_MakeCurrent(handle, context);
    return;
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(handle);
  SDL_GL_MakeCurrent(again, againContext);
  handle = again;
  context = againContext;
  keeps = true;
  log::Info("[Window] the swap keeps the back buffer: a frame may be drawn over the last one");
}
#endif

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
  std::unique_ptr<Window> window(new Window());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::Error(std::string("[Window] no video: ") + SDL_GetError());
    return nullptr;
  }
  window->_videoStarted = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  // With no display to open SDL falls back to drawing nowhere; that is only right when it was asked for.
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (!asked || !*asked) && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    const char* display = SDL_getenv("DISPLAY");
    log::Error(std::string("[Window] no display: ") +
               (display && *display ? std::string("DISPLAY ") + display + " cannot be opened"
                                    : std::string("DISPLAY is not set")) +
               "; start the game on a desktop (or set SDL_VIDEODRIVER=offscreen to draw without one)");
    return nullptr;
  }
  window->_offscreen = driver && std::strcmp(driver, "offscreen") == 0;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  const char* title = options.title.c_str();
  std::string problems;
  std::vector<ContextRequest> requests = ContextRequests(options.msaaSamples, options.desktopGlOnly);
#ifdef __EMSCRIPTEN__
  // A browser drawing WebGL on the CPU gets what the desktop does there: no multisampling, and a drawing buffer
  // kept between frames so that a frame draws over the last one; a GPU browser keeps both as they were.
  if (!options.msaaOnSoftware) {
    const std::string renderer = WebGlRenderer();
    window->_software = IsSoftwareRendererName(renderer.c_str());
    if (window->_software) {
      std::erase_if(requests, [](const ContextRequest& request) { return request.samples > 0; });
      log::Info("[Window] software renderer (" + renderer + "): drawing without multisampling");
    }
  }
  vaskor_webgl_use_probe(window->_software ? 1 : 0);
#else
  if (!options.msaaOnSoftware && options.msaaSamples > 0) {
    // A look at the renderer first, through a context without multisampling (quick to make): a software
    // renderer keeps it, a GPU gets the multisampled window after all.
    std::erase_if(requests, [](const ContextRequest& request) { return request.samples > 0; });
  }
#endif
  for (const ContextRequest& request : requests) {
    ApplyContextAttributes(request);
    // A multisampled visual is chosen with the window, so each request makes its own window.
    SDL_Window* handle =
        SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!handle) {
      problems += std::string(" window: ") + SDL_GetError() + ";";
      continue;
    }
    SDL_GLContext context = SDL_GL_CreateContext(handle);
    if (!context) {
      problems += std::string(" context: ") + SDL_GetError() + ";";
      SDL_DestroyWindow(handle);
      continue;
    }
#ifndef __EMSCRIPTEN__
    if (!options.msaaOnSoftware && options.msaaSamples > 0 && request.samples == 0) {
      window->_software = IsSoftwareRenderer();
      if (!window->_software) {
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(handle);
        WindowOptions withMsaa = options;
        withMsaa.msaaOnSoftware = true;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);  // the window below starts video again
        window->_videoStarted = false;
        return Open(withMsaa);
      }
      log::Info("[Window] software renderer: drawing without multisampling");
    }
#endif
#ifdef __EMSCRIPTEN__
    window->_keepsBackBuffer = window->_software && vaskor_drawing_buffer_kept() != 0;
    if (window->_keepsBackBuffer) log::Info("[Window] the drawing buffer is kept: a frame may be drawn over the last one");
#else
    if (request.samples == 0) KeepBackBuffer(title, flags, options, handle, context, window->_keepsBackBuffer);
#endif
    window->_window = handle;
    window->_context = context;
    window->_es = request.es;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &window->_samples);
    if (request.samples == 0 && options.msaaSamples > 0 && !window->_software)
      log::Warning("[Window] no multisampling available; drawing without it");
    if (!request.es) log::Warning("[Window] no GL ES 3.0 context; using desktop GL 3.3 core");
    break;
  }
  if (!window->_window) {
    log::Error("[Window] cannot make a window with a GL context:" + problems);
    return nullptr;
  }
  window->SetVsync(options.vsync);
  return window;
}

Window::~Window() {
  if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
  if (_window) SDL_DestroyWindow(_window);
  if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

unsigned Window::Id() const {
  return SDL_GetWindowID(_window);
}

glm::ivec2 Window::Size() const {
  glm::ivec2 size(0);
  SDL_GetWindowSize(_window, &size.x, &size.y);
  return size;
}

glm::ivec2 Window::DrawableSize() const {
  glm::ivec2 size(0);
  SDL_GL_GetDrawableSize(_window, &size.x, &size.y);
  return size;
}

bool Window::SetVsync(bool enabled) {
  // Cleared first, so a refused request leaves HasVsync() false.
  _vsync = false;
  if (SDL_GL_SetSwapInterval(enabled ? 1 : 0) == 0) {
    _vsync = enabled;
    return true;
  }
  if (enabled) log::Info(std::string("[Window] no vsync: ") + SDL_GetError());
  return false;
}

void Window::Present() {
  if (_offscreen && gl::IsLoaded()) gl::Finish();  // nothing else waits for the frame there
  SDL_GL_SwapWindow(_window);
}

}  // namespace engine::sdl
