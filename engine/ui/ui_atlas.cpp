/*
 * Packs rectangles into rows (shelves) of one texture. Allocate picks or opens a shelf and moves
 * its cursor along; when nothing fits, Grow swaps in a larger texture and the search runs again.
 * Callers fill the region with Write and ask Uv for coordinates, which hold only until the next
 * growth because they are divided by the present size.
 */
#include "engine/ui/ui_atlas.h"

#include <algorithm>
#include <cstring>

#include "engine/core/assert.h"

namespace engine::ui {

namespace {
constexpr int kPadding = 1;
}

UiAtlas::UiAtlas(int initialSize, int maxSize)
    : _texture(Texture::Create(initialSize, initialSize, TextureFormat::R8)), _maxSize(maxSize) {
  ENGINE_ASSERT(initialSize > 0 && maxSize >= initialSize, "UiAtlas needs 0 < initialSize <= maxSize");
}

std::optional<AtlasRegion> UiAtlas::Allocate(int width, int height) {
  ENGINE_ASSERT(width >= 0 && height >= 0, "UiAtlas::Allocate needs a size of zero or more");
  const int w = width + kPadding;
  const int h = height + kPadding;
  for (;;) {
    // The shelf that wastes the least height and still has room.
    Shelf* best = nullptr;
    for (Shelf& shelf : _shelves) {
      // A shelf may be about half again as high as needed but no more, so small glyphs do not use
      // up tall shelves: h = 20 accepts heights from 20 to 32.
      if (shelf.height < h || shelf.height > h + h / 2 + 2) continue;
      if (shelf.cursor + w > _texture->Width()) continue;
      if (!best || shelf.height < best->height) best = &shelf;
    }
    // A new shelf is exactly h high and starts where the last one ended.
    if (!best && _nextShelfY + h <= _texture->Height() && w <= _texture->Width()) {
      _shelves.push_back({_nextShelfY, h, 0});
      _nextShelfY += h;
      best = &_shelves.back();
    }
    if (best) {
      AtlasRegion region{best->cursor, best->y, width, height};
      best->cursor += w;
      _usedTexels += static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
      return region;
    }
    // Each growth adds height or width, so the loop ends: the request fits, or both sides have
    // reached the limit.
    if (!Grow()) {
      _full = true;
      return std::nullopt;
    }
  }
}

bool UiAtlas::Grow() {
  const int width = _texture->Width();
  const int height = _texture->Height();
  int newWidth = width;
  int newHeight = height;
  // Height goes first: 512 x 512 with a limit of 4096 grows to 512 x 4096 before the width
  // doubles.
  if (height < _maxSize)
    newHeight = std::min(height * 2, _maxSize);
  else if (width < _maxSize)
    newWidth = std::min(width * 2, _maxSize);
  else
    return false;
  // Regions keep their texel positions; only their uv rectangles change (Uv() reads the present size).
  TextureRef grown = Texture::Create(newWidth, newHeight, TextureFormat::R8);
  grown->Update({0, 0, width, height}, _texture->Pixels());
  _texture = std::move(grown);
  return true;
}

void UiAtlas::Write(const AtlasRegion& region, const std::uint8_t* source, int sourcePitch) {
  ENGINE_ASSERT(region.x + region.width <= _texture->Width() && region.y + region.height <= _texture->Height(),
                "UiAtlas::Write needs a region that Allocate returned");
  if (region.width <= 0 || region.height <= 0) return;
  const auto width = static_cast<std::size_t>(region.width);
  // Source rows may lie further apart than the region is wide, so they are packed tightly before
  // the upload, which takes no pitch.
  _scratch.resize(width * static_cast<std::size_t>(region.height));
  for (int row = 0; row < region.height; ++row)
    std::memcpy(_scratch.data() + static_cast<std::size_t>(row) * width,
                source + static_cast<std::ptrdiff_t>(row) * sourcePitch, width);
  _texture->Update({region.x, region.y, region.width, region.height}, _scratch);
}

UiRect UiAtlas::Uv(const AtlasRegion& region) const {
  const auto w = static_cast<float>(_texture->Width());
  const auto h = static_cast<float>(_texture->Height());
  return {static_cast<float>(region.x) / w, static_cast<float>(region.y) / h, static_cast<float>(region.width) / w,
          static_cast<float>(region.height) / h};
}

UiRect UiAtlas::UvOfTexel(int x, int y) const {
  const auto w = static_cast<float>(_texture->Width());
  const auto h = static_cast<float>(_texture->Height());
  // A zero-size rectangle at the texel's centre: a stretched quad reads that one texel everywhere.
  return {(static_cast<float>(x) + 0.5f) / w, (static_cast<float>(y) + 0.5f) / h, 0.0f, 0.0f};
}

void UiAtlas::Reset() {
  _shelves.clear();
  _nextShelfY = 0;
  _full = false;
  _usedTexels = 0;
  ++_generation;
  // The size reached so far is kept, so a reset atlas need not grow again.
  _texture = Texture::Create(_texture->Width(), _texture->Height(), TextureFormat::R8);
}

}  // namespace engine::ui
