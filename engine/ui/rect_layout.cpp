/*
 * Turns anchors, offsets, pivots and local scales into screen rectangles. FrameOf climbs to the
 * nearest canvas and comes back down through ChildFrame, which places each object with Compute and
 * then scales it. Nothing is cached, so every query repeats the walk.
 */
#include "engine/ui/rect_layout.h"

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

void RectLayout::SetSizeDelta(Vec2 size) {
  // Read before the offsets change, because it is derived from them. Size 100 by 50 at position 0
  // with a central pivot gives offsets (-50, -25) and (50, 25).
  const Vec2 position = AnchoredPosition();
  offsetMin = position - size * pivot;
  offsetMax = position + size * (Vec2(1.0f) - pivot);
}

Vec2 RectLayout::AnchoredPosition() const {
  return offsetMin + SizeDelta() * pivot;
}

void RectLayout::SetAnchoredPosition(Vec2 position) {
  const Vec2 size = SizeDelta();
  offsetMin = position - size * pivot;
  offsetMax = position + size * (Vec2(1.0f) - pivot);
}

void RectLayout::Stretch(float inset) {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  offsetMin = {inset, inset};
  offsetMax = {-inset, -inset};
}

UiRect RectLayout::Compute(const UiFrame& parent) const {
  const Vec2 size = parent.rect.Size();
  // Anchors 0 and 1 in a parent 1000 pixels wide, with offsets 10 and -10 at scale 2, span 20 to
  // 980.
  const Vec2 min = parent.rect.Min() + anchorMin * size + offsetMin * parent.scale;
  const Vec2 max = parent.rect.Min() + anchorMax * size + offsetMax * parent.scale;
  return UiRect::FromMinMax(min, max);
}

UiFrame ChildFrame(const UiFrame& parent, const SceneObject& child) {
  return ChildFrame(parent, child, child.GetComponent<RectLayout>());
}

UiFrame ChildFrame(const UiFrame& parent, const SceneObject& child, const RectLayout* layout) {
  UiFrame frame = parent;
  const Vec3 local = child.LocalScale();
  const Vec2 scale{local.x, local.y};
  if (layout) frame.rect = layout->Compute(parent);
  // A span of 100 to 300 scaled by 0.5 about a central pivot becomes 150 to 250. The frame's scale
  // shrinks too, so descendants' offsets follow.
  if (scale != Vec2(1.0f)) {
    const Vec2 pivot = layout ? layout->pivot : Vec2(0.5f);
    const Vec2 origin = frame.rect.Min() + frame.rect.Size() * pivot;
    frame.rect =
        UiRect::FromMinMax(origin + (frame.rect.Min() - origin) * scale, origin + (frame.rect.Max() - origin) * scale);
    frame.scale *= scale;
  }
  return frame;
}

Canvas* FindCanvas(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->Parent())
    if (Canvas* canvas = o->GetComponent<Canvas>()) return canvas;
  return nullptr;
}

UiFrame FrameOf(const SceneObject& object) {
  std::vector<const SceneObject*> chain;
  const Canvas* canvas = nullptr;
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    // Stops before adding the canvas's object, so a layout or local scale on it has no effect
    // here.
    if ((canvas = o->GetComponent<Canvas>())) break;
    chain.push_back(o);
  }
  UiFrame frame;
  if (canvas) {
    frame = {canvas->ScreenRect(), Vec2(canvas->ScaleFactor())};
  } else {
    frame.rect = {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  }
  // Runs from the outermost object inwards, since each frame is computed from its parent's.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) frame = ChildFrame(frame, **it);
  return frame;
}

UiRect RectLayout::ScreenRect() const {
  return FrameOf(Owner()).rect;
}
UiFrame RectLayout::ScreenFrame() const {
  return FrameOf(Owner());
}

}  // namespace engine::ui
