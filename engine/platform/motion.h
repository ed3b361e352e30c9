// The "Reduce motion" setting players know from their phones: int "ReduceMotion" in the preference store
// (1 on, 0 off). With it on, decoration that moves for ever (a backdrop, a pulsing glow) stands still, so a
// still screen rests (draws nothing); timed sequences keep their timings. Missing, it follows the platform:
// in a browser the page's prefers-reduced-motion, elsewhere off.
#pragma once

#include <string_view>

namespace engine {

inline constexpr std::string_view kReduceMotionKey = "ReduceMotion";

bool ReduceMotion();                  // the setting (the platform's default when missing or without a store)
bool PlatformPrefersReducedMotion();  // the browser's prefers-reduced-motion; false elsewhere

}  // namespace engine
