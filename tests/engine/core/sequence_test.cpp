// Timed sequences: start inside the starting call, waits in game time, real time, frames and
// end of frame, the time scale, stopping, and dying with the owner.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/core/probe.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// Records the frame in which each step of a sequence ran.
struct Trace {
  Runtime* runtime = nullptr;
  Journal rows;
  void Mark(const std::string& what) {
    rows.push_back(what + "@" + std::to_string(runtime->GetClock().FrameCount()));
  }
};

// Marks its own destruction, to see a sequence's frame go away.
struct Guard {
  Trace* trace;
  ~Guard() { trace->Mark("gone"); }
};

class Keeper : public ComponentOf<Keeper> {};

// Records the render and end-of-frame order.
class RenderMark : public RuntimeSystem {
 public:
  Trace* trace = nullptr;
  void OnRender(Runtime&) override {
    if (trace) trace->Mark("render");
  }
};

class SequenceTest : public ::testing::Test {
 protected:
  SequenceTest() { trace.runtime = &runtime; }
  Keeper& MakeOwner() { return runtime.CreateObject("Owner").AddComponent<Keeper>(); }
  void Frames(int n, double step = kStep) {
    for (int i = 0; i < n; ++i) runtime.Step(step);
  }
  Runtime runtime;
  Trace trace;
};

Sequence WaitThenMark(Trace& trace, float seconds) {
  trace.Mark("start");
  co_await WaitSeconds{seconds};
  trace.Mark("after");
}

TEST_F(SequenceTest, RunsInsideTheStartingCallUpToItsFirstWait) {
  Keeper& owner = MakeOwner();
  owner.StartSequence(WaitThenMark(trace, 1.0f));
  EXPECT_THAT(trace.rows, ElementsAre("start@0"));
  EXPECT_EQ(owner.RunningSequenceCount(), 1);
}

TEST_F(SequenceTest, GameSecondsWaitResumesOnTheFrameThatReachesIt) {
  Frames(1, 0.25);  // frame 1, game time 0.25
  Keeper& owner = MakeOwner();
  owner.StartSequence(WaitThenMark(trace, 1.0f));
  Frames(3, 0.25);  // 0.5, 0.75, 1.0
  EXPECT_THAT(trace.rows, ElementsAre("start@1"));
  Frames(1, 0.25);  // 1.25: one second after the start
  EXPECT_THAT(trace.rows, ElementsAre("start@1", "after@5"));
  EXPECT_EQ(owner.RunningSequenceCount(), 0);
}

TEST_F(SequenceTest, AWaitOfWholeFrameStepsIsDueOnItsLastFrame) {
  Keeper& owner = MakeOwner();
  owner.StartSequence(WaitThenMark(trace, 0.1f));  // six steps of 1/60 s
  Frames(6);
  EXPECT_THAT(trace.rows, ElementsAre("start@0", "after@6"));
}

TEST_F(SequenceTest, TimeScaleZeroFreezesGameWaitsButNotRealWaits) {
  Keeper& owner = MakeOwner();
  owner.StartSequence(WaitThenMark(trace, 1.0f));
  owner.StartSequence([](Trace& t) -> Sequence {
    co_await WaitRealSeconds{1.0f};
    t.Mark("real");
  }(trace));
  runtime.GetClock().SetTimeScale(0.0f);
  Frames(240);  // four real seconds at a standstill
  EXPECT_THAT(trace.rows, ElementsAre("start@0", "real@60"));
  runtime.GetClock().SetTimeScale(1.0f);
  Frames(60);
  EXPECT_THAT(trace.rows, ElementsAre("start@0", "real@60", "after@300"));
}

TEST_F(SequenceTest, ZeroSecondWaitAndNextFrameResumeInTheNextFrame) {
  Keeper& owner = MakeOwner();
  owner.StartSequence([](Trace& t) -> Sequence {
    co_await NextFrame{};
    t.Mark("next");
    co_await WaitSeconds{0.0f};
    t.Mark("zero");
  }(trace));
  Frames(2);
  EXPECT_THAT(trace.rows, ElementsAre("next@1", "zero@2"));
}

TEST_F(SequenceTest, EndOfFrameResumesAfterRenderAndFromItselfAtTheNextEnd) {
  runtime.GetSystem<RenderMark>().trace = &trace;
  Frames(1);
  trace.rows.clear();
  Keeper& owner = MakeOwner();
  owner.StartSequence([](Trace& t) -> Sequence {
    co_await EndOfFrame{};
    t.Mark("end1");
    co_await EndOfFrame{};  // issued during the end-of-frame phase
    t.Mark("end2");
  }(trace));
  Frames(2);
  EXPECT_THAT(trace.rows, ElementsAre("render@2", "end1@2", "render@3", "end2@3"));
}

TEST_F(SequenceTest, NestedSequenceRunsAsOneStep) {
  Keeper& owner = MakeOwner();
  auto inner = [](Trace& t) -> Sequence {
    t.Mark("inner-start");
    co_await NextFrame{};
    t.Mark("inner-end");
  };
  owner.StartSequence([](Trace& t, auto makeInner) -> Sequence {
    t.Mark("outer-start");
    co_await makeInner(t);
    t.Mark("outer-end");
  }(trace, inner));
  Frames(1);
  EXPECT_THAT(trace.rows, ElementsAre("outer-start@0", "inner-start@0", "inner-end@1", "outer-end@1"));
}

TEST_F(SequenceTest, StoppingEndsSequencesAndFreesThem) {
  Keeper& owner = MakeOwner();
  auto waiting = [](Trace& t, std::string name) -> Sequence {
    Guard guard{&t};
    co_await WaitSeconds{0.5f};
    t.Mark(name);
  };
  const SequenceId first = owner.StartSequence(waiting(trace, "first"));
  owner.StartSequence(waiting(trace, "second"));
  owner.StopSequence(first);
  EXPECT_THAT(trace.rows, ElementsAre("gone@0"));
  owner.StopAllSequences();
  EXPECT_THAT(trace.rows, ElementsAre("gone@0", "gone@0"));
  Frames(60);
  EXPECT_THAT(trace.rows, ElementsAre("gone@0", "gone@0"));
}

TEST_F(SequenceTest, SequenceDiesWithItsOwnerAtTheFlush) {
  Keeper& owner = MakeOwner();
  owner.StartSequence([](Trace& t) -> Sequence {
    Guard guard{&t};
    for (;;) {
      co_await NextFrame{};
      t.Mark("tick");
    }
  }(trace));
  Frames(1);
  runtime.Destroy(owner.Owner());
  Frames(3);
  // The tick of the frame in which it was removed still runs; then the frame goes with the owner.
  EXPECT_THAT(trace.rows, ElementsAre("tick@1", "tick@2", "gone@2"));
}

TEST_F(SequenceTest, SequenceMayStopItselfAndStartOthers) {
  Keeper& owner = MakeOwner();
  owner.StartSequence([](Trace& t, Keeper& self) -> Sequence {
    Guard guard{&t};
    co_await NextFrame{};
    self.StartSequence(WaitThenMark(t, 0.0f));
    self.StopAllSequences();  // stops the new one and this one; this one ends when it suspends
    co_await NextFrame{};
    t.Mark("never");
  }(trace, owner));
  Frames(3);
  EXPECT_THAT(trace.rows, ElementsAre("start@1", "gone@1"));
  EXPECT_EQ(owner.RunningSequenceCount(), 0);
}

}  // namespace
}  // namespace engine::testing
