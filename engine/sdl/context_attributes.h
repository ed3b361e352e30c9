// The GL context the game asks SDL for, in order of preference: GL ES 3.0 with 4× multisampling, then
// without it, then desktop GL 3.3 core (the renderer's shaders fit both). Header-only on purpose: the
// reference program in bench/reference/ opens its window with exactly these attributes and makes the same choice
// of multisampling on a software rasteriser, linking nothing of the engine.
#pragma once

#include <SDL.h>

#include <cstring>
#include <vector>

namespace engine::sdl {

struct ContextRequest {
  bool es = true;  // GL ES (false: desktop GL core)
  int major = 3;
  int minor = 0;
  int samples = 4;  // multisampling; 0 for none
};

inline constexpr int kDepthBits = 24;
inline constexpr int kColorBits = 8;  // per channel, no alpha: the window is opaque

// The requests to try, best first. desktopOnly skips GL ES (tests of the fallback path use it).
inline std::vector<ContextRequest> ContextRequests(int samples, bool desktopOnly = false) {
  std::vector<ContextRequest> requests;
  for (bool es : {true, false}) {
    if (es && desktopOnly) continue;
    const int major = 3;
    const int minor = es ? 0 : 3;
    if (samples > 0) requests.push_back({es, major, minor, samples});
    requests.push_back({es, major, minor, 0});
  }
  return requests;
}

// Whether a GL_RENDERER string names a rasteriser that draws on the CPU (Mesa's llvmpipe or softpipe,
// SwiftShader): there the desktop build draws without multisampling, which costs such a renderer most of a frame.
inline bool IsSoftwareRendererName(const char* renderer) {
  if (!renderer) return false;
  for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
    if (std::strstr(renderer, software)) return true;
  return false;
}

// Sets SDL's attributes for the next SDL_CreateWindow and SDL_GL_CreateContext.
inline void ApplyContextAttributes(const ContextRequest& request) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      request.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, request.major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, request.minor);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, kColorBits);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, kColorBits);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, kColorBits);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, kDepthBits);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, request.samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, request.samples);
}

}  // namespace engine::sdl
