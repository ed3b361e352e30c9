// Canvas: the root of a screen-space UI drawn over the 3D scene. Its children lay out in reference pixels
// (RectLayout), which the canvas scales to the screen: with ScaleWithScreenSize the factor blends the
// width and height ratios to the reference resolution in log space (match 0: width, 1: height).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {

enum class CanvasScaleMode : std::uint8_t { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public ComponentOf<Canvas> {
 public:
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;  // how reference pixels map to the screen
  Vec2 referenceResolution{1080.0f, 1920.0f};                        // the design size, portrait
  float matchWidthOrHeight = 0.5f;                                   // 0 matches width, 1 height
  float scaleFactor = 1.0f;  // ConstantPixelSize: screen pixels per reference pixel
  int sortOrder = 0;         // canvases draw in ascending order; higher ones take input first

  float ScaleFactor() const;  // screen pixels per reference pixel now
  UiRect ScreenRect() const;  // the whole screen
  // The scale of ScaleWithScreenSize for a screen size.
  static float ScaleFor(Vec2 screen, Vec2 reference, float match);  // 2^lerp(log2 w/W, log2 h/H, match)

 protected:
  void OnEnable() override;   // joins the UiSystem's canvases
  void OnDisable() override;  // leaves them
};

}  // namespace engine::ui
