// Raycasts against a board-sized scene of 200 colliders: the cost of one touch's cast.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"

namespace {

using namespace engine;

// 100 pins (spheres) and 100 slots (turned boxes under row parents) on a 10 × 20 grid, a camera in front.
struct Board {
  Runtime runtime;
  // Borrowed from the "Camera" object inside runtime, so it is usable only as long as this Board's
  // runtime lives.
  Camera* camera = nullptr;
  std::vector<Vec2> touches;

  Board() {
    Screen::SetSize(540, 960);
    // A fixed seed makes the touch points below the same sequence for each Board, so runs cast
    // comparable rays.
    random::Seed(7);
    SceneObject& eye = runtime.CreateObject("Camera");
    eye.SetPosition({0, 0, -12});
    camera = &eye.AddComponent<Camera>();
    for (int row = 0; row < 20; ++row) {
      SceneObject& parent = runtime.CreateObject("Row");
      // Rows climb from y = -6 in steps of 0.6, the last (row 19) at 5.4; columns likewise run
      // from x = -3 to 2.4.
      parent.SetPosition({0, -6.0f + 0.6f * static_cast<float>(row), 0});
      for (int column = 0; column < 10; ++column) {
        SceneObject& item = runtime.CreateObject("Item", &parent);
        item.SetLocalPosition({-3.0f + 0.6f * static_cast<float>(column), 0, 0});
        // Columns 0, 3, 6 and 9 go on layer 9: 4 of 10 per row, 80 of the 200 items. The rest stay
        // on layer 0.
        item.SetLayer(column % 3 == 0 ? 9 : 0);
        // A checkerboard: an even row + column gives a sphere, an odd one a box, so each row has
        // five of each and the kinds alternate along both axes.
        if ((row + column) % 2 == 0) {
          item.AddComponent<SphereCollider>().radius = 0.25f;
        } else {
          item.SetLocalRotation(EulerDegrees({10, 20, 30}));
          item.AddComponent<BoxCollider>().size = {0.4f, 0.4f, 0.4f};
        }
      }
    }
    runtime.Step(1.0 / 60);
    // The ranges must match the screen size set above, or touches would fall outside the camera's
    // view or cover only part of it.
    for (int i = 0; i < 256; ++i) touches.emplace_back(random::Range(0.0f, 540.0f), random::Range(0.0f, 960.0f));
  }
};

void BM_RaycastNearestOf200(benchmark::State& state) {
  Board board;
  auto& physics = board.runtime.GetSystem<PhysicsSystem>();
  std::size_t next = 0;
  int hits = 0;
  for (auto _ : state) {
    // The index wraps, so iteration 256 reuses touch 0 and the loop can run for any number of
    // iterations. Building the ray is part of the timed work.
    const Ray ray = board.camera->ScreenPointToRay(board.touches[next++ % board.touches.size()]);
    RaycastHit hit;
    hits += physics.Raycast(ray, physics::kInfinity, physics::kDefaultRaycastLayers, hit) ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["colliders"] = static_cast<double>(physics.ColliderCount());
  // The share of casts that hit something, e.g. 192 hits in 256 iterations gives 0.75. It shows
  // whether the timing reflects mostly hits or mostly misses.
  state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastNearestOf200);

void BM_RaycastAllOf200(benchmark::State& state) {
  Board board;
  auto& physics = board.runtime.GetSystem<PhysicsSystem>();
  std::size_t next = 0;
  for (auto _ : state) {
    const Ray ray = board.camera->ScreenPointToRay(board.touches[next++ % board.touches.size()]);
    benchmark::DoNotOptimize(physics.RaycastAll(ray, physics::kInfinity, physics::kAllLayers));
  }
}
BENCHMARK(BM_RaycastAllOf200);

// A frame with a tap on the board: input, the press cast and dispatch, then the release next frame.
void BM_FrameWithPress(benchmark::State& state) {
  Board board;
  std::size_t next = 0;
  for (auto _ : state) {
    const Vec2 point = board.touches[next++ % board.touches.size()];
    board.runtime.GetInput().PointerDown(0, point);
    // Press and release are both handed over before the first step, and two steps follow, so one
    // iteration is the cost of two frames, not one.
    board.runtime.GetInput().PointerUp(0, point);
    board.runtime.Step(1.0 / 60);
    board.runtime.Step(1.0 / 60);
  }
}
BENCHMARK(BM_FrameWithPress);

}  // namespace
