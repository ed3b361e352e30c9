// UiRect: an axis-aligned rectangle in screen pixels (origin bottom-left, y up; engine/render/screen.h).
#pragma once

#include <algorithm>

#include "engine/core/math.h"

namespace engine::ui {

struct UiRect {
  float x = 0.0f;       // left edge
  float y = 0.0f;       // bottom edge
  float width = 0.0f;   // pixels
  float height = 0.0f;  // pixels

  constexpr UiRect() = default;  // empty at the origin
  constexpr UiRect(float left, float bottom, float w, float h) : x(left), y(bottom), width(w), height(h) {}
  static UiRect FromMinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  float XMax() const { return x + width; }              // right edge
  float YMax() const { return y + height; }             // top edge
  Vec2 Min() const { return {x, y}; }                   // bottom-left corner
  Vec2 Max() const { return {x + width, y + height}; }  // top-right corner
  Vec2 Size() const { return {width, height}; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool IsEmpty() const { return width <= 0.0f || height <= 0.0f; }                                     // nothing inside
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }  // half-open
  UiRect Offset(Vec2 d) const { return {x + d.x, y + d.y, width, height}; }
  UiRect Inset(float d) const { return {x + d, y + d, width - 2.0f * d, height - 2.0f * d}; }  // negative grows
  UiRect Intersect(const UiRect& o) const {  // empty (zero size) when they do not overlap
    const float x0 = std::max(x, o.x);
    const float y0 = std::max(y, o.y);
    const float x1 = std::min(XMax(), o.XMax());
    const float y1 = std::min(YMax(), o.YMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  friend constexpr bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace engine::ui
