/*
 * Keeps a texel array together with two records of change: one rectangle around everything written
 * and a counter that rises with each non-empty write. The constructor fills the array without
 * touching either, so a new texture starts at revision 1 with an empty dirty region. Update copies
 * the rows in and then widens the rectangle, which grows until MarkUploaded clears it.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/core/assert.h"

namespace engine {

namespace {

// The first id is 1; the atomic counter keeps ids distinct when several threads create textures.
std::uint64_t NextTextureId() {
  static std::atomic<std::uint64_t> next{0};
  return ++next;
}

// An empty rectangle is passed over, or its corner would stretch the result. {0, 0, 2, 2} and {6,
// 4, 2, 2} give {0, 0, 8, 6}, so unchanged texels between them count too.
TexelRect Union(TexelRect a, TexelRect b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  const int x0 = std::min(a.x, b.x);
  const int y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width);
  const int y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

TextureRef Texture::Create(int width, int height, TextureFormat format, std::span<const std::uint8_t> pixels) {
  return std::make_shared<Texture>(width, height, format, pixels);
}

Texture::Texture(int width, int height, TextureFormat format, std::span<const std::uint8_t> pixels)
    : _width(width), _height(height), _format(format), _id(NextTextureId()) {
  ENGINE_ASSERT(width > 0 && height > 0, "Texture: width and height must be positive");
  const auto size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                    static_cast<std::size_t>(BytesPerTexel(format));
  ENGINE_ASSERT(pixels.empty() || pixels.size() == size,
                "Texture: pass width × height × BytesPerTexel bytes, or none for a cleared texture");
  _pixels.assign(size, 0);
  if (!pixels.empty()) std::memcpy(_pixels.data(), pixels.data(), size);
}

void Texture::Update(TexelRect region, std::span<const std::uint8_t> pixels) {
  ENGINE_ASSERT(
      region.x >= 0 && region.y >= 0 && region.x + region.width <= _width && region.y + region.height <= _height,
      "Texture::Update: the region must lie inside the texture");
  if (region.IsEmpty()) return;
  const auto texel = static_cast<std::size_t>(BytesPerTexel(_format));
  const auto rowBytes = static_cast<std::size_t>(region.width) * texel;
  ENGINE_ASSERT(pixels.size() == rowBytes * static_cast<std::size_t>(region.height),
                "Texture::Update: pass region.width × region.height texels");
  for (int row = 0; row < region.height; ++row) {
    // Source rows are packed, target rows lie _width texels apart: in an RGBA8 texture 10 wide, x
    // 2, y 3 starts at byte (3 × 10 + 2) × 4 = 128.
    const std::size_t target = (static_cast<std::size_t>(region.y + row) * static_cast<std::size_t>(_width) +
                                static_cast<std::size_t>(region.x)) *
                               texel;
    std::memcpy(_pixels.data() + target, pixels.data() + static_cast<std::size_t>(row) * rowBytes, rowBytes);
  }
  _dirty = Union(_dirty, region);
  ++_revision;
}

}  // namespace engine
