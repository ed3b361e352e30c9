// The animator's cost per frame: curve sampling alone, and whole frames with many animators playing
// or cross-fading (position, rotation and scale of one child each).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/animation/animator.h"
#include "engine/core/runtime.h"

namespace {

using namespace engine;

// Measures animation cost at two levels: sampling one rotation curve, and stepping a whole runtime
// full of animators. The frame benchmark shares one two-state controller among all its boards, and
// its clips move, turn and scale the object at "Cover/Lid". That path must match the names of the
// children created below each animator's object.
std::shared_ptr<AnimationClip> LidClip(const char* name, float sign) {
  auto clip = MakeClip(name, 1.0f, true);
  clip->AddPositionCurve("Cover/Lid", {{0.0f, Vec3(0)}, {0.5f, {0, sign, 0}}, {1.0f, Vec3(0)}});
  clip->AddRotationCurve("Cover/Lid", {{0.0f, QuatIdentity()}, {1.0f, AngleAxis(sign * 90, {1, 0, 0}), KeyEase::SmoothStep}});
  clip->AddScaleCurve("Cover/Lid", {{0.0f, Vec3(1)}, {1.0f, Vec3(2)}});
  return clip;
}

std::shared_ptr<AnimatorController> LidController(float fadeSeconds) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Closing", LidClip("Close", 1.0f));
  controller->AddState("Opening", LidClip("Open", -1.0f));
  controller->AddTrigger("Go");
  controller->AddTransition({.from = "Closing", .to = "Opening", .trigger = "Go", .duration = fadeSeconds});
  return controller;
}

// Builds 17 keys, 1/16 s and 20 degrees apart, from 0 to 320 degrees.
void BM_SampleRotationCurve(benchmark::State& state) {
  AnimationClip clip("Spin", 1.0f, true);
  std::vector<QuatKey> keys;
  for (int i = 0; i <= 16; ++i) keys.push_back({static_cast<float>(i) / 16.0f, AngleAxis(static_cast<float>(i) * 20.0f, {0, 1, 0})});
  clip.AddRotationCurve("", keys);
  const AnimationCurve& curve = clip.Curves().front();
  float time = 0.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(curve.SampleRotation(time));
    // Sweeps the whole curve instead of one spot; the 77th step reaches about 1.001, then time
    // returns to 0.
    time = time >= 1.0f ? 0.0f : time + 0.013f;
  }
}
BENCHMARK(BM_SampleRotationCurve);

// One whole frame (Runtime::Step) with N animators; range(1) = 1 puts all of them in a cross-fade.
void BM_FrameWithAnimators(benchmark::State& state) {
  Runtime runtime;
  // A fade of a million seconds lasts about 60 million frames, so the cross-fade does not end
  // while it is timed.
  auto controller = LidController(1e6f);
  const auto count = static_cast<int>(state.range(0));
  std::vector<Animator*> animators;
  for (int i = 0; i < count; ++i) {
    SceneObject& board = runtime.CreateObject("Board");
    SceneObject& cover = runtime.CreateObject("Cover", &board);
    runtime.CreateObject("Lid", &cover);
    Animator& animator = board.AddComponent<Animator>();
    animator.controller = controller;
    animators.push_back(&animator);
  }
  // Steps once before the trigger and once after it, so both the first frame and the start of the
  // fade stay outside the timing.
  runtime.Step(1.0 / 60.0);
  if (state.range(1) == 1)
    for (Animator* animator : animators) animator->SetTrigger("Go");
  runtime.Step(1.0 / 60.0);
  for (auto _ : state) runtime.Step(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * count);
}
// Zero animators gives the cost of an empty frame to compare with.
BENCHMARK(BM_FrameWithAnimators)->Args({0, 0})->Args({1, 0})->Args({100, 0})->Args({1000, 0})->Args({1000, 1});

}  // namespace
