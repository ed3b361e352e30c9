#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/screen.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

float Canvas::ScaleFor(Vec2 screenSize, Vec2 reference, float matchWidthOrHeight) {
  if (reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float logWidth = std::log2(screenSize.x / reference.x);
  const float logHeight = std::log2(screenSize.y / reference.y);
  // Blending exponents lets opposite ratios cancel: twice the width and half the height at match
  // 0.5 give 2^0 = 1, where averaging the ratios would give 1.25.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float Canvas::ScaleFactor() const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  if (scaleMode == CanvasScaleMode::DensityIndependent) {
    const float scale = Screen::PixelsPerDp() / kReferencePixelsPerDp;
    if (minHeight <= 0.0f) return scale;
    // What lies below the strip fits the screen below the bar.
    const float below = static_cast<float>(Screen::Height()) - topStripDp * Screen::PixelsPerDp();
    return std::min(scale, std::max(below, 1.0f) / std::max(minHeight - topStrip, 1.0f));
  }
  return ScaleFor({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}, referenceResolution,
                  matchWidthOrHeight);
}

void Canvas::OnEnable() {
  GetRuntime().GetSystem<UiSystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
  if (UiSystem* ui = GetRuntime().FindSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

UiRect Canvas::ScreenRect() const {
  const Vec2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  if (scaleMode != CanvasScaleMode::DensityIndependent) return {0.0f, 0.0f, screen.x, screen.y};
  const float scale = ScaleFactor();
  // Whole pixels at the edges, so that a centred layout draws as crisply as one at the screen's corner.
  const auto side = [scale](float most, float available) {
    return most > 0.0f ? std::min(available, std::round(most * scale)) : available;
  };
  // Where the layout's strip came out shorter than the bar, the layout's top comes down to the bar's bottom.
  const float lowered = std::max(0.0f, std::ceil(topStripDp * Screen::PixelsPerDp() - topStrip * scale));
  const float height = std::max(screen.y - lowered, 1.0f);
  const Vec2 size{side(maxSize.x, screen.x), side(maxSize.y, height)};
  return {std::floor(0.5f * (screen.x - size.x)), std::floor(0.5f * (height - size.y)), size.x, size.y};
}

}  // namespace engine::ui
