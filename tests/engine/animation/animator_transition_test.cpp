/*
 * Steps an animator at 60 frames a second and checks on which frame a state change starts, how the
 * poses blend meanwhile and when the destination becomes current. The first evaluation stands at
 * time 0, so frame n shows (n - 1) / 60 s of state time. A trigger set between two steps is seen
 * by the evaluation of the next step. The fixture tests advance with RunTo and compare the
 * collected rows, while the others build their own Runtime so that each case starts at frame 1.
 */
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "tests/engine/animation/animator_fixture.h"

namespace engine {
namespace {

using namespace engine::test;

// [SECTION] transitions

TEST_F(AnimatorTest, TriggeredTransitionCrossFadesForItsDurationAndConsumesTheTrigger) {
  auto shut = MakeClip("Shut", 1.0f, true);
  // Single-key curves keep B's pose constant, so any change in the lid during the fade comes from
  // the blend weight alone.
  shut->AddPositionCurve(kLidPath, {{0.0f, {10, 0, 0}}});
  shut->AddRotationCurve(kLidPath, {{0.0f, AngleAxis(90, {0, 1, 0})}});
  shut->AddScaleCurve(kLidPath, {{0.0f, Vec3(3)}});
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("A", Hold("A", 0.0f));
  controller->AddState("B", shut);
  controller->AddTrigger("Go");
  controller->AddTransition({.from = "A", .to = "B", .trigger = "Go", .duration = 0.5f});
  // The way back listens to the same trigger. If "Go" were still set once B is current, the
  // animator would leave B again, and the row for frame 60 would show it.
  controller->AddTransition({.from = "B", .to = "A", .trigger = "Go", .duration = 0.5f});
  Animator& animator = Play(controller);
  RunTo(10);
  animator.SetTrigger("Go");
  EXPECT_TRUE(animator.IsTriggerSet("Go"));
  RunTo(11);
  EXPECT_FALSE(animator.IsTriggerSet("Go")) << "the transition that started consumes its trigger";
  EXPECT_EQ(animator.GetNextAnimatorStateInfo(0).name, "B");
  EXPECT_FLOAT_EQ(animator.GetNextAnimatorStateInfo(0).normalizedTime, 0.0f) << "the destination starts at 0";
  RunTo(26);
  // Half the duration: half of every property, the one that A does not animate from its held value.
  EXPECT_NEAR(lid.LocalPosition().x, 5.0f, kTolerance);
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1. Halfway to 90 degrees is 45.
  EXPECT_NEAR(std::abs(glm::dot(lid.LocalRotation(), AngleAxis(45, {0, 1, 0}))), 1.0f, kTolerance);
  EXPECT_NEAR(lid.LocalScale().y, 2.0f, kTolerance);
  // B's own clock runs during the fade: 15 frames after its start it is 0.25 s into a clip of 1 s.
  EXPECT_NEAR(animator.GetNextAnimatorStateInfo(0).normalizedTime, 0.25f, kTolerance);
  RunTo(60);
  ExpectRows(rows, {
                       {10, "A", 9.0f / 60.0f, false, 0.0f},
                       {11, "A", 10.0f / 60.0f, true, 0.0f},    // starts in the evaluation after SetTrigger
                       {26, "A", 25.0f / 60.0f, true, 5.0f},    // the source stays current while it fades out
                       {40, "A", 39.0f / 60.0f, true, 29.0f / 3.0f},
                       {41, "B", 0.5f, false, 10.0f},           // 30 frames = 0.5 s later; B has run since the start
                       {60, "B", 0.5f + 19.0f / 60.0f, false, 10.0f},  // B -> A on "Go" did not fire: consumed
                   });
  // Frames 11 to 40 report the transition, which is 0.5 s at 60 frames a second. Frame 41 already
  // belongs to B alone.
  int transitionFrames = 0;
  for (const Row& row : rows) transitionFrames += row.inTransition ? 1 : 0;
  EXPECT_EQ(transitionFrames, 30);
}

TEST(AnimatorSceneTest, TriggerSetInACreationStepIsConsumedOnTheFirstEvaluation) {
  // Sets the trigger in its creation step, as the board controller does, before the animator's own.
  class CloseAtCreation : public ComponentOf<CloseAtCreation> {
   public:
    Ref<Animator> animator;

   protected:
    void OnCreate() override { animator->SetTrigger("StartCloseCodeHider"); }
  };
  struct Case {
    float duration;
    Row firstFrame;
  };
  // Without a duration the switch is complete within the first evaluation, so Closing is current
  // at time 0. With 0.25 s, Open is still the current state on that frame and the fade is running.
  const Case cases[] = {
      {0.0f, {1, "Closing", 0.0f, false, 0.0f}},
      {0.25f, {1, "Open", 0.0f, true, 0.0f}},
  };
  for (const Case& c : cases) {
    Runtime runtime;
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Open", nullptr);
    controller->AddState("Closing", Slide("Close", 1.0f, false, 0.0f, 2.0f));
    controller->AddTrigger("StartCloseCodeHider");
    controller->AddTransition({.from = "Open", .to = "Closing", .trigger = "StartCloseCodeHider", .duration = c.duration});
    // The callback captures the controller and the case by reference, so it has to run inside this
    // loop iteration, as the LoadScene and Step below ensure.
    runtime.RegisterScene(1, "Board", [&](Runtime& rt) {
      SceneObject& board = BuildBoard(rt);
      auto& closer = board.AddComponent<CloseAtCreation>();
      auto& animator = board.AddComponent<Animator>();
      animator.controller = controller;
      // The reference can only be filled in once both components exist. OnCreate dereferences it,
      // so it must not run before this assignment.
      closer.animator = animator;
    });
    runtime.LoadScene(1);
    runtime.Step(kStep);
    Animator* animator = runtime.FindObjectOfType<Animator>();
    ASSERT_NE(animator, nullptr);
    const auto info = animator->GetCurrentAnimatorStateInfo(0);
    // The lid position is given as 0 on both sides, so this compares just the state, its time and
    // the transition flag.
    ExpectRows({{1, info.name, info.normalizedTime, animator->IsInTransition(0), 0.0f}}, {c.firstFrame});
    EXPECT_FALSE(animator->IsTriggerSet("StartCloseCodeHider")) << "duration " << c.duration;
  }
}

TEST(AnimatorExitTimeTest, StateMovesOnAtItsExitTime) {
  struct Case {
    const char* what;
    float length;           // 0: an empty state
    bool loop;
    float exitTime;
    int triggerAfterFrame;  // 0: no trigger needed
    int switchFrame;        // first frame that reports "B"
  };
  // The switch frame is the exit time in steps plus one: half of a 0.5 s clip is 15 steps, hence
  // frame 16. An empty state counts as 1 s long. An exit time below 1 comes round again in every
  // loop: a trigger set after frame 40 has missed 0.5 and waits for 1.5, which is 90 steps or
  // frame 91. A clip that plays once has no later chance to wait for, so there the late trigger
  // acts on the next frame.
  const Case cases[] = {
      {"once, at its end", 0.5f, false, 1.0f, 0, 31},
      {"once, halfway", 0.5f, false, 0.5f, 0, 16},
      {"looping, within the first loop", 1.0f, true, 0.5f, 0, 31},
      {"looping, after two loops", 1.0f, true, 2.0f, 0, 121},
      {"empty state: 1 s", 0.0f, false, 1.0f, 0, 61},
      {"once, trigger after the exit time", 0.5f, false, 1.0f, 40, 41},
      {"looping, trigger after this loop's exit time waits for the next", 1.0f, true, 0.5f, 40, 91},
  };
  for (const Case& c : cases) {
    Runtime runtime;
    SceneObject& board = BuildBoard(runtime);
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("A", c.length > 0.0f ? Slide("A", c.length, c.loop, 0, 1) : nullptr);
    controller->AddState("B", nullptr);
    controller->AddTrigger("Go");
    // An empty trigger name leaves the exit time as the only condition. With "Go", both must hold.
    controller->AddTransition({.from = "A", .to = "B", .trigger = c.triggerAfterFrame > 0 ? "Go" : "",
                               .hasExitTime = true, .exitTime = c.exitTime});
    Animator& animator = board.AddComponent<Animator>();
    animator.controller = controller;
    int switched = 0;
    // Stops at the first frame that reports B. If it never comes, switched stays 0 after 200
    // frames and the comparison below fails.
    for (int frame = 1; frame <= 200 && switched == 0; ++frame) {
      runtime.Step(kStep);
      // Set after the step of that frame, so the earliest evaluation that can use it is the next
      // frame's.
      if (frame == c.triggerAfterFrame) animator.SetTrigger("Go");
      if (animator.GetCurrentAnimatorStateInfo(0).IsName("B")) switched = frame;
    }
    EXPECT_EQ(switched, c.switchFrame) << c.what;
    // B reads 0 on the very frame it becomes current, because a transition given no duration has
    // no fade during which B could already have run.
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f) << c.what;
  }
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesTimeTransitionAndPose) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("A", Slide("A", 1.0f, false, 0.0f, 6.0f));
  controller->AddState("B", Hold("B", 20.0f));
  controller->AddTrigger("Go");
  controller->AddTransition({.from = "A", .to = "B", .trigger = "Go", .duration = 0.5f});
  Animator& animator = Play(controller);
  RunTo(30);
  animator.SetTrigger("Go");
  RunTo(45);  // 14 frames into the cross-fade
  // A copy, since RunTo goes on adding to the same rows.
  const Row before = rows.back();
  const float nextBefore = animator.GetNextAnimatorStateInfo(0).normalizedTime;
  const Vec3 poseBefore = lid.LocalPosition();
  runtime.GetClock().SetTimeScale(0.0f);
  // Sixty frames pass with no time in them. Unfrozen, the fade would have ended at frame 61.
  RunTo(105);
  ExpectRows(rows, {{105, before.state, before.normalizedTime, true, before.lidX}});
  EXPECT_FLOAT_EQ(animator.GetNextAnimatorStateInfo(0).normalizedTime, nextBefore);
  EXPECT_EQ(lid.LocalPosition(), poseBefore);
  runtime.GetClock().SetTimeScale(1.0f);
  RunTo(121);
  // Frame 45 stood at 44 steps, and frames 106 to 120 add 15, which makes 59. The fade has then
  // run 14 + 15 = 29 of its 30 frames, so the lid is at 5.9 + 14.1 * 29 / 30, about 19.53.
  const float sourceX = 6.0f * 59.0f / 60.0f;  // A's pose after 59 frames of its time; B holds 20
  ExpectRows(rows, {{120, "A", 59.0f / 60.0f, true, sourceX + (20.0f - sourceX) * 29.0f / 30.0f},
                    {121, "B", 0.5f, false, 20.0f}});
}

