// The desktop window opens at the size it was closed at: "WindowWidth" and "WindowHeight" (window points) are
// kept with the settings. A stored size that cannot be a window is logged and the default used; one larger than
// the screen it opens on now (another monitor, a lower resolution) is made smaller to fit, keeping its shape.
#pragma once

#include <glm/vec2.hpp>

#include <optional>
#include <string>

namespace engine {
class PreferenceStore;
}

namespace engine::sdl {

inline constexpr const char* kWindowWidthKey = "WindowWidth";
inline constexpr const char* kWindowHeightKey = "WindowHeight";
inline constexpr int kLeastWindowPoints = 200;  // a stored side shorter than this is not a size the player chose

struct WindowSizeChoice {
  glm::ivec2 size;
  std::string problem;  // why the stored size was not used, for the log; empty when it was, or none was stored
};

// What is stored (nothing; a number; or a key that holds no number) → the size to open at. screen: the
// usable area of the display in points, {0, 0} where it is unknown.
struct StoredSide {
  bool present = false;
  std::optional<int> value;  // empty with present: not a number
};
WindowSizeChoice ChooseWindowSize(StoredSide width, StoredSide height, glm::ivec2 fallback, glm::ivec2 screen);
StoredSide ReadStoredSide(const PreferenceStore& store, const char* key);

// A size made smaller, keeping its shape, until it fits the screen ({0, 0}: as it is).
glm::ivec2 FitWithin(glm::ivec2 size, glm::ivec2 screen);

}  // namespace engine::sdl
