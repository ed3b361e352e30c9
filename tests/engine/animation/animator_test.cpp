/*
 * Runs animators through real Runtime frames of 1/60 s and compares the state they report and the
 * poses they write. In most tests Play() attaches a controller, RunTo() steps to a frame while
 * recording a row for each one, and ExpectRows() checks chosen frames; tests with several objects
 * or runtimes also step by themselves. An animator enters its state at time 0 in the frame it
 * starts, so one that starts in frame 1 at normal speed has run (n - 1)/60 s after frame n. Most
 * expected numbers follow from that. Warnings are gathered with log::Capture and compared as whole
 * texts.
 */
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "tests/engine/animation/animator_fixture.h"

namespace engine {
namespace {

using namespace engine::test;

// [SECTION] normalized time

TEST_F(AnimatorTest, NormalizedTimeOfAClipThatDoesNotLoopPassesOneAndTheStateStays) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Closing", Slide("Close", 0.5f, false, 0.0f, 2.0f));
  Play(controller);
  // Frame 121 comes 120 steps after the start: 2 s, or 4 lengths of the 0.5 s clip.
  RunTo(121);
  ExpectRows(rows, {
                       {1, "Closing", 0.0f, false, 0.0f},   // entered at time 0 in the frame it starts
                       {16, "Closing", 0.5f, false, 1.0f},  // 0.25 s
                       {31, "Closing", 1.0f, false, 2.0f},  // one play-through
                       {46, "Closing", 1.5f, false, 2.0f},  // past the end: the pose holds, the count grows
                       {121, "Closing", 4.0f, false, 2.0f},
                   });
  const auto info = board.GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0);
  EXPECT_FLOAT_EQ(info.length, 0.5f);
  EXPECT_FALSE(info.loop);
  // IsName() compares the name of the state, not that of the clip it plays.
  EXPECT_TRUE(info.IsName("Closing"));
  EXPECT_FALSE(info.IsName("Close"));
}

TEST_F(AnimatorTest, NormalizedTimeOfALoopingClipCountsTheLoops) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Spin", Slide("Spin", 1.0f, true, 0.0f, 10.0f));
  Play(controller);
  // Frame 76 is 1.25 s in: the count reads 1.25 while the pose uses the fraction alone, 0.25 of
  // the way to 10, which is 2.5.
  RunTo(151);
  ExpectRows(rows, {
                       {31, "Spin", 0.5f, false, 5.0f},
                       {76, "Spin", 1.25f, false, 2.5f},  // the pose starts over each loop
                       {151, "Spin", 2.5f, false, 5.0f},  // 2.5 lengths
                   });
  EXPECT_TRUE(board.GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).loop);
}

TEST(AnimatorSpeedTest, AnimatorAndStateSpeedsScaleTheCount) {
  struct Case {
    float animatorSpeed;
    float stateSpeed;
    float expected;  // normalized time after 1 s of a 1 s clip
  };
  // The two speeds multiply: 2 times 0.25 gives 0.5. A negative animator speed does not play
  // backwards; the count stays at 0.
  const Case cases[] = {{1, 1, 1.0f}, {2, 1, 2.0f}, {1, 0.5f, 0.5f}, {2, 0.25f, 0.5f}, {0, 1, 0.0f}, {-1, 1, 0.0f}};
  for (const Case& c : cases) {
    // A runtime for each case, so every animator starts in frame 1 of its own clock.
    Runtime local;
    SceneObject& object = BuildBoard(local);
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Spin", Slide("Spin", 1.0f, false, 0, 1), c.stateSpeed);
    Animator& animator = object.AddComponent<Animator>();
    animator.controller = controller;
    animator.speed = c.animatorSpeed;
    // 61 steps, because the first only starts the animator; the other 60 make up the 1 s.
    for (int i = 0; i < 61; ++i) local.Step(kStep);
    EXPECT_NEAR(c.expected, animator.GetCurrentAnimatorStateInfo(0).normalizedTime, kTolerance)
        << "animator " << c.animatorSpeed << ", state " << c.stateSpeed;
  }
}

