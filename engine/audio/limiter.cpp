#include "engine/audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

Limiter::Limiter(int sampleRate, float releaseSeconds)
    : _release(1.0f - std::exp(-1.0f / (releaseSeconds * static_cast<float>(sampleRate)))) {}

void Limiter::Process(float* interleavedStereo, int frames) {
  for (int i = 0; i < frames; ++i) {
    float& left = interleavedStereo[2 * i];
    float& right = interleavedStereo[2 * i + 1];
    const float peak = std::fmax(std::fabs(left), std::fabs(right));
    const float needed = peak > kCeiling ? kCeiling / peak : 1.0f;
    // Instant attack: the sample that needs less gain gets it in the same frame, so nothing overshoots.
    float recovered = _gain + (1.0f - _gain) * _release;
    if (recovered > 0.999999f) recovered = 1.0f;  // the approach to 1 would otherwise stall one ulp short
    _gain = std::fmin(needed, recovered);
    if (_gain < 1.0f) {
      // The clamp only catches the rounding of peak × (ceiling / peak), which can land one ulp above.
      left = std::clamp(left * _gain, -kCeiling, kCeiling);
      right = std::clamp(right * _gain, -kCeiling, kCeiling);
    }
  }
}

}  // namespace engine
