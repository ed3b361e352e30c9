// ShapeCache: rounded rectangles, soft drop shadows, rings (outlines, the focus ring) and gradients drawn
// as quads over small coverage tiles in the UI atlas. Each corner tile is rasterised once per pixel radius,
// blur and thickness, at the size it is drawn, so edges stay crisp at every scale; straight edges stretch
// one row of the tile and the middle reads one fully covered texel, so a shape costs at most nine quads.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/ui/draw_list.h"
#include "engine/ui/ui_atlas.h"

namespace engine::ui {

class ShapeCache {
 public:
  explicit ShapeCache(UiAtlas& atlas) : _atlas(atlas) {}

  void AddSolid(DrawList& list, const UiRect& rect, Color color, const UiRect& scissor);  // plain rectangle
  // Anti-aliased; the radius in pixels.
  void AddRoundedRect(DrawList& list, const UiRect& rect, float radius, Color color, const UiRect& scissor);
  // A blurred copy of the rounded rectangle; blur is the distance over which it fades, in pixels.
  void AddShadow(DrawList& list, const UiRect& rect, float radius, float blur, Color color, const UiRect& scissor);
  // The band of the given thickness just inside the rounded rectangle's edge.
  void AddRing(DrawList& list, const UiRect& rect, float radius, float thickness, Color color, const UiRect& scissor);
  // A plain rectangle shading from bottom to top.
  void AddVerticalGradient(DrawList& list, const UiRect& rect, Color bottom, Color top, const UiRect& scissor);

 private:
  enum class Kind : std::uint8_t { Fill, Shadow, Ring };
  struct Tile {
    AtlasRegion region;
    int extent = 0;  // texels from the arc centre outwards
  };
  const Tile* GetTile(Kind kind, int radius, int blur, int thickness);
  bool EnsureBasics();
  void AddNine(DrawList& list, const Tile& tile, const UiRect& inner, bool middle, Color color, const UiRect& scissor);
  void Push(DrawList& list, const UiRect& rect, const UiRect& uv, Color color, const UiRect& scissor);

  UiAtlas& _atlas;
  std::uint32_t _generation = ~0u;
  std::unordered_map<std::uint64_t, Tile> _tiles;
  AtlasRegion _white{};
  AtlasRegion _ramp{};
};

}  // namespace engine::ui
