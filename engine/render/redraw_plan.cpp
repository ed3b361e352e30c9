#include "engine/render/redraw_plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/render/digest.h"
#include "engine/render/shadow_view.h"

namespace engine {

namespace {

// The whole pixels a span of real pixel coordinates touches, with one more on each side for rounding.
PixelRect Covering(Vec2 low, Vec2 high) {
  return {static_cast<int>(std::floor(low.x)) - 1, static_cast<int>(std::floor(low.y)) - 1,
          static_cast<int>(std::ceil(high.x)) + 1, static_cast<int>(std::ceil(high.y)) + 1};
}

MeshBounds Intersection(const MeshBounds& a, const MeshBounds& b) {
  MeshBounds box;
  box.min = glm::max(a.min, b.min);
  box.max = glm::min(a.max, b.max);
  return box;
}

}  // namespace

// The comparisons are strict because the ends are exclusive: x ranges 0..4 and 4..8 share no pixel
// and do not overlap.
bool PixelRect::Overlaps(const PixelRect& other) const {
  return !IsEmpty() && !other.IsEmpty() && x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
}

void PixelRect::Unite(const PixelRect& other) {
  if (other.IsEmpty()) return;
  // The coordinates of an empty rectangle must not enter the minimum: a default one would stretch
  // the result to pixel 0, 0.
  if (IsEmpty()) {
    *this = other;
    return;
  }
  x0 = std::min(x0, other.x0);
  y0 = std::min(y0, other.y0);
  x1 = std::max(x1, other.x1);
  y1 = std::max(y1, other.y1);
}

PixelRect PixelRect::Intersected(const PixelRect& other) const {
  const PixelRect cut{std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1), std::min(y1, other.y1)};
  // Every empty cut becomes the default rectangle, so empty results compare equal whatever their
  // inputs were.
  return cut.IsEmpty() ? PixelRect{} : cut;
}

PixelRect PixelRect::Expanded(int margin) const {
  if (IsEmpty()) return {};
  return {x0 - margin, y0 - margin, x1 + margin, y1 + margin};
}

PixelRect FrameState::ScreenRect(const MeshBounds& bounds) const {
  if (bounds.IsEmpty()) return {};
  return ScreenRect(ItemHull{CornersOf(bounds), false});
}

PixelRect FrameState::ScreenRect(const ItemHull& hull) const {
  if (hull.empty) return {};
  Vec2 low(1e30f), high(-1e30f);
  for (const Vec3& corner : hull.corners) {
    const Vec4 clip = viewProjection * Vec4(corner, 1.0f);
    if (clip.w <= 1e-6f) return viewport;  // reaches behind the camera: assume it covers everything
    const Vec2 ndc = Vec2(clip) / clip.w;
    low = glm::min(low, ndc);
    high = glm::max(high, ndc);
  }
  const Vec2 origin(static_cast<float>(viewport.x0), static_cast<float>(viewport.y0));
  const Vec2 size(static_cast<float>(viewport.x1 - viewport.x0), static_cast<float>(viewport.y1 - viewport.y0));
  // Far outside the view the numbers may not fit an int: clamp them near the viewport first.
  low = glm::clamp(low, Vec2(-2.0f), Vec2(2.0f));
  high = glm::clamp(high, Vec2(-2.0f), Vec2(2.0f));
  return Covering(origin + (low * 0.5f + 0.5f) * size, origin + (high * 0.5f + 0.5f) * size).Intersected(viewport);
}

PixelRect FrameState::TexelRect(const MeshBounds& bounds) const {
  if (bounds.IsEmpty()) return {};
  return TexelRect(ItemHull{CornersOf(bounds), false});
}

PixelRect FrameState::TexelRect(const ItemHull& hull) const {
  if (hull.empty || shadowMapSize <= 0) return {};
  Vec2 low(1e30f), high(-1e30f);
  for (const Vec3& corner : hull.corners) {
    const Vec4 clip = shadowViewProjection * Vec4(corner, 1.0f);
    const Vec2 ndc = glm::clamp(Vec2(clip) / clip.w, Vec2(-2.0f), Vec2(2.0f));
    low = glm::min(low, ndc);
    high = glm::max(high, ndc);
  }
  const auto size = static_cast<float>(shadowMapSize);
  return Covering((low * 0.5f + 0.5f) * size, (high * 0.5f + 0.5f) * size)
      .Intersected({0, 0, shadowMapSize, shadowMapSize});
}

