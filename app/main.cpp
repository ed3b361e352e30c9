// The game's entry point. Until the window and the scenes exist it runs the runtime's smoke scene
// headless for a few frames and says so.
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

int main() {
  engine::Runtime runtime;
  runtime.RegisterScene(0, "Smoke", [](engine::Runtime& rt) { rt.CreateObject("Smoke"); });
  runtime.LoadScene(0);
  for (int frame = 0; frame < 3; ++frame) runtime.Step(1.0 / 60.0);
  engine::log::Info("Vaskor runtime started and ran 3 frames; the game's window and scenes are not built yet.");
  return 0;
}
