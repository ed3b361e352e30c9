// Where the game's screen goes in a window of any shape. The game is laid out for portrait screens: a
// window wider than maxAspect (width / height) shows the screen at that aspect, centred, with black bars
// left and right (pillar-box), never stretched or cut. Narrower windows (tall phones) use all of it.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/math.h"

namespace engine::sdl {

inline constexpr float kPortraitAspect = 9.0f / 16.0f;

// The screen area in drawable pixels: x, y, width, height (whole pixels). maxAspect 0: the whole drawable.
Vec4 FitScreen(glm::ivec2 drawable, float maxAspect);

}  // namespace engine::sdl
