// Runtime costs: a frame of 1,000 moving objects, and copying then removing a 10-object template.
#include <benchmark/benchmark.h>

#include "engine/core/runtime.h"

namespace {

using namespace engine;

// Times three uses of a Runtime: a frame in which a thousand components each nudge their own
// object, a copy-and-destroy round of a small object tree, and a frame with no objects as the
// baseline. Scenes and templates are built ahead of the timing loops, so only the stepping,
// copying and removing is counted.
class Drifter : public ComponentOf<Drifter> {
 protected:
  void OnFrame() override { Owner().Translate({0.001f, 0.0f, 0.0f}, Space::World); }
};

void BM_FrameOf1000MovingObjects(benchmark::State& state) {
  Runtime runtime;
  for (int i = 0; i < 1000; ++i) runtime.CreateObject("Drifter").AddComponent<Drifter>();
  // One untimed frame first, so work done only on the components' first frame stays out of the
  // figures.
  runtime.Step(1.0 / 60.0);
  for (auto _ : state) runtime.Step(1.0 / 60.0);
}
BENCHMARK(BM_FrameOf1000MovingObjects)->Unit(benchmark::kMicrosecond);

class Holder : public ComponentOf<Holder> {
 public:
  int value = 3;
};

void BM_InstantiateAndRemoveTenObjectTemplate(benchmark::State& state) {
  Runtime runtime;
  auto row = MakeTemplate("Row");
  SceneObject* parent = &row->Root();
  for (int i = 0; i < 9; ++i) {
    SceneObject& child = row->AddChild(*parent, "Part");
    child.AddComponent<Holder>();
    // Every third part sends the next one back to the root: parts 0-1-2, 3-4-5 and 6-7-8 form
    // three chains, and with the root that makes ten objects.
    if (i % 3 == 2) parent = &row->Root();
    else parent = &child;
  }
  SceneObject& board = runtime.CreateObject("Board");
  for (auto _ : state) {
    SceneObject& copy = runtime.Instantiate(*row, &board);
    runtime.Destroy(copy);
    runtime.Step(0.0);  // the removal flush
  }
}
BENCHMARK(BM_InstantiateAndRemoveTenObjectTemplate)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
  Runtime runtime;
  for (auto _ : state) runtime.Step(1.0 / 60.0);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
