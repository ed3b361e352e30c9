// Canvas: the root of a screen-space UI drawn over the 3D scene. Its children lay out in reference pixels
// (RectLayout), which the canvas scales to the screen: with ScaleWithScreenSize the factor blends the
// width and height ratios to the reference resolution in log space (match 0: width, 1: height); with
// DensityIndependent three reference pixels are one dp (Screen::PixelsPerDp), and the layout grows with the
// screen up to maxSize, past which it stays that size in the screen's middle.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {

enum class CanvasScaleMode : std::uint8_t { ConstantPixelSize, ScaleWithScreenSize, DensityIndependent };

class Canvas : public ComponentOf<Canvas> {
 public:
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;  // how reference pixels map to the screen
  Vec2 referenceResolution{1080.0f, 1920.0f};                        // the design size, portrait
  float matchWidthOrHeight = 0.5f;                                   // 0 matches width, 1 height
  float scaleFactor = 1.0f;  // ConstantPixelSize: screen pixels per reference pixel
  // DensityIndependent: the layout's largest size in reference pixels (0: as large as the screen), and the least
  // height it needs: a screen shorter than that scales it down until it fits, smaller than dp.
  Vec2 maxSize{0.0f, 0.0f};
  float minHeight = 0.0f;
  // DensityIndependent: a strip of the layout's top (reference pixels) kept free for a bar of topStripDp over the
  // screen's top; scaled down, the layout starts below the bar rather than letting its strip shrink under it.
  float topStrip = 0.0f;
  float topStripDp = 0.0f;
  static constexpr float kReferencePixelsPerDp = 3.0f;  // 1080 reference pixels are 360 dp
  int sortOrder = 0;         // canvases draw in ascending order; higher ones take input first

  float ScaleFactor() const;  // screen pixels per reference pixel now
  UiRect ScreenRect() const;  // the whole screen, or the centred rectangle of at most maxSize
  // The scale of ScaleWithScreenSize for a screen size.
  static float ScaleFor(Vec2 screen, Vec2 reference, float match);  // 2^lerp(log2 w/W, log2 h/H, match)

 protected:
  void OnEnable() override;   // joins the UiSystem's canvases
  void OnDisable() override;  // leaves them
};

}  // namespace engine::ui
