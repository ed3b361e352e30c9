// The game clock. Game time advances by the frame step times the time scale; unscaled time by the
// frame step alone. The time scale belongs to the game (an advert sets 0 and back to 1); the platform's
// pause while the app is in the background stops the whole loop instead and never touches it.
// A loop that rested (drew nothing while nothing changed, engine/core/frame_pacer.h) hands the rest to the
// next frame apart from its step: both clocks advance by it, so a timed wait still takes its seconds, but
// the frame's deltas stay one frame's worth, so nothing that moves by them jumps.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
 public:
  double Time() const { return _time; }                       // game seconds since the run began
  float DeltaTime() const { return static_cast<float>(_delta); }   // game seconds of this frame
  double UnscaledTime() const { return _unscaledTime; }       // real seconds since the run began
  float UnscaledDeltaTime() const { return static_cast<float>(_unscaledDelta); }
  float TimeScale() const { return static_cast<float>(_timeScale); }
  void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0 : static_cast<double>(scale); }  // from the next frame
  std::uint64_t FrameCount() const { return _frame; }         // frames begun, the current one included
  // Real seconds since the frame before began: the step and any rest before it (timers that count real
  // time frame by frame add this, not the delta).
  double UnscaledElapsed() const { return _unscaledDelta + _rest; }

  void BeginFrame(double unscaledStep, double restSeconds = 0.0) {  // the runtime's, once per frame
    ++_frame;
    _rest = restSeconds > 0.0 ? restSeconds : 0.0;
    _unscaledDelta = unscaledStep;
    _unscaledTime += _rest + unscaledStep;
    _delta = unscaledStep * _timeScale;
    _time += _delta + _rest * _timeScale;
  }

 private:
  double _time = 0.0;
  double _delta = 0.0;
  double _unscaledTime = 0.0;
  double _unscaledDelta = 0.0;
  double _rest = 0.0;
  double _timeScale = 1.0;
  std::uint64_t _frame = 0;
};

}  // namespace engine
