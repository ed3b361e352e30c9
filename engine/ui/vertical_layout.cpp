#include "engine/ui/vertical_layout.h"

#include "engine/core/scene_object.h"
#include "engine/ui/rect_layout.h"

namespace engine::ui {

void VerticalLayout::Arrange() {
  SceneObject& owner = Owner();
  float y = -paddingTop;
  bool any = false;
  for (int i = 0; i < owner.ChildCount(); ++i) {
    SceneObject* child = owner.GetChild(i);
    if (!child->ActiveSelf() || child->IsMarkedForRemoval()) continue;   // a removed row closes up at once
    RectLayout* layout = child->GetComponent<RectLayout>();
    if (!layout) continue;
    // A child's own height: its size when its vertical anchors meet, else what its offsets span now.
    const float height = layout->offsetMax.y - layout->offsetMin.y;
    layout->anchorMin = {0.0f, 1.0f};
    layout->anchorMax = {1.0f, 1.0f};
    layout->offsetMin = {paddingLeft, y - height};
    layout->offsetMax = {-paddingRight, y};
    y -= height + spacing;
    any = true;
  }
  if (!fitHeight) return;
  if (RectLayout* own = owner.GetComponent<RectLayout>()) {
    const float height = (any ? -y - spacing : paddingTop) + paddingBottom;
    if (own->anchorMin.y == own->anchorMax.y) own->offsetMin.y = own->offsetMax.y - height;
  }
}

}  // namespace engine::ui
