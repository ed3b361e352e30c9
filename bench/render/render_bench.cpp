// Renderer costs, with Google Benchmark: whole frames of the demo board in mid-game (15 rows, about 150
// meshes) on a real window, and the CPU side of a frame without GL. The frame cases need a display and
// report an error without one. bench/render/compare.sh sets the frame times against the reference.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/demo_board.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/light.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_settings.h"
#include "engine/render/redraw_plan.h"
#include "engine/render/scene_fingerprint.h"
#include "engine/sdl/application.h"

namespace {

void BuildMidGame(engine::Runtime& runtime) {
  engine::DemoBoardOptions board;
  board.rows = 15;
  board.playedRows = 14;
  engine::BuildDemoBoard(runtime, board);
}

std::unique_ptr<engine::Application> OpenBoard() {
  engine::ApplicationOptions options;
  options.window.vsync = false;
  options.drawEveryFrame = true;  // every frame drawn and measured, the screen still or not
  auto app = std::make_unique<engine::Application>(options);
  if (!app->Init()) return nullptr;
  app->GetRuntime().RegisterScene(0, "Board", BuildMidGame);
  app->GetRuntime().LoadScene(0);
  for (int i = 0; i < 5; ++i) app->Tick();  // uploads, shader variants, the kept image
  return app;
}

// One shown frame, finished: the time a player waits for it.
void Frame(engine::Application& app) {
  app.Step(1.0 / 60.0);
  app.Present();
  engine::gl::Finish();
}

enum class Motion { AtRest, Dragging, AtRestDrawnInFull };

void BoardFrame(benchmark::State& state, Motion motion) {
  auto app = OpenBoard();
  if (!app) {
    state.SkipWithError("no display or GL context");
    return;
  }
  if (motion == Motion::AtRestDrawnInFull) app->GetRenderer().SetSceneCacheEnabled(false);
  engine::SceneObject* pin = app->GetRuntime().FindObject("Palette Pin");
  int frame = 0;
  for (auto _ : state) {
    if (motion == Motion::Dragging) pin->SetLocalPosition({std::sin(static_cast<float>(++frame) * 0.05f), 0.6f, -3.0f});
    Frame(*app);
  }
  if (motion != Motion::AtRest) {
    state.counters["objects"] = app->GetRenderer().Stats().instances;
    state.counters["draw_calls"] = app->GetRenderer().Stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(app->GetRenderer().Stats().triangles);
  }
}

void BM_BoardFrameAtRest(benchmark::State& state) {
  BoardFrame(state, Motion::AtRest);
}
void BM_BoardFrameDragging(benchmark::State& state) {
  BoardFrame(state, Motion::Dragging);
}
void BM_BoardFrameDrawnInFull(benchmark::State& state) {
  BoardFrame(state, Motion::AtRestDrawnInFull);
}
BENCHMARK(BM_BoardFrameAtRest)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BoardFrameDragging)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BoardFrameDrawnInFull)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The renderer's CPU work for one frame of the board: gather, compare with the frame before, cull and
// order, shadow order.
void BM_FramePreparation(benchmark::State& state) {
  engine::Runtime runtime;
  runtime.RegisterScene(0, "Board", BuildMidGame);
  runtime.LoadScene(0);
  runtime.Step(1.0 / 60.0);
  const engine::Camera* camera = engine::Camera::Main();
  const engine::Light* light = engine::Light::Main();
  const engine::RenderSettings* settings = runtime.FindSystem<engine::RenderSettings>();
  engine::DrawList list;
  engine::FrameState before;
  for (auto _ : state) {
    list.Gather(runtime);
    engine::FrameState now = engine::MakeFrameState(
        list, engine::SettingFingerprint(camera, light, settings, {0, 0, 540, 960}), camera->ViewProjection(),
        {0, 0, 540, 960}, nullptr, 0, 0);
    benchmark::DoNotOptimize(engine::PlanRedraw(before, now).kind);
    before = std::move(now);
    list.PrepareView(camera->ViewProjection(), camera->Owner().Position());
    list.PrepareShadowCasters();
    benchmark::DoNotOptimize(list.ViewBatches().size());
  }
  state.counters["items"] = static_cast<double>(list.Items().size());
}
BENCHMARK(BM_FramePreparation)->Unit(benchmark::kMicrosecond);

void BM_MakePinMesh(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::meshes::Pin());
}
BENCHMARK(BM_MakePinMesh)->Unit(benchmark::kMicrosecond);

void BM_MakeBoardMesh(benchmark::State& state) {
  engine::BoardShape shape;
  for (int row = 0; row < 15; ++row)
    for (int hole = 0; hole < 10; ++hole)
      shape.holes.push_back({{-2.5f + 0.5f * static_cast<float>(hole), -6.0f + 0.8f * static_cast<float>(row)}, 0.2f});
  for (auto _ : state) benchmark::DoNotOptimize(engine::meshes::Board(shape));
  state.counters["holes"] = static_cast<double>(shape.holes.size());
}
BENCHMARK(BM_MakeBoardMesh)->Unit(benchmark::kMicrosecond);

}  // namespace
