/*
 * Reads single pixels from an RGBA8 buffer and saves the whole buffer as a PNG.
 */
#include "engine/render/image.h"

#include "engine/core/assert.h"
#include "engine/core/log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

Color Image::PixelAt(int x, int y) const {
  ENGINE_ASSERT(x >= 0 && y >= 0 && x < width && y < height, "Image::PixelAt: the point lies outside the image");
  // Rows are stored top first while y counts from the bottom: with height 4, y = 0 reads row 3 and
  // y = 3 reads row 0.
  const std::size_t row = static_cast<std::size_t>(height - 1 - y);
  const std::size_t at = (row * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  auto channel = [&](std::size_t i) { return static_cast<float>(rgba[at + i]) / 255.0f; };
  return {channel(0), channel(1), channel(2), channel(3)};
}

bool Image::WritePng(const std::filesystem::path& file) const {
  // The PNG writer gets only a bare pointer, so a buffer shorter than width × height × 4 would be
  // read past its end.
  if (IsEmpty() || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    log::Error("[Image] nothing to write to " + file.string());
    return false;
  }
  if (stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    log::Error("[Image] could not write " + file.string());
    return false;
  }
  return true;
}

}  // namespace engine
