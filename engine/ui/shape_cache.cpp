#include "engine/ui/shape_cache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::ui {

namespace {
constexpr int kRampLength = 64;

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

// Signed distance from the rounded corner of radius r whose arc centre is the origin (quadrant x, y > 0
// is outside the straight edges).
float CornerDistance(float px, float py, float r) {
  const float ox = std::max(px, 0.0f);
  const float oy = std::max(py, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(px, py), 0.0f) - r;
}
}  // namespace

bool ShapeCache::EnsureBasics() {
  if (_generation == _atlas.Generation()) return true;
  _tiles.clear();
  const auto white = _atlas.Allocate(4, 4);
  const auto ramp = _atlas.Allocate(3, kRampLength + 2);
  if (!white || !ramp) return false;
  std::vector<std::uint8_t> texels(16, 255);
  _atlas.Write(*white, texels.data(), 4);
  texels.assign(static_cast<std::size_t>(3 * (kRampLength + 2)), 0);
  for (int row = 0; row < kRampLength + 2; ++row) {
    // Row 1 is the top (full), row kRampLength the bottom (empty); the outer rows repeat the ends.
    const int clamped = std::clamp(row - 1, 0, kRampLength - 1);
    const float t = 1.0f - static_cast<float>(clamped) / static_cast<float>(kRampLength - 1);
    for (int col = 0; col < 3; ++col)
      texels[static_cast<std::size_t>(row * 3 + col)] = static_cast<std::uint8_t>(std::lround(t * 255.0f));
  }
  _atlas.Write(*ramp, texels.data(), 3);
  _white = *white;
  _ramp = *ramp;
  _generation = _atlas.Generation();
  return true;
}

const ShapeCache::Tile* ShapeCache::GetTile(Kind kind, int radius, int blur, int thickness) {
  if (!EnsureBasics()) return nullptr;
  const std::uint64_t key = (static_cast<std::uint64_t>(kind) << 48) | (static_cast<std::uint64_t>(radius) << 32) |
                            (static_cast<std::uint64_t>(blur) << 16) | static_cast<std::uint64_t>(thickness);
  if (auto found = _tiles.find(key); found != _tiles.end()) return &found->second;

  const auto r = static_cast<float>(radius);
  const auto b = static_cast<float>(blur);
  const auto t = static_cast<float>(thickness);
  const int extent = kind == Kind::Shadow ? static_cast<int>(std::ceil(r + b * 1.5f)) + 1 : radius + 1;
  // One extra texel on the inner side, so that bilinear reads at the tile's inner edge stay inside it.
  const int size = extent + 1;
  const auto region = _atlas.Allocate(size, size);
  if (!region) return nullptr;
  std::vector<std::uint8_t> texels(static_cast<std::size_t>(size * size));
  const float sigma = std::max(b * 0.5f, 0.5f);
  for (int j = 0; j < size; ++j) {
    for (int i = 0; i < size; ++i) {
      const float sd = CornerDistance(static_cast<float>(i) - 0.5f, static_cast<float>(j) - 0.5f, r);
      float coverage = 0.0f;
      switch (kind) {
        case Kind::Fill:
          coverage = Clamp01(0.5f - sd);
          break;
        case Kind::Shadow:
          coverage = 0.5f * std::erfc(sd / (sigma * 1.41421356f));
          break;
        case Kind::Ring:
          coverage = Clamp01(0.5f - sd) * Clamp01(0.5f + sd + t);
          break;
      }
      texels[static_cast<std::size_t>(j * size + i)] = static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
    }
  }
  _atlas.Write(*region, texels.data(), size);
  return &_tiles.emplace(key, Tile{*region, extent}).first->second;
}

void ShapeCache::Push(DrawList& list, const UiRect& rect, const UiRect& uv, Color color, const UiRect& scissor) {
  list.Add({rect, uv, _atlas.GetTexture()->Id(), color, scissor});
}

void ShapeCache::AddSolid(DrawList& list, const UiRect& rect, Color color, const UiRect& scissor) {
  if (!EnsureBasics()) return;
  list.UseTexture(_atlas.GetTexture());
  Push(list, rect, _atlas.UvOfTexel(_white.x + 1, _white.y + 1), color, scissor);
}

