#include "engine/sdl/kept_swap.h"

#include <dlfcn.h>

#include <array>
#include <type_traits>

namespace engine::sdl {

namespace {

// GLX's names for what is asked here (GL/glx.h, GL/glxext.h): the X headers are not needed for so little.
constexpr int kBufferSize = 2, kLevel = 3, kDoubleBuffer = 5, kStereo = 6, kAuxBuffers = 7, kRedSize = 8,
              kGreenSize = 9, kBlueSize = 10, kAlphaSize = 11, kDepthSize = 12, kStencilSize = 13, kCaveat = 0x20,
              kVisualType = 0x22, kVisualId = 0x800B, kDrawableType = 0x8010, kRenderType = 0x8011, kConfigId = 0x8013,
              kSwapMethod = 0x8060, kSwapCopy = 0x8062, kSampleBuffers = 100000, kSamples = 100001,
              kSrgbCapable = 0x20B2;

// Everything that makes two configs draw alike.
constexpr std::array kAlike{kBufferSize, kLevel,        kDoubleBuffer, kStereo,        kAuxBuffers,  kRedSize,
                            kGreenSize,  kBlueSize,     kAlphaSize,    kDepthSize,     kStencilSize, kCaveat,
                            kVisualType, kDrawableType, kRenderType,   kSampleBuffers, kSamples,     kSrgbCapable};

struct Glx {
  void* (*currentDisplay)() = nullptr;
  unsigned long (*currentDrawable)() = nullptr;
  void (*queryDrawable)(void*, unsigned long, int, unsigned*) = nullptr;
  void** (*configs)(void*, int, int*) = nullptr;
  int (*attribute)(void*, void*, int, int*) = nullptr;
  void (*free)(void*) = nullptr;  // XFree, for the config list
  int screen = 0;

  // The window's config, or nullptr; `all` holds the screen's configs (to be freed).
  void* Current(void*& display, void**& all, int& count) const {
    display = currentDisplay();
    const unsigned long drawable = display ? currentDrawable() : 0;
    if (!drawable) return nullptr;
    unsigned id = 0;
    queryDrawable(display, drawable, kConfigId, &id);
    all = configs(display, screen, &count);
    for (int i = 0; all && i < count; ++i) {
      int each = 0;
      if (attribute(display, all[i], kConfigId, &each) == 0 && static_cast<unsigned>(each) == id) return all[i];
    }
    return nullptr;
  }
  int Attribute(void* display, void* config, int name) const {
    int value = 0;
    return attribute(display, config, name, &value) == 0 ? value : 0;
  }
};

// GLX from the GL library already loaded (SDL's), or nothing: a symbol looked up by name in a library that
// was not loaded for this window could answer for another window system.
bool LoadGlx(Glx& glx) {
  void* gl = dlopen("libGL.so.1", RTLD_NOW | RTLD_NOLOAD);
  if (!gl) return false;
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  auto find = [](void* library, const char* name, auto& to) {
    to = library ? reinterpret_cast<std::remove_reference_t<decltype(to)>>(dlsym(library, name)) : nullptr;
    return to != nullptr;
  };
  void* (*currentContext)() = nullptr;
  const bool found = find(gl, "glXGetCurrentContext", currentContext) &&
                     find(gl, "glXGetCurrentDisplay", glx.currentDisplay) &&
                     find(gl, "glXGetCurrentDrawable", glx.currentDrawable) &&
                     find(gl, "glXQueryDrawable", glx.queryDrawable) && find(gl, "glXGetFBConfigs", glx.configs) &&
                     find(gl, "glXGetFBConfigAttrib", glx.attribute) && find(x11, "XFree", glx.free);
  int (*defaultScreen)(void*) = nullptr;
  const bool ready = found && currentContext() != nullptr && find(x11, "XDefaultScreen", defaultScreen);
  if (ready && glx.currentDisplay()) glx.screen = defaultScreen(glx.currentDisplay());
  if (x11) dlclose(x11);
  dlclose(gl);  // NOLOAD handles only count the library up: it stays loaded for SDL
  return ready;
}

}  // namespace

bool SwapKeepsBackBuffer() {
  Glx glx;
  if (!LoadGlx(glx)) return false;
  void* display = nullptr;
  void** all = nullptr;
  int count = 0;
  void* config = glx.Current(display, all, count);
  const bool keeps = config && glx.Attribute(display, config, kSwapMethod) == kSwapCopy;
  if (all) glx.free(all);
  return keeps;
}

unsigned long KeepingTwinVisual() {
  Glx glx;
  if (!LoadGlx(glx)) return 0;
  void* display = nullptr;
  void** all = nullptr;
  int count = 0;
  void* config = glx.Current(display, all, count);
  unsigned long twin = 0;
  for (int i = 0; config && twin == 0 && i < count; ++i) {
    if (glx.Attribute(display, all[i], kSwapMethod) != kSwapCopy) continue;
    bool alike = true;
    for (const int name : kAlike)
      alike = alike && glx.Attribute(display, all[i], name) == glx.Attribute(display, config, name);
    if (alike) twin = static_cast<unsigned long>(glx.Attribute(display, all[i], kVisualId));
  }
  if (all) glx.free(all);
  return twin;
}

}  // namespace engine::sdl