// [SECTION] the code cover

TEST(AnimatorLidTest, CloseThenOpenAsTheBoardDrivesIt) {
  // Mirrors the board controller: closes the cover at creation and waits, every frame, until the closing
  // state has played through with no transition running.
  class BoardStandIn : public ComponentOf<BoardStandIn> {
   public:
    Ref<Animator> animator;
    int revealFrame = 0;

   protected:
    void OnCreate() override { animator->SetTrigger("StartCloseCodeHider"); }
    void OnFrame() override {
      const auto info = animator->GetCurrentAnimatorStateInfo(0);
      // The strict comparison and the transition check belong together: the state must be past its
      // end and the fade into it finished. A nonzero revealFrame keeps the first such frame from
      // being overwritten.
      if (revealFrame == 0 && info.normalizedTime > 1.0f && !animator->IsInTransition(0))
        revealFrame = static_cast<int>(GameClock().FrameCount());
    }
  };
  const Quat open = QuatIdentity();
  const Quat closed = AngleAxis(-90, {1, 0, 0});
  auto closing = MakeClip("CloseCodeHider", 0.52f, false);
  // 0.52 s is no whole number of frames: 31 steps give a normalized time of about 0.994 and 32
  // steps about 1.026, so the end is passed on the 32nd.
  closing->AddRotationCurve(kLidPath, {{0.0f, open}, {0.52f, closed, KeyEase::SmoothStep}});
  auto opening = MakeClip("OpenCodeHider", 0.52f, false);
  opening->AddRotationCurve(kLidPath, {{0.0f, closed}, {0.52f, open, KeyEase::SmoothStep}});
  auto controller = std::make_shared<AnimatorController>();
  // A state without a clip animates nothing, so the lid fades into the closing clip from the pose
  // it was built with.
  controller->AddState("Open", nullptr);
  controller->AddState("Closing", closing);
  controller->AddState("Opening", opening);
  controller->AddTrigger("StartCloseCodeHider");
  controller->AddTrigger("StartOpenCodeHider");
  controller->AddTransition({.from = "Open", .to = "Closing", .trigger = "StartCloseCodeHider", .duration = 0.1f});
  // Any state as the source lets the cover open whatever is current, here from Closing.
  controller->AddTransition({.from = std::string(AnimatorController::kAnyState), .to = "Opening",
                             .trigger = "StartOpenCodeHider", .duration = 0.1f});

  Runtime runtime;
  runtime.RegisterScene(1, "Board", [&](Runtime& rt) {
    SceneObject& board = BuildBoard(rt);
    auto& animator = board.AddComponent<Animator>();
    animator.controller = controller;
    // Added after the Animator this time, so the trigger is set later in the creation step than in
    // the test above. The fade still starts on frame 1.
    board.AddComponent<BoardStandIn>().animator = animator;
  });
  runtime.LoadScene(1);
  runtime.Step(kStep);
  auto* stand = runtime.FindObjectOfType<BoardStandIn>();
  auto* animator = runtime.FindObjectOfType<Animator>();
  SceneObject& lid = LidOf(stand->Owner());
  // The tolerance of 1e-5 on the dot product allows about half a degree between the two rotations.
  auto rotationIs = [&lid](Quat expected) { return std::abs(glm::dot(lid.LocalRotation(), expected)) > 1.0f - 1e-5f; };

  // Frame 1 starts the 6-frame fade; Closing is current from frame 7 at 0.1 s and passes 0.52 s at
  // frame 33 (32 steps); the board reads that in frame 34, before the animator's evaluation.
  for (int frame = 2; frame <= 40; ++frame) runtime.Step(kStep);
  EXPECT_EQ(stand->revealFrame, 34);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Closing"));
  EXPECT_TRUE(rotationIs(closed));

  for (int frame = 41; frame <= 300; ++frame) runtime.Step(kStep);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Closing")) << "the closed state stays current";
  // A clip that does not loop holds its last pose while its normalized time keeps counting: 299
  // steps are 4.98 s, or about 9.6 lengths of 0.52 s.
  EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 9.0f);
  EXPECT_TRUE(rotationIs(closed));

  animator->SetTrigger("StartOpenCodeHider");  // the end of the game
  runtime.Step(kStep);
  EXPECT_TRUE(animator->IsInTransition(0));
  // The fade takes 6 frames, so after 20 Opening is current at 0.33 s, about 0.64 of its length,
  // with the lid partly open.
  for (int frame = 0; frame < 20; ++frame) runtime.Step(kStep);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Opening"));
  EXPECT_FALSE(rotationIs(closed));
  animator->SetTrigger("StartOpenCodeHider");  // a second request: no restart towards the current state
  const float before = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  runtime.Step(kStep);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before + (1.0f / 60.0f) / 0.52f, kTolerance);
  EXPECT_TRUE(animator->IsTriggerSet("StartOpenCodeHider")) << "no transition took it, so it stays set";
  // With the trigger still set, a restart would be possible on each of these frames. Instead
  // Opening runs 61 steps in all, about 1.96 lengths, and comes to rest open.
  for (int frame = 0; frame < 40; ++frame) runtime.Step(kStep);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Opening"));
  EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
  EXPECT_TRUE(rotationIs(open));
}

}  // namespace
}  // namespace engine
