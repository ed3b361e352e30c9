// Image: RGBA8 pixels in memory, top row first, as screenshots and pixel read-backs hand them out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width × height × 4 bytes, the top row first

  bool IsEmpty() const { return width <= 0 || height <= 0; }
  // The pixel at x, y counted from the bottom-left, like screen points (engine/render/screen.h).
  Color PixelAt(int x, int y) const;
  bool WritePng(const std::filesystem::path& file) const;  // false, logged, when it cannot be written
};

}  // namespace engine