// Nine quads around `inner`, the rectangle through the arc centres: four corner tiles, four stretched
// edges and (for filled shapes) the middle.
void ShapeCache::AddNine(DrawList& list, const Tile& tile, const UiRect& inner, bool middle, Color color,
                         const UiRect& scissor) {
  list.UseTexture(_atlas.GetTexture());
  const auto e = static_cast<float>(tile.extent);
  const auto aw = static_cast<float>(_atlas.GetTexture()->Width());
  const auto ah = static_cast<float>(_atlas.GetTexture()->Height());
  const float u0 = static_cast<float>(tile.region.x + 1) / aw;  // the arc centre
  const float v0 = static_cast<float>(tile.region.y + 1) / ah;
  const float du = e / aw;
  const float dv = e / ah;
  const float uEdge = (static_cast<float>(tile.region.x) + 1.5f) / aw;  // first texel column or row, centred
  const float vEdge = (static_cast<float>(tile.region.y) + 1.5f) / ah;
  const float x0 = inner.x, x1 = inner.XMax(), y0 = inner.y, y1 = inner.YMax();

  // Corners: outward to the left/bottom flips the tile.
  Push(list, {x0 - e, y0 - e, e, e}, {u0 + du, v0, -du, dv}, color, scissor);    // bottom-left
  Push(list, {x1, y0 - e, e, e}, {u0, v0, du, dv}, color, scissor);              // bottom-right
  Push(list, {x0 - e, y1, e, e}, {u0 + du, v0 + dv, -du, -dv}, color, scissor);  // top-left
  Push(list, {x1, y1, e, e}, {u0, v0 + dv, du, -dv}, color, scissor);            // top-right
  if (inner.width > 0.0f) {
    Push(list, {x0, y0 - e, inner.width, e}, {uEdge, v0, 0.0f, dv}, color, scissor);    // bottom
    Push(list, {x0, y1, inner.width, e}, {uEdge, v0 + dv, 0.0f, -dv}, color, scissor);  // top
  }
  if (inner.height > 0.0f) {
    Push(list, {x0 - e, y0, e, inner.height}, {u0 + du, vEdge, -du, 0.0f}, color, scissor);  // left
    Push(list, {x1, y0, e, inner.height}, {u0, vEdge, du, 0.0f}, color, scissor);            // right
  }
  if (middle && !inner.IsEmpty()) Push(list, inner, _atlas.UvOfTexel(_white.x + 1, _white.y + 1), color, scissor);
}

void ShapeCache::AddRoundedRect(DrawList& list, const UiRect& rect, float radius, Color color, const UiRect& scissor) {
  if (rect.IsEmpty() || color.a <= 0.0f) return;
  // Whole pixels no larger than half the short side, so the four corners never overlap.
  const float limit = std::floor(std::min(rect.width, rect.height) * 0.5f);
  const int r = static_cast<int>(std::min(std::round(std::max(radius, 0.0f)), limit));
  if (r <= 0) {
    AddSolid(list, rect, color, scissor);
    return;
  }
  const Tile* tile = GetTile(Kind::Fill, r, 0, 0);
  if (!tile) return;
  AddNine(list, *tile, rect.Inset(static_cast<float>(r)), true, color, scissor);
}

void ShapeCache::AddShadow(DrawList& list, const UiRect& rect, float radius, float blur, Color color,
                           const UiRect& scissor) {
  if (rect.IsEmpty() || color.a <= 0.0f) return;
  const int b = std::max(1, static_cast<int>(std::lround(blur)));
  const float limit = std::max(1.0f, std::floor(std::min(rect.width, rect.height) * 0.5f));
  // A blurred sharp corner looks round anyway; a radius below the blur keeps the middle fully covered.
  const int r = static_cast<int>(std::min(std::round(std::max(radius, static_cast<float>(b))), limit));
  const Tile* tile = GetTile(Kind::Shadow, r, b, 0);
  if (!tile) return;
  AddNine(list, *tile, rect.Inset(static_cast<float>(r)), true, color, scissor);
}

void ShapeCache::AddRing(DrawList& list, const UiRect& rect, float radius, float thickness, Color color,
                         const UiRect& scissor) {
  if (rect.IsEmpty() || color.a <= 0.0f || thickness <= 0.0f) return;
  const int t = std::max(1, static_cast<int>(std::lround(thickness)));
  const float limit = std::floor(std::min(rect.width, rect.height) * 0.5f);
  // The inner edge shares the arc centre, so the radius can be no smaller than the band.
  const int r = static_cast<int>(std::min(std::round(std::max(radius, static_cast<float>(t))), limit));
  if (r <= 0) return;
  const Tile* tile = GetTile(Kind::Ring, r, 0, t);
  if (!tile) return;
  AddNine(list, *tile, rect.Inset(static_cast<float>(r)), false, color, scissor);
}

void ShapeCache::AddVerticalGradient(DrawList& list, const UiRect& rect, Color bottom, Color top,
                                     const UiRect& scissor) {
  if (rect.IsEmpty() || !EnsureBasics()) return;
  AddSolid(list, rect, bottom, scissor);
  const auto aw = static_cast<float>(_atlas.GetTexture()->Width());
  const auto ah = static_cast<float>(_atlas.GetTexture()->Height());
  const UiRect uv{(static_cast<float>(_ramp.x) + 1.5f) / aw, (static_cast<float>(_ramp.y) + 1.5f) / ah, 0.0f,
                  static_cast<float>(kRampLength - 1) / ah};
  Push(list, rect, uv, top, scissor);
}

}  // namespace engine::ui
