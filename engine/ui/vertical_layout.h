// VerticalLayout: stacks the RectLayouts of its active children (not those removed in this frame) from the top
// down, each at its own height, stretched to the width, and (fitHeight) sizes its own RectLayout to hold them,
// keeping its top edge.
// The UiSystem arranges it before laying out its children; Arrange() does it at once.
#pragma once

#include "engine/core/component.h"

namespace engine::ui {

class VerticalLayout : public ComponentOf<VerticalLayout> {
 public:
  float spacing = 24.0f;       // between children, reference pixels
  float paddingTop = 0.0f;     // reference pixels above the first child
  float paddingBottom = 0.0f;  // below the last child
  float paddingLeft = 0.0f;    // left of every child
  float paddingRight = 0.0f;   // right of every child
  bool fitHeight = true;       // its own height follows the children

  void Arrange();  // places the children now
};

}  // namespace engine::ui
