/*
 * Decides from the caller's time readings whether to draw, and splits the time since the last
 * frame start into step and rest. A refused Check sets _rested, which the next Begin reads and
 * clears.
 */
#include "engine/core/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A wait that ends this close before its due time counts as due: timers wake to the millisecond.
constexpr double kEarly = 0.0005;
}  // namespace

void FramePacer::Restart(double now) {
  _lastStart = now;
  _started = true;
  _woken = true;
  _rested = false;
}

bool FramePacer::Check(double now, double secondsToNext) {
  if (_options.drawEveryFrame || _woken || !_started) return true;
  if (now + kEarly >= _lastStart + secondsToNext) return true;
  _rested = true;
  return false;
}

double FramePacer::WaitSeconds(double now, double secondsToNext) const {
  if (std::isinf(secondsToNext)) return secondsToNext;
  return std::max(_lastStart + secondsToNext - now, 0.0);
}

FramePacer::Step FramePacer::Begin(double now) {
  Step step;
  const double elapsed = _started ? std::max(now - _lastStart, 0.0) : _options.period;
  // After 2 s of rest with a 1/60 s period, the step is about 0.017 s and the rest 1.983 s;
  // without a rest, time beyond maxStep is dropped.
  if (_rested) {
    step.seconds = std::min(elapsed, _options.period);
    step.restSeconds = elapsed - step.seconds;
  } else {
    step.seconds = std::min(elapsed, _options.maxStep);
  }
  _lastStart = now;
  _started = true;
  _woken = false;
  _rested = false;
  return step;
}

}  // namespace engine