PixelRect FrameState::ShadowFootprint(const PixelRect& texels) const {
  PixelRect footprint;
  if (!shadows || texels.IsEmpty() || shadowMapSize <= 0) return footprint;
  const PixelRect read = texels.Expanded(shadowLookupMargin);
  // The column of world space that the light projects onto `read`: four parallel lines along the light.
  const Mat4 toWorld = glm::inverse(shadowViewProjection);
  const auto size = static_cast<float>(shadowMapSize);
  std::array<Vec3, 4> start;
  Vec3 along(0.0f);
  for (int i = 0; i < 4; ++i) {
    const Vec2 texel(static_cast<float>((i & 1) ? read.x1 : read.x0), static_cast<float>((i & 2) ? read.y1 : read.y0));
    const Vec2 ndc = texel / size * 2.0f - 1.0f;
    const Vec4 nearPoint = toWorld * Vec4(ndc, -1.0f, 1.0f);
    const Vec4 farPoint = toWorld * Vec4(ndc, 1.0f, 1.0f);
    start[static_cast<std::size_t>(i)] = Vec3(nearPoint) / nearPoint.w;
    along = Vec3(farPoint) / farPoint.w - start[static_cast<std::size_t>(i)];
  }
  const float length = glm::length(along);
  if (length <= 0.0f) return footprint;

  for (const ItemState& item : items) {
    if (!item.receivesShadows || !TexelRect(item.hull).Overlaps(read)) continue;
    // Between two parallel planes the column is the hull of its two cross-sections: for each axis on
    // which the light does not run parallel, the column's part inside the box's slab lies in the box
    // around the eight points where the lines cross the slab's planes.
    MeshBounds inside = item.bounds;
    for (int axis = 0; axis < 3; ++axis) {
      if (std::abs(along[axis]) < 1e-4f * length) continue;
      MeshBounds slab;
      for (const Vec3& point : start)
        for (const float plane : {item.bounds.min[axis], item.bounds.max[axis]})
          slab.Encapsulate(point + along * ((plane - point[axis]) / along[axis]));
      inside = Intersection(inside, slab);
      if (inside.IsEmpty()) break;
    }
    if (inside.IsEmpty()) continue;
    const Vec3 slack = glm::max(inside.Size(), Vec3(1.0f)) * 1e-4f;  // rounding of the planes' crossings
    inside.min -= slack;
    inside.max += slack;
    footprint.Unite(ScreenRect(inside));
  }
  return footprint;
}

FrameState MakeFrameState(const DrawList& list, std::uint64_t settingDigest, const Mat4& viewProjection,
                          PixelRect viewport, const ShadowView* shadow, int shadowMapSize, int shadowLookupMargin) {
  FrameState state;
  state.viewProjection = viewProjection;
  state.viewport = viewport;
  state.shadows = shadow != nullptr && shadow->valid && shadowMapSize > 0;
  Digest setting;
  setting.Add(settingDigest);
  setting.Add(viewport);
  setting.Add(state.shadows);
  if (state.shadows) {
    state.shadowViewProjection = shadow->viewProjection;
    state.shadowMapSize = shadowMapSize;
    state.shadowLookupMargin = std::max(shadowLookupMargin, 0);
    setting.Add(shadow->viewProjection);
    setting.Add(shadowMapSize);
  }
  state.setting = setting.Value();

  state.items.reserve(list.Items().size());
  for (std::size_t i = 0; i < list.Items().size(); ++i) {
    const DrawItem& item = list.Items()[i];
    ItemState entry;
    // Items added without a renderer are told apart by their place in the list.
    entry.key = item.key != 0 ? item.key : (std::uintptr_t{1} << (sizeof(std::uintptr_t) * 8 - 1)) | i;
    Digest look;
    look.Add(item.mesh->Id());
    look.Add(item.mesh->Revision());
    look.Add(item.material->Id());
    look.Add(item.material->Revision());
    look.Add(item.world);
    look.Add(item.castShadows);
    look.Add(item.receiveShadows);
    look.Add(item.transparent);
    entry.look = look.Value();
    if (item.castShadows && !item.transparent) {
      Digest cast;
      cast.Add(item.mesh->Id());
      cast.Add(item.mesh->Revision());
      cast.Add(item.world);
      entry.shadow = cast.Value() | 1u;  // never 0, which means "casts none"
    }
    entry.bounds = item.bounds;
    entry.hull = item.hull;
    entry.receivesShadows = item.receiveShadows && !item.transparent;
    state.items.push_back(entry);
  }
  std::sort(state.items.begin(), state.items.end(),
            [](const ItemState& a, const ItemState& b) { return a.key < b.key; });
  Digest casters;
  for (const ItemState& item : state.items)
    if (item.shadow != 0) casters.Add(item.shadow);
  state.casters = casters.Value();
  return state;
}