TEST_F(AnimatorTest, AnEmptyStateCountsSecondsAndHoldsThePose) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Shown", Hold("Shown", 10.0f));
  // A state without a clip is given a length of 1 s, so its normalized time equals the seconds
  // spent in it.
  controller->AddState("Idle", nullptr);
  controller->AddTrigger("Rest");
  controller->AddTransition({.from = "Shown", .to = "Idle", .trigger = "Rest", .duration = 0.25f});
  Animator& animator = Play(controller);
  RunTo(5);
  // Set after frame 5, so frame 6 takes it and the blend begins. The source state is reported
  // until the blend ends 15 frames later, in frame 21. Idle already stands at 0.25 by then,
  // because its time runs during the blend.
  animator.SetTrigger("Rest");
  RunTo(80);
  ExpectRows(rows, {
                       {5, "Shown", 4.0f / 60.0f, false, 10.0f},
                       {6, "Shown", 5.0f / 60.0f, true, 10.0f},
                       {13, "Shown", 12.0f / 60.0f, true, 10.0f},    // blending towards the held pose changes nothing
                       {21, "Idle", 0.25f, false, 10.0f},            // 1 s per play-through
                       {80, "Idle", 0.25f + 59.0f / 60.0f, false, 10.0f},
                   });
  const auto info = animator.GetCurrentAnimatorStateInfo(0);
  EXPECT_FLOAT_EQ(info.length, 1.0f);
  EXPECT_FALSE(info.loop);
}

