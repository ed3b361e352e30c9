/*
 * Decides whether endless decoration should stand still: a stored integer wins, otherwise the
 * platform's preference applies.
 */
#include "engine/platform/motion.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "engine/core/log.h"
#include "engine/platform/preference_store.h"

namespace engine {

bool PlatformPrefersReducedMotion() {
#ifdef __EMSCRIPTEN__
  // The script runs once, at the first call; a preference changed later is not noticed until the
  // page is loaded again.
  static const bool prefers = emscripten_run_script_int(
                                  "(typeof matchMedia === 'function' && "
                                  "matchMedia('(prefers-reduced-motion: reduce)').matches) ? 1 : 0") != 0;
  return prefers;
#else
  return false;
#endif
}

bool ReduceMotion() {
  if (HasCurrentPrefs()) {
    const PreferenceStore& prefs = Prefs();
    if (const std::optional<int> stored = prefs.TryGetInt(kReduceMotionKey)) return *stored != 0;
    static bool warned = false;
    // TryGetInt() is empty both for a missing key and for a stored string; HasKey() tells them
    // apart, so only the string is warned about, once per run.
    if (prefs.HasKey(kReduceMotionKey) && !warned) {
      warned = true;
      log::Warning("[Motion] ReduceMotion holds no integer; using the platform's default");
    }
  }
  return PlatformPrefersReducedMotion();
}

}  // namespace engine
