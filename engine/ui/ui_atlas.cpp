#include "engine/ui/ui_atlas.h"

#include <algorithm>
#include <cstring>

#include "engine/core/assert.h"

namespace engine::ui {

namespace {
constexpr int kPadding = 1;
}

UiAtlas::UiAtlas(int initialSize, int maxSize)
    : _texture(UiTexture::Create(initialSize, initialSize, TextureFormat::R8)), _maxSize(maxSize) {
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
      if (shelf.height < h || shelf.height > h + h / 2 + 2) continue;
      if (shelf.cursor + w > _texture->Width()) continue;
      if (!best || shelf.height < best->height) best = &shelf;
    }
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
    if (!Grow()) {
      _full = true;
      return std::nullopt;
    }
  }
}

bool UiAtlas::Grow() {
  const int width = _texture->Width();
  const int height = _texture->Height();
  if (height < _maxSize) {
    _texture->Resize(width, std::min(height * 2, _maxSize));
    return true;
  }
  if (width < _maxSize) {
    _texture->Resize(std::min(width * 2, _maxSize), height);
    return true;
  }
  return false;
}

void UiAtlas::Write(const AtlasRegion& region, const std::uint8_t* source, int sourcePitch) {
  ENGINE_ASSERT(region.x + region.width <= _texture->Width() && region.y + region.height <= _texture->Height(),
                "UiAtlas::Write needs a region that Allocate returned");
  auto& pixels = _texture->MutablePixels();
  const auto atlasWidth = static_cast<std::size_t>(_texture->Width());
  for (int row = 0; row < region.height; ++row) {
    const std::size_t to = static_cast<std::size_t>(region.y + row) * atlasWidth + static_cast<std::size_t>(region.x);
    std::memcpy(pixels.data() + to, source + static_cast<std::ptrdiff_t>(row) * sourcePitch,
                static_cast<std::size_t>(region.width));
  }
  _texture->MarkChanged();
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
  std::fill(_texture->MutablePixels().begin(), _texture->MutablePixels().end(), std::uint8_t{0});
  _texture->MarkChanged();
}

}  // namespace engine::ui