TEST(AnimatorStartTest, EvaluationBeginsInTheFrameTheAnimatorStarts) {
  // Adds an animator from its per-frame step, as game code does with objects made mid-frame.
  class Spawner : public ComponentOf<Spawner> {
   public:
    std::shared_ptr<AnimatorController> controller;
    int spawnFrame = 0;

   protected:
    void OnFrame() override {
      // An exact match on the frame number makes it spawn once, not in each later frame.
      if (static_cast<int>(GameClock().FrameCount()) != spawnFrame) return;
      auto& animator = Owner().AddComponent<Animator>();
      animator.controller = controller;
    }
  };
  Runtime runtime;
  SceneObject& board = BuildBoard(runtime);
  // Both boards play the same controller, while each animator keeps its own time.
  SceneObject& hidden = BuildBoard(runtime);
  hidden.SetActive(false);
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Closing", Slide("Close", 1.0f, false, 0.0f, 6.0f));
  auto& spawner = board.AddComponent<Spawner>();
  spawner.controller = controller;
  spawner.spawnFrame = 3;
  // Added to an inactive object, so it does not start until the object is switched on.
  hidden.AddComponent<Animator>().controller = controller;
  std::vector<float> spawned;
  std::vector<float> shown;
  for (int frame = 1; frame <= 12; ++frame) {
    // Switched before the step, so the change already counts in that frame.
    if (frame == 6 || frame == 11) hidden.SetActive(true);
    if (frame == 9) hidden.SetActive(false);
    runtime.Step(kStep);
    const Animator* animator = board.GetComponent<Animator>();
    // The clip lasts 1 s, so normalized time times 60 is the number of frames run. The animator is
    // looked up each time because it does not exist before frame 3.
    spawned.push_back(animator ? animator->GetCurrentAnimatorStateInfo(0).normalizedTime * 60.0f : -1.0f);
    shown.push_back(LidOf(hidden).LocalPosition().x * 10.0f);  // 6 units per second: 0.1 per frame
  }
  // Frames the animator has run, after each frame: -1 while there is none.
  const std::vector<float> spawnedRows = {-1, -1, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  // Inactive until frame 6, again in frames 9 and 10: it starts, pauses and resumes where it was.
  const std::vector<float> shownRows = {0, 0, 0, 0, 0, 0, 1, 2, 2, 2, 3, 4};
  for (std::size_t i = 0; i < spawnedRows.size(); ++i) {
    EXPECT_NEAR(spawned[i], spawnedRows[i], 1e-3f) << "made mid-frame; frame " << i + 1;
    EXPECT_NEAR(shown[i], shownRows[i], 1e-3f) << "switched on and off; frame " << i + 1;
  }
}

// [SECTION] targets and poses

TEST_F(AnimatorTest, PoseAtKeyTimesEqualsTheKeysAndIsInterpolatedBetween) {
  const Quat quarterY = AngleAxis(90, {0, 1, 0});
  auto clip = MakeClip("Lift", 1.0f, false);
  clip->AddPositionCurve(kLidPath, {{0.0f, {0, 0, 0}}, {0.5f, {2, 4, 0}}, {1.0f, {2, 4, -6}}});
  clip->AddRotationCurve(kLidPath, {{0.0f, QuatIdentity()}, {1.0f, quarterY}});
  // SmoothStep sits on the last key, where no stretch begins, so it has no effect: at a quarter x
  // is 1.25, not the 1.15625 it would give.
  clip->AddScaleCurve(kLidPath, {{0.0f, Vec3(1)}, {1.0f, {2, 3, 4}, KeyEase::SmoothStep}});
  // Cover is the lid's parent. The test reads local scales, so this growth does not show in the
  // lid's numbers.
  clip->AddScaleCurve("Cover", {{0.0f, Vec3(1)}, {1.0f, Vec3(5)}});
  // An empty path means the object that carries the animator, here the board itself.
  clip->AddPositionCurve("", {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 3}}});
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Lift", clip);
  Play(controller);
  struct Case {
    int frame;
    Vec3 position;
    float angleY;
    Vec3 scale;  // the lid's; the first key's ease is linear
    float coverScale;
    float boardZ;
  };
  const Case cases[] = {
      {1, {0, 0, 0}, 0.0f, Vec3(1), 1.0f, 0.0f},
      {16, {1, 2, 0}, 22.5f, {1.25f, 1.5f, 1.75f}, 2.0f, 0.75f},
      {31, {2, 4, 0}, 45.0f, {1.5f, 2.0f, 2.5f}, 3.0f, 1.5f},
      {46, {2, 4, -3}, 67.5f, {1.75f, 2.5f, 3.25f}, 4.0f, 2.25f},
      {61, {2, 4, -6}, 90.0f, {2, 3, 4}, 5.0f, 3.0f},
      {90, {2, 4, -6}, 90.0f, {2, 3, 4}, 5.0f, 3.0f},
  };
  // RunTo() cannot go back, so the cases must be in ascending frame order; an earlier frame would
  // be checked against the current pose.
  for (const Case& c : cases) {
    RunTo(c.frame);
    const Vec3 position = lid.LocalPosition();
    const Vec3 scale = lid.LocalScale();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(c.position[axis], position[axis], kTolerance) << "frame " << c.frame << " axis " << axis;
      EXPECT_NEAR(c.scale[axis], scale[axis], kTolerance) << "frame " << c.frame << " axis " << axis;
    }
    EXPECT_NEAR(std::abs(glm::dot(AngleAxis(c.angleY, {0, 1, 0}), lid.LocalRotation())), 1.0f, kTolerance)
        << "frame " << c.frame;
    EXPECT_NEAR(board.FindChild("Cover")->LocalScale().x, c.coverScale, kTolerance) << "frame " << c.frame;
    EXPECT_NEAR(board.LocalPosition().z, c.boardZ, kTolerance) << "frame " << c.frame;
  }
}

