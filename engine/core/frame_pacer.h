// FramePacer: the loop's decision whether to draw. A window loop asks it before every frame; it says to draw
// when the runtime wants a frame (engine/core/runtime.h, "frames wanted": something animates, a timed wait
// is due, a touch is held, a scene loads) or something from outside woke it (an event: input, the window
// shown again), and otherwise how long the loop may wait for an event. So a still screen draws nothing and
// the loop sleeps until the next event or the next timed change.
//
//   FramePacer pacer({.period = 1.0 / 60.0});
//   while (running) {
//     if (!pacer.Check(Now(), runtime.SecondsToNextFrame())) { WaitForEvent(pacer.WaitSeconds(...)); continue; }
//     const FramePacer::Step step = pacer.Begin(Now());
//     runtime.Step(step.seconds, step.restSeconds);
//   }
//
// The step after a rest is one frame period at most; the rest of the time waited goes to the clock as rest
// (engine/core/clock.h), so a long wait is no long frame step and a timed wait still takes its seconds.
// While frames follow each other the step is the real time between them, at most maxStep (a stall).
#pragma once

namespace engine {

class FramePacer {
 public:
  struct Options {
    double period = 1.0 / 60.0;   // seconds of one frame of the display
    double maxStep = 0.1;         // the longest step while drawing frame after frame
    bool drawEveryFrame = false;  // never rest (benchmarks that measure every frame's cost)
  };
  struct Step {
    double seconds = 0.0;      // the frame's step
    double restSeconds = 0.0;  // real time rested before it, drawing nothing
  };

  FramePacer() : FramePacer(Options{}) {}
  explicit FramePacer(Options options) : _options(options) {}

  const Options& GetOptions() const { return _options; }
  void SetDrawEveryFrame(bool always) { _options.drawEveryFrame = always; }
  void Wake() { _woken = true; }  // an event came: the next check draws
  // Starts over at `now` after a pause: the time away is neither step nor rest.
  void Restart(double now);
  // Whether to draw a frame at `now` (real seconds); secondsToNext: the runtime's SecondsToNextFrame()
  // after its last frame. A no is a rest: the frame drawn next counts the time since as rest.
  bool Check(double now, double secondsToNext);
  // How long the loop may wait for an event before it checks again (infinity: until an event).
  double WaitSeconds(double now, double secondsToNext) const;
  Step Begin(double now);  // a frame starts at `now`: its step
  double LastFrameStart() const { return _lastStart; }

 private:
  Options _options;
  double _lastStart = 0.0;
  bool _started = false;
  bool _woken = true;
  bool _rested = false;
};

}  // namespace engine
