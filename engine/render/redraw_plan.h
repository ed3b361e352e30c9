// RedrawPlan: how much of the 3D image a frame has to draw again, worked out without GL by comparing what
// it draws with what the frame before drew (engine/render/gl/renderer.h keeps the last image).
//
// [SECTION] What counts as a change
//   - Anything that touches every pixel (camera, key light, scene lighting, screen area, the shadow map's
//     fit) makes the whole image change: FrameState::setting.
//   - An item (one renderer) that appeared, went, moved, or changed mesh, material or switches dirties the
//     pixels its box covers before and after: its mesh's own box carried into the world (ItemHull), which for
//     a turned or tipped item covers less than the world box around it.
//   - A shadow caster that appeared, went or moved also dirties the shadow-map texels its box covers before
//     and after, and every receiver pixel whose shadow look-up can reach those texels: the part of each
//     receiver's box inside the column of world space that the light projects onto them (found per caster:
//     the map is drawn again in one rectangle around them all, but changes only in theirs).
// Redrawing the dirty pixels (and texels) with every item that overlaps them gives, pixel for pixel, the
// image a full redraw would: the renderer draws in the same order and nothing else reads other pixels.
//
// [SECTION] Pixels
// Rectangles are half-open, in framebuffer pixels (origin bottom-left, as GL counts them), or in texels of
// the shadow map for shadow rectangles.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh.h"

namespace engine {

struct PixelRect {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;  // past the last column
  int y1 = 0;  // past the last row

  bool IsEmpty() const { return x1 <= x0 || y1 <= y0; }
  long Area() const { return IsEmpty() ? 0L : static_cast<long>(x1 - x0) * static_cast<long>(y1 - y0); }
  bool Overlaps(const PixelRect& other) const;
  void Unite(const PixelRect& other);  // grows to hold other (an empty one changes nothing)
  PixelRect Intersected(const PixelRect& other) const;
  PixelRect Expanded(int margin) const;  // an empty rectangle stays empty
  bool operator==(const PixelRect&) const = default;
};

// One drawn item as the comparison sees it.
struct ItemState {
  std::uintptr_t key = 0;    // the renderer it came from
  std::uint64_t look = 0;    // digest of everything that shapes its pixels
  std::uint64_t shadow = 0;  // digest of what it puts into the shadow map (0: it casts none)
  MeshBounds bounds;         // world box
  ItemHull hull;             // what it covers, tighter than `bounds` when turned
  bool receivesShadows = false;
};

// What shapes one frame's 3D image.
struct FrameState {
  std::uint64_t setting = 0;        // digest of what touches every pixel
  std::vector<ItemState> items;     // sorted by key
  std::uint64_t casters = 0;        // digest of what all casters put into the shadow map
  Mat4 viewProjection{1.0f};        // world → clip space of the camera
  PixelRect viewport;               // the camera's pixels in the framebuffer
  bool shadows = false;             // a shadow map is in use
  Mat4 shadowViewProjection{1.0f};  // world → the shadow map's clip space
  int shadowMapSize = 0;            // texels along a side
  int shadowLookupMargin = 0;       // texels around a receiver's look-up point that its shadow reads

  // The framebuffer pixels a world box (or hull) covers, clipped to the viewport (all of it when it reaches
  // behind the camera).
  PixelRect ScreenRect(const MeshBounds& bounds) const;
  PixelRect ScreenRect(const ItemHull& hull) const;
  // The shadow-map texels a world box (or hull) covers, clipped to the map.
  PixelRect TexelRect(const MeshBounds& bounds) const;
  PixelRect TexelRect(const ItemHull& hull) const;
  // The framebuffer pixels of the receivers whose shadows read texels of `texels`.
  PixelRect ShadowFootprint(const PixelRect& texels) const;
};

struct ShadowView;

// Builds the state of a frame from its draw list; `shadow`: the fitted shadow view in use, or nullptr.
// `settingDigest` covers the camera, light, lighting and screen area (engine/render/scene_fingerprint.h).
FrameState MakeFrameState(const DrawList& list, std::uint64_t settingDigest, const Mat4& viewProjection,
                          PixelRect viewport, const ShadowView* shadow, int shadowMapSize, int shadowLookupMargin);

struct RedrawPlan {
  enum class Kind {
    kNothing,  // the image of the frame before is this frame's image
    kPart,     // draw `rects` (or `pixels`, which holds them) and the shadow map's `texels` again
    kWhole,    // draw everything
  };
  Kind kind = Kind::kWhole;
  // kPart: the changed framebuffer pixels as a few rectangles inside the viewport, none overlapping another:
  // per changed item the box it covered and covers, and the pixels a changed shadow reaches, boxes that
  // overlap merged into one, then the pair whose merge adds least area merged until at most kMostRects remain.
  std::vector<PixelRect> rects;
  PixelRect pixels;  // kPart: one rectangle around all of `rects`
  PixelRect texels;  // kPart: shadow-map texels to draw again (empty: the map stays as it is)

  static constexpr std::size_t kMostRects = 8;
};

// The part of the viewport above which a frame is drawn whole: copying the last image back first would cost
// more than it saves.
constexpr float kWholeFraction = 0.5f;

// A part whose rectangles together cover more than `wholeFraction` of the viewport is drawn whole.
RedrawPlan PlanRedraw(const FrameState& before, const FrameState& now, float wholeFraction = kWholeFraction);

// `boxes` as at most `most` rectangles, none overlapping another, that hold every pixel of them (see
// RedrawPlan::rects); empty boxes are dropped.
std::vector<PixelRect> MergeRects(const std::vector<PixelRect>& boxes, std::size_t most);

}  // namespace engine
