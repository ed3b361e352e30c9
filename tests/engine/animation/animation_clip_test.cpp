/*
 * Checks clips and their curves without a running scene. The sampling tests add keys to a clip,
 * fetch the curves back through Curves() in the order they were added, and compare samples with
 * values worked out by hand. A further test maps time in a state to time in a looping and a held
 * clip. The last one, built only where death tests exist, makes wrong calls on clips and
 * controllers and expects each to end the process with a helpful message.
 */
#include "engine/animation/animation_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/animation/animator_controller.h"

namespace engine {
namespace {

constexpr float kTolerance = 1e-5f;

void ExpectNear(Vec3 expected, Vec3 actual, const std::string& what) {
  EXPECT_NEAR(expected.x, actual.x, kTolerance) << what;
  EXPECT_NEAR(expected.y, actual.y, kTolerance) << what;
  EXPECT_NEAR(expected.z, actual.z, kTolerance) << what;
}

// Rotations compare as rotations: q and -q are the same one.
void ExpectSameRotation(Quat expected, Quat actual, const std::string& what) {
  // For unit quaternions the dot product is the cosine of half the angle between them, so this
  // tolerance lets about half a degree pass.
  EXPECT_NEAR(std::abs(glm::dot(expected, actual)), 1.0f, kTolerance) << what;
}

TEST(AnimationCurveTest, VectorKeysSampleExactlyInterpolateBetweenAndClampOutside) {
  AnimationClip clip("Move", 2.0f, false);
  // An ease shapes the stretch that begins at its key: SmoothStep on the key at 1.5 governs 1.5 to
  // 2.0, while the stretches before it stay linear.
  clip.AddPositionCurve("Lid", {{0.5f, {0, 0, 0}}, {1.0f, {4, -2, 8}}, {1.5f, {4, -2, 8}, KeyEase::SmoothStep},
                                {2.0f, {0, 0, 0}}});
  const AnimationCurve& curve = clip.Curves().front();
  struct Case {
    float time;
    Vec3 expected;
  };
  const Case cases[] = {
      {-1.0f, {0, 0, 0}},          // before the first key: its value
      {0.5f, {0, 0, 0}},           // on keys: the keys
      {1.0f, {4, -2, 8}},
      {2.0f, {0, 0, 0}},
      {0.75f, {2, -1, 4}},         // linear halfway
      {0.625f, {1, -0.5f, 2}},     // linear quarter
      {1.625f, {4 * (1 - 0.15625f), -2 * (1 - 0.15625f), 8 * (1 - 0.15625f)}},  // smooth step: 3u²-2u³ at u = 1/4
      {1.75f, {2, -1, 4}},         // smooth step is symmetric: halfway is halfway
      {9.0f, {0, 0, 0}},           // after the last key: its value
  };
  for (const Case& c : cases) ExpectNear(c.expected, curve.SampleVector(c.time), "t=" + std::to_string(c.time));
}

TEST(AnimationCurveTest, KeysAtEqualTimesJump) {
  AnimationClip clip("Jump", 2.0f, false);
  // Equal times are allowed, only descending ones are refused. No stretch lies between the two
  // keys at 1.0, so no value between 1 and 3 is ever sampled.
  clip.AddScaleCurve("", {{0.0f, Vec3(1)}, {1.0f, Vec3(1)}, {1.0f, Vec3(3)}, {2.0f, Vec3(3)}});
  const AnimationCurve& curve = clip.Curves().front();
  EXPECT_EQ(curve.property, CurveProperty::LocalScale);
  ExpectNear(Vec3(1), curve.SampleVector(0.999f), "just before the jump");
  ExpectNear(Vec3(3), curve.SampleVector(1.0f), "at the jump: the later key");
  ExpectNear(Vec3(3), curve.SampleVector(1.5f), "after it");
}

TEST(AnimationCurveTest, RotationKeysSlerpTheShortWayAndClamp) {
  const Quat quarterY = AngleAxis(90, {0, 1, 0});
  // Built on top of quarterY, so the second stretch is a single 90° turn about x.
  const Quat tilted = AngleAxis(90, {1, 0, 0}) * quarterY;
  AnimationClip clip("Turn", 1.0f, false);
  clip.AddRotationCurve("Lid", {{0.0f, QuatIdentity()}, {0.5f, quarterY}, {1.0f, tilted}});
  // -350° about z is +10°: the short way from identity is 10°, not 350°.
  clip.AddRotationCurve("Lid", {{0.0f, QuatIdentity()}, {1.0f, -AngleAxis(10, {0, 0, 1})}});
  const AnimationCurve& turn = clip.Curves()[0];
  // The negated end key has a negative dot product with identity. Without flipping its sign,
  // halfway would come out at -175° instead of 5°.
  const AnimationCurve& wrap = clip.Curves()[1];
  struct Case {
    const AnimationCurve* curve;
    float time;
    Quat expected;
  };
  const Case cases[] = {
      {&turn, -0.5f, QuatIdentity()},
      {&turn, 0.0f, QuatIdentity()},
      {&turn, 0.5f, quarterY},
      {&turn, 1.0f, tilted},
      {&turn, 3.0f, tilted},
      {&turn, 0.25f, AngleAxis(45, {0, 1, 0})},
      {&turn, 0.75f, glm::slerp(quarterY, tilted, 0.5f)},
      {&wrap, 0.5f, AngleAxis(5, {0, 0, 1})},
  };
  for (const Case& c : cases)
    ExpectSameRotation(c.expected, c.curve->SampleRotation(c.time), "t=" + std::to_string(c.time));
  // Sampled between keys, where a plain linear blend without normalising would give a quaternion
  // shorter than 1.
  EXPECT_NEAR(glm::length(turn.SampleRotation(0.8f)), 1.0f, kTolerance);
}

TEST(AnimationClipTest, LocalTimeWrapsWhenLoopingAndHoldsOtherwise) {
  // LocalTime() needs just the length and the loop flag, so these clips have no curves.
  const AnimationClip looping("Spin", 0.5f, true);
  const AnimationClip once("Close", 0.5f, false);
  struct Case {
    double timeInState;
    float looped;
    float held;
  };
  // 1.25 s is two full loops of 0.5 s plus 0.25. A negative time wraps upwards, -0.1 to 0.4, where
  // a bare fmod would stay negative; the held clip clamps it to 0.
  const Case cases[] = {{0.0, 0.0f, 0.0f}, {0.2, 0.2f, 0.2f}, {0.7, 0.2f, 0.5f}, {1.25, 0.25f, 0.5f}, {-0.1, 0.4f, 0.0f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(c.looped, looping.LocalTime(c.timeInState), kTolerance) << c.timeInState;
    EXPECT_NEAR(c.held, once.LocalTime(c.timeInState), kTolerance) << c.timeInState;
  }
}

#if GTEST_HAS_DEATH_TEST  // death tests need a child process: desktop only
// Misuse by our own code stops with a message that says what to do.
TEST(AnimationDataDeathTest, MisuseAssertsWithTheFix) {
  // This style starts the test binary anew for each death check instead of only forking, which
  // holds up when other threads are running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Sharing one clip between rows is fine: the bad calls run in the child process and leave this
  // one unchanged.
  auto clip = MakeClip("Close", 1.0f, false);
  // Each call makes a fresh, valid controller, so a row contains one mistake only and cannot stop
  // on a different message.
  auto controller = [] {
    auto made = std::make_shared<AnimatorController>();
    made->AddState("Open", nullptr);
    made->AddState("Closed", nullptr);
    made->AddTrigger("Close");
    return made;
  };
  struct Case {
    const char* what;
    std::function<void()> misuse;
    const char* message;
  };
  // The message is a regular expression searched for in the child's stderr, so a part of the text
  // is enough.
  const Case cases[] = {
      {"zero length", [] { AnimationClip("Empty", 0.0f, false); }, "length above 0"},
      {"keys out of order", [&] { clip->AddPositionCurve("", {{1.0f, Vec3(0)}, {0.5f, Vec3(1)}}); }, "ascending time"},
      {"no keys", [&] { clip->AddScaleCurve("", {}); }, "at least one key"},
      {"unknown destination", [&] { controller()->AddTransition({.from = "Open", .to = "Shut", .trigger = "Close"}); },
       "destination state first"},
      {"undeclared trigger", [&] { controller()->AddTransition({.from = "Open", .to = "Closed", .trigger = "Shut"}); },
       "AddTrigger first"},
      {"no condition", [&] { controller()->AddTransition({.from = "Open", .to = "Closed"}); }, "trigger or an exit time"},
      {"duplicate state", [&] { controller()->AddState("Open", nullptr); }, "unique"},
      {"unknown default", [&] { controller()->SetDefaultState("Shut"); }, "AddState first"},
  };
  for (const Case& c : cases) EXPECT_DEATH(c.misuse(), c.message) << c.what;
}
#endif

}  // namespace
}  // namespace engine