TEST_F(AnimatorTest, MissingCurveTargetWarnsOnceAndTheOtherCurvesPlay) {
  log::Capture capture;
  auto clip = MakeClip("Close", 1.0f, true);
  // Two curves aim at this missing path and together cause one warning.
  clip->AddPositionCurve("Cover/Hinge", {{0.0f, Vec3(0)}, {1.0f, Vec3(1)}});
  clip->AddRotationCurve("Cover/Hinge", {{0.0f, QuatIdentity()}});
  clip->AddPositionCurve(kLidPath, {{0.0f, Vec3(0)}, {1.0f, {4, 0, 0}}});
  // The trailing slash makes this a path of its own that finds nothing; it is not read as "Cover".
  clip->AddPositionCurve("Cover/", {{0.0f, Vec3(0)}});
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Closing", clip);
  // The same clip in a second state: entering it must not repeat the warnings already given.
  controller->AddState("Again", clip);
  controller->AddTrigger("Go");
  controller->AddTransition({.from = "Closing", .to = "Again", .trigger = "Go", .duration = 0.2f});
  Animator& animator = Play(controller);
  RunTo(31);
  animator.SetTrigger("Go");
  RunTo(120);
  const std::vector<std::string> expected = {
      "[Animator] \"Board\" has no object at \"Cover/Hinge\"; its curves are skipped",
      "[Animator] \"Board\" has no object at \"Cover/\"; its curves are skipped",
  };
  // Compares the full list in order, so a repeated or additional warning fails too.
  EXPECT_EQ(capture.Texts(log::Level::Warning), expected);
  // "Again" was entered at frame 32, so at frame 120 it has run 88 frames: 28/60 into its third loop.
  EXPECT_NEAR(lid.LocalPosition().x, 4.0f * 28.0f / 60.0f, kTolerance) << "the curve with a target plays";

  // A new controller resolves its paths anew.
  capture.Clear();
  auto other = std::make_shared<AnimatorController>();
  other->AddState("Closing", clip);
  // Replaced while the animator is running; the next frame picks it up without any other call.
  animator.controller = other;
  RunTo(130);
  EXPECT_EQ(capture.Count(expected[0]), 1);
}

TEST_F(AnimatorTest, DestroyedTargetsAndAnimatorsLeaveCleanly) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Closing", Slide("Close", 1.0f, true, 0.0f, 1.0f));
  Animator& animator = Play(controller);
  RunTo(10);
  // From here on the fixture's lid reference is no longer usable. RunTo() reads it after each
  // frame, so the rest of the test calls Step() directly.
  runtime.Destroy(lid);
  runtime.Step(kStep);
  runtime.Step(kStep);  // the lid is gone: its curve is skipped
  auto& system = runtime.GetSystem<AnimationSystem>();
  EXPECT_EQ(system.AnimatorCount(), 1);
  // The count is read after the next step, in which the destruction has taken effect.
  runtime.Destroy(animator);
  runtime.Step(kStep);
  EXPECT_EQ(system.AnimatorCount(), 0);
  // One more frame with no animator left in the system.
  runtime.Step(kStep);
}

TEST_F(AnimatorTest, CopyOfAnAnimatedObjectStartsFreshAndDrivesItsOwnChildren) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Closing", Slide("Close", 1.0f, false, 0.0f, 6.0f));
  Animator& original = Play(controller);
  RunTo(31);
  // At this moment the original is halfway and its lid, which is copied along, stands at 3.
  SceneObject& copy = runtime.Instantiate(board);
  Animator* copied = copy.GetComponent<Animator>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->controller, controller) << "the scene-set controller is shared";
  runtime.Step(kStep);  // the copy starts in this frame
  EXPECT_FLOAT_EQ(copied->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  EXPECT_NEAR(original.GetCurrentAnimatorStateInfo(0).normalizedTime, 31.0f / 60.0f, kTolerance);
  // The copied lid was at 3, so 0 shows that the copy's animator wrote to its own child from its
  // own start.
  EXPECT_FLOAT_EQ(LidOf(copy).LocalPosition().x, 0.0f);
  // The original has run 31 frames at 0.1 per frame, undisturbed by the copy.
  EXPECT_NEAR(lid.LocalPosition().x, 3.1f, kTolerance);
  // After 30 more frames the copy is at 0.5 of its clip, 3.0, while the original is at 61/60 and
  // holds its end pose at 6.
  for (int i = 0; i < 30; ++i) runtime.Step(kStep);
  EXPECT_NEAR(LidOf(copy).LocalPosition().x, 3.0f, kTolerance);
  EXPECT_NEAR(lid.LocalPosition().x, 6.0f, kTolerance);
}

