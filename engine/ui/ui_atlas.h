// UiAtlas: one R8 texture that glyphs and shape tiles are packed into (shelf packing, one texel of
// padding). It grows (doubling, into a new texture) up to a size limit; once full, Allocate fails and the owner may
// Reset it between frames, after which every cached region is stale (Generation() tells caches to drop them).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ui/draw_list.h"

namespace engine::ui {

struct AtlasRegion {
  int x = 0;       // texel column of the left edge
  int y = 0;       // texel row of the top edge (rows top-down)
  int width = 0;   // texels
  int height = 0;  // texels
};

class UiAtlas {
 public:
  explicit UiAtlas(int initialSize = 256, int maxSize = 4096);  // a square texture that grows to maxSize

  std::optional<AtlasRegion> Allocate(int width, int height);  // nullopt once even the largest size is full
  void Write(const AtlasRegion& region, const std::uint8_t* source, int sourcePitch);  // copies the texels in
  UiRect Uv(const AtlasRegion& region) const;  // the region's uv rectangle at the atlas's present size
  UiRect UvOfTexel(int x, int y) const;        // a tiny uv rectangle inside one texel (for stretched edges)
  void Reset();                                // forgets every region; bumps Generation()
  bool IsFull() const { return _full; }        // an allocation failed since the last Reset
  std::uint32_t Generation() const { return _generation; }
  const TextureRef& GetTexture() const { return _texture; }           // replaced by a larger one when it grows
  std::size_t UsedTexels() const { return _usedTexels; }              // allocated area, padding included
  std::size_t ByteSize() const { return _texture->Pixels().size(); }  // the texture's memory

 private:
  struct Shelf {
    int y;
    int height;
    int cursor;
  };
  bool Grow();

  TextureRef _texture;
  int _maxSize;
  std::vector<Shelf> _shelves;
  int _nextShelfY = 0;
  bool _full = false;
  std::uint32_t _generation = 0;
  std::size_t _usedTexels = 0;
  std::vector<std::uint8_t> _scratch;  // rows of one write, packed
};

}  // namespace engine::ui
