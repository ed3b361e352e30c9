/*
 * Defines a pointer for each listed GL function and fills them from the current context. One list
 * macro is expanded for both the definitions and the loading, so the two stay in step. Load must
 * return true before other code calls through the pointers.
 */
#include "engine/render/gl/gl_api.h"

#include <SDL.h>

#include <set>
#include <string_view>

#include "engine/core/log.h"

namespace engine::gl {

#define VASKOR_GL_DEFINE(ret, name, params) ret(GL_APIENTRY* name) params = nullptr;
VASKOR_GL_FUNCTIONS(VASKOR_GL_DEFINE)
#undef VASKOR_GL_DEFINE

namespace {
bool g_loaded = false;
bool g_es = true;
}  // namespace

bool Load() {
  // Cleared first, so a failed reload leaves IsLoaded false even after an earlier success.
  g_loaded = false;
  if (!SDL_GL_GetCurrentContext()) {
    log::Error("[Renderer] no current GL context to load functions from");
    return false;
  }
  // Missing names are gathered so that one log line lists them all.
  std::string missing;
  // The cast from a generic function pointer is what every GL loader does.
#define VASKOR_GL_LOAD(ret, name, params)                                               \
  name = reinterpret_cast<ret(GL_APIENTRY*) params>(SDL_GL_GetProcAddress("gl" #name)); \
  if (!name) missing += " gl" #name;
  VASKOR_GL_FUNCTIONS(VASKOR_GL_LOAD)
#undef VASKOR_GL_LOAD
  if (!missing.empty()) {
    log::Error("[Renderer] the GL context lacks:" + missing);
    return false;
  }
  // GetString is itself one of the loaded pointers, so this has to follow the check for missing
  // ones.
  const auto* version = reinterpret_cast<const char*>(GetString(GL_VERSION));
  g_es = version && std::string_view(version).find("OpenGL ES") != std::string_view::npos;
  g_loaded = true;
  return true;
}

// Also false once the context is gone, so late destructors skip their deletes.
bool IsLoaded() {
  return g_loaded && SDL_GL_GetCurrentContext() != nullptr;
}
bool IsEs() {
  return g_es;
}

std::string ContextDescription() {
  if (!g_loaded) return "no GL";
  auto text = [](GLenum name) {
    const auto* value = reinterpret_cast<const char*>(GetString(name));
    return std::string(value ? value : "?");
  };
  return text(GL_VERSION) + ", " + text(GL_RENDERER);
}

void CheckErrors(const char* where) {
  static std::set<std::string, std::less<>> reported;
  // GL can hold several errors at once. All are read even when this place was already reported, or
  // a later check would blame the wrong call.
  for (GLenum error = GetError(); error != GL_NO_ERROR; error = GetError()) {
    if (reported.insert(where).second)
      log::Error("[Renderer] GL error 0x" +
                 [&] {
                   char buffer[16];
                   SDL_snprintf(buffer, sizeof buffer, "%04X", error);
                   return std::string(buffer);
                 }() +
                 " at " + where);
  }
}

}  // namespace engine::gl
