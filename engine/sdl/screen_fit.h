// Where the game's screen goes in a window of any shape. The game lays itself out for any shape up to
// maxAspect (width / height): a window wider than that shows the screen at that aspect, centred, with black
// bars left and right (pillar-box), never stretched or cut. Narrower windows (tall phones) use all of it.
#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/math.h"

namespace engine::sdl {

inline constexpr float kPortraitAspect = 9.0f / 16.0f;
inline constexpr float kWidestAspect = 21.0f / 9.0f;  // the widest window the game fills

// The screen area in drawable pixels: x, y, width, height (whole pixels). maxAspect 0: the whole drawable.
Vec4 FitScreen(glm::ivec2 drawable, float maxAspect);

// The display's pixels per inch for the game's unit (engine/render/screen.h: a dp is at most 1.5 density
// pixels, dpi / 160). What the system reports where it is believable (kLeastDpi … kMostDpi); otherwise, or
// where it reports nothing, a window point counts as one density pixel: 160 times the drawable pixels per point.
struct DisplayDensity {
  float dpi;
  bool reported;  // false: the fallback
};
inline constexpr float kLeastDpi = 60.0f;
inline constexpr float kMostDpi = 1000.0f;
DisplayDensity ReadDisplayDensity(std::optional<float> reportedDpi, glm::ivec2 drawable, glm::ivec2 windowSize);

}  // namespace engine::sdl
