// The loop's decision to draw (FramePacer with Runtime::SecondsToNextFrame) on a simulated clock: a still
// runtime draws nothing, a timed wait wakes it on time and still takes its seconds, a long rest is no long
// step, requests and one-frame waits keep frames coming, and a time scale of 0 stops game-time waits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/frame_pacer.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

class Waiter : public ComponentOf<Waiter> {};

// Asks for a frame in each of its frames while `frames` is above 0.
class Mover : public ComponentOf<Mover> {
 public:
  int frames = 0;

 protected:
  void OnFrame() override {
    if (frames > 0) {
      --frames;
      GetRuntime().RequestFrame();
    }
  }
};

// The window loop's shape: check, wait (the simulated clock jumps to the wake-up), draw.
class PacedLoop {
 public:
  explicit PacedLoop(Runtime& runtime) : _runtime(runtime) {}
  double now = 0.0;
  std::vector<double> frames;  // simulated times at which frames were drawn
  std::vector<FramePacer::Step> steps;

  void RunUntil(double end) {
    while (now < end) {
      const double toNext = _runtime.SecondsToNextFrame();
      if (!_pacer.Check(now, toNext)) {
        const double wait = _pacer.WaitSeconds(now, toNext);
        now = std::isinf(wait) ? end : std::min(now + wait, end);
        if (!_pacer.Check(now, _runtime.SecondsToNextFrame())) continue;
      }
      const FramePacer::Step step = _pacer.Begin(now);
      _runtime.Step(step.seconds, step.restSeconds);
      steps.push_back(step);
      frames.push_back(now);
      now += 1.0 / 60.0;  // the frame takes a display frame
    }
  }
  void Wake() { _pacer.Wake(); }

 private:
  Runtime& _runtime;
  FramePacer _pacer;
};

TEST(FramePacer, AStillRuntimeDrawsItsFirstFrameThenNothing) {
  Runtime runtime;
  runtime.CreateObject("still").AddComponent<Waiter>();
  PacedLoop loop(runtime);
  loop.RunUntil(30.0);
  EXPECT_EQ(loop.frames.size(), 1u);
  EXPECT_TRUE(std::isinf(runtime.SecondsToNextFrame()));
  loop.Wake();  // an event: one frame, then rest again
  loop.RunUntil(60.0);
  EXPECT_EQ(loop.frames.size(), 2u);
}

TEST(FramePacer, ATimedWaitWakesTheLoopOnTimeAndTheRestIsNoLongStep) {
  Runtime runtime;
  Waiter& owner = runtime.CreateObject("owner").AddComponent<Waiter>();
  std::vector<double> resumed;  // game time at each resumption
  PacedLoop loop(runtime);
  loop.RunUntil(0.5);  // the first frame, then rest
  owner.StartSequence([](Runtime& r, std::vector<double>& out) -> Sequence {
    co_await WaitSeconds{3.0f};
    out.push_back(r.GetClock().Time());
    co_await WaitRealSeconds{2.0f};
    out.push_back(r.GetClock().Time());
  }(runtime, resumed));
  const double started = runtime.GetClock().Time();
  loop.Wake();
  loop.RunUntil(20.0);
  ASSERT_EQ(resumed.size(), 2u);
  EXPECT_NEAR(resumed[0] - started, 3.0, 1.0 / 60.0 + 1e-6);
  EXPECT_NEAR(resumed[1] - resumed[0], 2.0, 1.0 / 60.0 + 1e-6);
  // Three frames after the start: the woken one, and one at each due time; each a step of one frame at most.
  EXPECT_EQ(loop.frames.size(), 4u);
  for (const FramePacer::Step& step : loop.steps) EXPECT_LE(step.seconds, 1.0 / 60.0 + 1e-9);
  EXPECT_GT(loop.steps.back().restSeconds, 1.9);
  // The clock kept real time: it stands where the loop's clock does, less the first frame's step.
  EXPECT_NEAR(runtime.GetClock().UnscaledTime() - loop.steps.front().seconds, loop.frames.back(), 1e-9);
}

TEST(FramePacer, RequestsAndOneFrameWaitsKeepFramesComingUntilTheyStop) {
  Runtime runtime;
  Mover& mover = runtime.CreateObject("mover").AddComponent<Mover>();
  PacedLoop loop(runtime);
  loop.RunUntil(0.5);
  ASSERT_EQ(loop.frames.size(), 1u);
  mover.frames = 30;
  loop.Wake();
  loop.RunUntil(10.0);
  EXPECT_EQ(loop.frames.size(), 1u + 31u);  // 30 asking frames and the one that follows the last ask
  for (std::size_t i = 2; i < loop.steps.size(); ++i) EXPECT_NEAR(loop.steps[i].seconds, 1.0 / 60.0, 1e-9);

  int resumed = 0;
  mover.StartSequence([](int& count) -> Sequence {
    for (int i = 0; i < 10; ++i) {
      co_await NextFrame{};
      ++count;
    }
  }(resumed));
  loop.Wake();
  loop.RunUntil(20.0);
  EXPECT_EQ(resumed, 10);
  EXPECT_EQ(loop.frames.size(), 1u + 31u + 10u);  // one frame a wait, none once the sequence ended
}

TEST(FramePacer, AtATimeScaleOfZeroOnlyRealTimeWaitsAreDue) {
  Runtime runtime;
  Waiter& owner = runtime.CreateObject("owner").AddComponent<Waiter>();
  PacedLoop loop(runtime);
  loop.RunUntil(0.1);
  runtime.GetClock().SetTimeScale(0.0f);
  bool gameDone = false;
  owner.StartSequence([](bool& done) -> Sequence {
    co_await WaitSeconds{1.0f};
    done = true;
  }(gameDone));
  loop.Wake();
  loop.RunUntil(30.0);
  EXPECT_FALSE(gameDone);
  EXPECT_EQ(loop.frames.size(), 2u);
  EXPECT_TRUE(std::isinf(runtime.SecondsToNextFrame()));
}

TEST(FramePacer, WhileDrawingFrameAfterFrameAStallStepsAtMostTheLimit) {
  FramePacer pacer;
  pacer.Begin(0.0);
  EXPECT_NEAR(pacer.Begin(0.02).seconds, 0.02, 1e-12);  // no rest between: the real step
  const FramePacer::Step stall = pacer.Begin(1.0);
  EXPECT_DOUBLE_EQ(stall.seconds, 0.1);
  EXPECT_EQ(stall.restSeconds, 0.0);
  FramePacer::Options always;
  always.drawEveryFrame = true;
  FramePacer eager(always);
  eager.Begin(0.0);
  EXPECT_TRUE(eager.Check(0.001, std::numeric_limits<double>::infinity()));
}

}  // namespace
}  // namespace engine
