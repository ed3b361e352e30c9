// The renderer's side of bench/render/compare.sh: the engine's demo board as a board in mid-game
// (15 rows, 14 of them played: about 150 meshes, all casting and receiving shadows) in the game's own
// window, reported like bench/reference/reference_probe:
//   first_frame_ms  from --start-ns (the launch, CLOCK_REALTIME) to the first frame finished on screen
//   frame_ms        mean of the frames after the first ten, each finished (swap + glFinish)
//   peak_rss_kib    the process' peak resident memory
// --dragging moves one pin every frame, so the shadow map is redrawn every frame too.
// Usage: board_probe [--frames N] [--start-ns T] [--dragging]
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/core/scene_object.h"
#include "engine/render/demo_board.h"
#include "engine/render/gl/gl_api.h"
#include "engine/sdl/application.h"

namespace {

double NowNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 600;
  double startNs = NowNs();
  bool dragging = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoi(argv[++i]);
    if (std::strcmp(argv[i], "--start-ns") == 0 && i + 1 < argc) startNs = std::atof(argv[++i]);
    if (std::strcmp(argv[i], "--dragging") == 0) dragging = true;
  }
  const double mainMs = (NowNs() - startNs) / 1e6;
  engine::ApplicationOptions options;
  options.window.vsync = false;
  options.drawEveryFrame = true;  // every frame drawn and measured, the screen still or not
  engine::Application app(options);
  if (!app.Init()) return 1;
  const double initMs = (NowNs() - startNs) / 1e6;
  engine::Runtime& runtime = app.GetRuntime();
  runtime.RegisterScene(0, "Board", [](engine::Runtime& scene) {
    engine::DemoBoardOptions board;
    board.rows = 15;
    board.playedRows = 14;
    engine::BuildDemoBoard(scene, board);
  });
  runtime.LoadScene(0);

  double firstFrameMs = 0.0;
  double steadyMs = 0.0;
  int steadyFrames = 0;
  engine::SceneObject* pin = nullptr;
  int objects = 0;
  int drawCalls = 0;
  long triangles = 0;
  for (int frame = 0; frame < frames; ++frame) {
    const auto begin = std::chrono::steady_clock::now();
    if (dragging && pin) pin->SetLocalPosition({std::sin(static_cast<float>(frame) * 0.05f), 0.6f, -3.0f});
    if (!app.Tick()) break;
    engine::gl::Finish();
    if (frame == 0) {
      firstFrameMs = (NowNs() - startNs) / 1e6;
      pin = runtime.FindObject("Palette Pin");
      objects = app.GetRenderer().Stats().instances;
      drawCalls = app.GetRenderer().Stats().drawCalls;
      triangles = app.GetRenderer().Stats().triangles;
    }
    if (frame >= 10) {
      steadyMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
      ++steadyFrames;
    }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf(
      "first_frame_ms=%.1f\nframe_ms=%.3f\npeak_rss_kib=%ld\nobjects=%d\ndraw_calls=%d\ntriangles=%ld\n"
      "main_ms=%.1f\ninit_ms=%.1f\n",
      firstFrameMs, steadyFrames > 0 ? steadyMs / steadyFrames : 0.0, usage.ru_maxrss, objects, drawCalls, triangles,
      mainMs, initMs);
  return 0;
}
