/*
 * Stateless arithmetic on window sizes: one function places the game's area in the drawable, the
 * other settles the pixel density.
 */
#include "engine/sdl/screen_fit.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

Vec4 FitScreen(glm::ivec2 drawable, float maxAspect) {
  const int width = std::max(drawable.x, 1);
  const int height = std::max(drawable.y, 1);
  if (maxAspect <= 0.0f || static_cast<float>(width) <= static_cast<float>(height) * maxAspect)
    return {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
  // A 2000 × 600 drawable at 21:9 gives 1400, so left is 300; an odd spare pixel widens the right
  // bar.
  const int fitted = std::clamp(static_cast<int>(std::lround(static_cast<float>(height) * maxAspect)), 1, width);
  const int left = (width - fitted) / 2;
  return {static_cast<float>(left), 0.0f, static_cast<float>(fitted), static_cast<float>(height)};
}

DisplayDensity ReadDisplayDensity(std::optional<float> reportedDpi, glm::ivec2 drawable, glm::ivec2 windowSize) {
  if (reportedDpi && *reportedDpi >= kLeastDpi && *reportedDpi <= kMostDpi) return {*reportedDpi, true};
  // Heights below 1 count as 1, so nothing divides by zero; 1920 pixels over 960 points give 2,
  // hence 320 dpi.
  const float pointScale = static_cast<float>(std::max(drawable.y, 1)) / static_cast<float>(std::max(windowSize.y, 1));
  return {160.0f * pointScale, false};
}

}  // namespace engine::sdl