// [SECTION] misuse from outside the animator's data

TEST_F(AnimatorTest, UnknownTriggersAndOtherLayersWarnOnceAndChangeNothing) {
  log::Capture capture;
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Open", nullptr);
  controller->AddState("Closing", nullptr);
  controller->AddTrigger("StartCloseCodeHider");
  controller->AddTransition({.from = "Open", .to = "Closing", .trigger = "StartCloseCodeHider"});
  Animator& animator = Play(controller);
  // Spelled with one d more than the declared trigger. The warning is given once for each unknown
  // name, so two sets and a reset of this one share a single line.
  animator.SetTrigger("StartCloseCodeHidder");
  animator.SetTrigger("StartCloseCodeHidder");
  animator.ResetTrigger("StartCloseCodeHidder");
  animator.SetTrigger("Shut");
  RunTo(3);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Open"));
  const Animator::StateInfo other = animator.GetCurrentAnimatorStateInfo(1);
  EXPECT_EQ(other.name, "");
  // The empty state of another layer matches no name, not even its own empty one.
  EXPECT_FALSE(other.IsName(""));
  EXPECT_FLOAT_EQ(other.normalizedTime, 0.0f);
  EXPECT_FALSE(animator.IsInTransition(2));
  // Layers 1, 2 and -1 have all been asked for by now, and they share one warning.
  animator.GetCurrentAnimatorStateInfo(-1);
  const std::vector<std::string> expected = {
      "[Animator] Unknown trigger \"StartCloseCodeHidder\" on \"Board\"; ignored",
      "[Animator] Unknown trigger \"Shut\" on \"Board\"; ignored",
      "[Animator] \"Board\" has layer 0 only; other layers read as an empty state, never in transition",
  };
  EXPECT_EQ(capture.Texts(log::Level::Warning), expected);

  // A reset trigger is not consumed later.
  animator.SetTrigger("StartCloseCodeHider");
  animator.ResetTrigger("StartCloseCodeHider");
  RunTo(6);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Open"));
}

TEST_F(AnimatorTest, EditingTheControllerRestartsInTheDefaultStateAndKeepsSetTriggers) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Open", nullptr);
  controller->AddState("Closing", Slide("Close", 1.0f, false, 0.0f, 6.0f));
  controller->AddTrigger("StartCloseCodeHider");
  Animator& animator = Play(controller);
  // Set before the first frame, when no transition uses it. It stays set through 20 frames because
  // only a transition or a reset takes it away.
  animator.SetTrigger("StartCloseCodeHider");
  RunTo(20);
  EXPECT_TRUE(animator.IsTriggerSet("StartCloseCodeHider")) << "no transition needs it yet";
  // Changes the controller the animator is already playing. In frame 21 it restarts in Open and,
  // in that same frame, the waiting trigger takes it to Closing at time 0; no duration is given,
  // so there is no blend to see.
  controller->AddTransition({.from = "Open", .to = "Closing", .trigger = "StartCloseCodeHider"});
  RunTo(21);
  ExpectRows(rows, {{20, "Open", 19.0f / 60.0f, false, 0.0f}, {21, "Closing", 0.0f, false, 0.0f}});
  RunTo(31);
  // Ten frames after entering Closing: 10/60 of the way to 6 is 1.
  EXPECT_NEAR(lid.LocalPosition().x, 1.0f, kTolerance);
}

}  // namespace
}  // namespace engine
