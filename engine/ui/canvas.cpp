/*
 * Gives the UI its screen rectangle and pixel scale, both read from Screen when asked, and keeps
 * the canvas registered with the UiSystem while enabled.
 */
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
  return {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

}  // namespace engine::ui