namespace {

// Adds `box` to the rectangles of `rects`, which overlap none of each other, keeping it so: it takes in every
// rectangle it overlaps (and so on, as it grows).
void Insert(std::vector<PixelRect>& rects, PixelRect box) {
  if (box.IsEmpty()) return;
  for (std::size_t i = 0; i < rects.size();) {
    if (rects[i].Overlaps(box)) {
      box.Unite(rects[i]);
      rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
      i = 0;
    } else {
      ++i;
    }
  }
  rects.push_back(box);
}

constexpr std::size_t kMostCasts = 8;  // texel rectangles whose shadows are found one by one

}  // namespace

std::vector<PixelRect> MergeRects(const std::vector<PixelRect>& boxes, std::size_t most) {
  std::vector<PixelRect> rects;
  for (const PixelRect& box : boxes) Insert(rects, box);
  while (rects.size() > std::max<std::size_t>(most, 1)) {
    std::size_t bestA = 0, bestB = 1;
    long bestAdded = -1;
    for (std::size_t a = 0; a < rects.size(); ++a)
      for (std::size_t b = a + 1; b < rects.size(); ++b) {
        PixelRect both = rects[a];
        both.Unite(rects[b]);
        const long added = both.Area() - rects[a].Area() - rects[b].Area();
        if (bestAdded < 0 || added < bestAdded) {
          bestAdded = added;
          bestA = a;
          bestB = b;
        }
      }
    PixelRect both = rects[bestA];
    both.Unite(rects[bestB]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestB));
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestA));
    Insert(rects, both);
  }
  return rects;
}

RedrawPlan PlanRedraw(const FrameState& before, const FrameState& now, float wholeFraction) {
  RedrawPlan plan;
  if (before.setting != now.setting || now.viewport.IsEmpty()) return plan;
  bool changed = false;
  std::vector<PixelRect> boxes;
  std::vector<PixelRect> casts;  // per changed caster, the texels it covered and covers
  auto went = [&](const ItemState& item, const FrameState& frame) {
    boxes.push_back(frame.ScreenRect(item.hull));
    if (item.shadow != 0) casts.push_back(frame.TexelRect(item.hull));
  };
  std::size_t a = 0, b = 0;
  while (a < before.items.size() || b < now.items.size()) {
    const ItemState* old = a < before.items.size() ? &before.items[a] : nullptr;
    const ItemState* fresh = b < now.items.size() ? &now.items[b] : nullptr;
    if (old && (!fresh || old->key < fresh->key)) {  // gone
      went(*old, before);
      changed = true;
      ++a;
    } else if (fresh && (!old || fresh->key < old->key)) {  // new
      went(*fresh, now);
      changed = true;
      ++b;
    } else {  // in both
      if (old->look != fresh->look) {
        PixelRect box = before.ScreenRect(old->hull);
        box.Unite(now.ScreenRect(fresh->hull));
        boxes.push_back(box);
        changed = true;
      }
      if (old->shadow != fresh->shadow) {
        PixelRect cast;
        if (old->shadow != 0) cast = before.TexelRect(old->hull);
        if (fresh->shadow != 0) cast.Unite(now.TexelRect(fresh->hull));
        casts.push_back(cast);
        changed = true;
      }
      ++a;
      ++b;
    }
  }
  if (!changed) {
    plan.kind = RedrawPlan::Kind::kNothing;
    return plan;
  }
  // The map is drawn again in one rectangle around all the casters' texels; what it shows changes only in
  // theirs, so the pixels whose shadows read them are found per caster (far-apart casters do not make all
  // that lies between their shadows change).
  PixelRect texels;
  if (now.shadows) {
    for (const PixelRect& cast : MergeRects(casts, kMostCasts)) {
      texels.Unite(cast);
      boxes.push_back(now.ShadowFootprint(cast));
    }
  }
  for (PixelRect& box : boxes) box = box.Intersected(now.viewport);
  std::vector<PixelRect> rects = MergeRects(boxes, RedrawPlan::kMostRects);
  long area = 0;
  PixelRect pixels;
  for (const PixelRect& rect : rects) {
    area += rect.Area();
    pixels.Unite(rect);
  }
  if (static_cast<double>(area) > static_cast<double>(wholeFraction) * static_cast<double>(now.viewport.Area()))
    return plan;
  plan.kind = RedrawPlan::Kind::kPart;
  plan.rects = std::move(rects);
  plan.pixels = pixels;
  plan.texels = texels;
  return plan;
}

}  // namespace engine
