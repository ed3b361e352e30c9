// WorldRichTextLabel: a rich-text label that stands in the 3D scene at its object's position. Its text is
// laid out on a box of `size` label pixels, each worldUnitsPerPixel world units wide, and drawn as part of
// the UI overlay after the 3D scene: the box is projected through the main camera, faces the screen and
// keeps its projected size (it is not hidden behind 3D objects). Text is rasterised at the projected size.
#pragma once

#include "engine/ui/text_label.h"

namespace engine::ui {

class WorldRichTextLabel : public ComponentOf<WorldRichTextLabel, TextLabel> {
 public:
  Vec2 size{600.0f, 150.0f};          // the text box in label pixels
  float worldUnitsPerPixel = 0.005f;  // world size of one label pixel
  Vec2 pivot{0.5f, 0.5f};             // the point of the box at the object's position

  UiFrame Placement() const override;  // the projected box; empty when behind the camera or no camera

 protected:
  bool IsRich() const override { return true; }
  void OnEnable() override;   // joins the UiSystem's world labels
  void OnDisable() override;  // leaves them
};

}  // namespace engine::ui
