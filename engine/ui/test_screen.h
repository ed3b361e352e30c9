// A screen with every widget of the toolkit, in the game's look: a title bar, a card with buttons, a
// switch, a slider with its value, a rich-text label with links, and a scrolling list of entries.
// The renderer's app can show it; tests and benchmarks use it as a realistic canvas.
#pragma once

#include <string>
#include <vector>

#include "engine/core/runtime.h"

namespace engine::ui {

struct TestScreenLog {
  std::vector<std::string> events;  // what the widgets reported, in order ("click New game", "toggle on", …)
};

// Builds the screen under a new canvas object; returns that object. Events are appended to `log` when given.
SceneObject& BuildUiTestScreen(Runtime& runtime, TestScreenLog* log = nullptr);

}  // namespace engine::ui
