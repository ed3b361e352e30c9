// Decibels and linear gain. The mixer's exposed volumes are in decibels; -80 dB and below is the
// conventional "off" of a volume control, so it maps to silence exactly instead of to 0.0001.
#pragma once

#include <cmath>

namespace engine {

inline constexpr float kSilentDecibels = -80.0f;  // at or below: no sound at all
inline constexpr float kMaxDecibels = 20.0f;      // the loudest an exposed volume may be set

// 0 dB → 1, -6.02 dB → 0.5, -20 dB → 0.1, +6 dB → ~2; -80 dB and below (and NaN) → 0.
inline float DecibelsToGain(float decibels) {
  if (!(decibels > kSilentDecibels)) return 0.0f;
  return std::pow(10.0f, decibels / 20.0f);
}

// The inverse; a gain of 0 (or less) gives kSilentDecibels.
inline float GainToDecibels(float gain) {
  if (!(gain > 0.0f)) return kSilentDecibels;
  const float decibels = 20.0f * std::log10(gain);
  return decibels < kSilentDecibels ? kSilentDecibels : decibels;
}

}  // namespace engine
