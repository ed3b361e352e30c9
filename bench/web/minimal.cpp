// The reference page of the browser benchmark: SDL2 opens a WebGL 2 window as the game does (GL ES 3), clears it
// each frame, counts the frames and marks the first one as the game does (window.__framesDrawn,
// window.__firstFrameMs). It multisamples as the page's address says (?samples=N, default 4: what the game asks
// for), so that it draws as the game's context was made. Built with the same emscripten, SDL2 prefix and
// optimisation as the game.
#include <SDL.h>
#include <SDL_opengles2.h>
#include <emscripten/emscripten.h>

namespace {
SDL_Window* gWindow = nullptr;

void Frame() {
  glClearColor(0.08f, 0.09f, 0.2f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(gWindow);
  EM_ASM({
    window.__framesDrawn = (window.__framesDrawn || 0) + 1;
    if (window.__firstFrameMs === undefined) window.__firstFrameMs = performance.now();
  });
}
}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  const int samples = EM_ASM_INT({
    const asked = new URLSearchParams(location.search).get('samples');
    return asked === null ? 4 : Math.max(0, Number(asked) | 0);
  });
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
  gWindow = SDL_CreateWindow("minimal", 0, 0, 390, 844, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!gWindow || !SDL_GL_CreateContext(gWindow)) return 1;
  emscripten_set_main_loop(Frame, 0, 1);
  return 0;
}
