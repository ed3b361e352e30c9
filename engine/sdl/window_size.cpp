/*
 * Turns two stored sides into an opening size: each is read on its own, the pair is accepted or
 * rejected together, and whichever size wins passes through FitWithin.
 */
#include "engine/sdl/window_size.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/preference_store.h"

namespace engine::sdl {

// Presence is kept apart from the value so that a key holding no number can be reported, while an
// absent one stays silent.
StoredSide ReadStoredSide(const PreferenceStore& store, const char* key) {
  return {store.HasKey(key), store.TryGetInt(key)};
}

glm::ivec2 FitWithin(glm::ivec2 size, glm::ivec2 screen) {
  if (screen.x <= 0 || screen.y <= 0 || (size.x <= screen.x && size.y <= screen.y)) return size;
  // The tighter side sets the scale: 540 x 960 on 1280 x 720 gives min(2.37, 0.75), so 405 x 720.
  const double scale = std::min(static_cast<double>(screen.x) / size.x, static_cast<double>(screen.y) / size.y);
  return {std::max(1, static_cast<int>(std::floor(size.x * scale))),
          std::max(1, static_cast<int>(std::floor(size.y * scale)))};
}

WindowSizeChoice ChooseWindowSize(StoredSide width, StoredSide height, glm::ivec2 fallback, glm::ivec2 screen) {
  // One side stored alone goes on to the check below and is reported as "none".
  if (!width.present && !height.present) return {FitWithin(fallback, screen), {}};
  const auto text = [](const StoredSide& side) {
    return !side.present ? std::string("none") : side.value ? std::to_string(*side.value) : std::string("not a number");
  };
  const auto usable = [](const StoredSide& side) { return side.value && *side.value >= kLeastWindowPoints; };
  if (!usable(width) || !usable(height))
    return {FitWithin(fallback, screen), "the stored window size (" + text(width) + " x " + text(height) +
                                             ") is not a window's size: opening at " + std::to_string(fallback.x) +
                                             " x " + std::to_string(fallback.y)};
  return {FitWithin({*width.value, *height.value}, screen), {}};
}

}  // namespace engine::sdl
