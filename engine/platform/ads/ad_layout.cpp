/*
 * Derives pixel rectangles from the screen's current size and density and keeps none of them, so
 * callers ask again after the screen changes. Banner and dialog sizes are the smaller of a dp
 * limit and the available room, then centred.
 */
#include "engine/platform/ads/ad_layout.h"

#include <algorithm>

#include "engine/render/screen.h"

namespace engine::ads {
namespace {

constexpr float kDialogWidthDp = 340.0f;
constexpr float kDialogHeightDp = 264.0f;
constexpr float kDialogMarginDp = 16.0f;
constexpr float kButtonHeightDp = 48.0f;
constexpr float kButtonGapDp = 12.0f;

}  // namespace

float AdLayout::DpToPixels(float dp) { return dp * Screen::PixelsPerDp(); }

ScreenRect AdLayout::Banner(Alignment alignment) {
  const auto screenWidth = static_cast<float>(Screen::Width());
  const auto screenHeight = static_cast<float>(Screen::Height());
  const float width = std::min(screenWidth, DpToPixels(kBannerMaxWidthDp));
  const float height = std::min(screenHeight, DpToPixels(kBannerHeightDp));
  // The origin is at the bottom, so the top strip starts one banner height below screenHeight;
  // other alignments lie on the bottom edge.
  const float y = alignment == Alignment::TopCenter ? screenHeight - height : 0.0f;
  return {(screenWidth - width) / 2.0f, y, width, height};
}

ScreenRect AdLayout::FullScreen() {
  return {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

ConsentDialogRects AdLayout::ConsentDialog() {
  const auto screenWidth = static_cast<float>(Screen::Width());
  const auto screenHeight = static_cast<float>(Screen::Height());
  const float margin = DpToPixels(kDialogMarginDp);
  const float width = std::min(screenWidth - 2.0f * margin, DpToPixels(kDialogWidthDp));
  const float height = std::min(screenHeight - 2.0f * margin, DpToPixels(kDialogHeightDp));
  ConsentDialogRects rects;
  rects.panel = {(screenWidth - width) / 2.0f, (screenHeight - height) / 2.0f, width, height};
  const float gap = DpToPixels(kButtonGapDp);
  // Three gaps, one at each side and one between the buttons, leave the rest to share: a 340-pixel
  // card with 12-pixel gaps gives (340 - 36) / 2 = 152 each.
  const float buttonWidth = (width - 3.0f * gap) / 2.0f;
  const float buttonHeight = DpToPixels(kButtonHeightDp);
  const float buttonY = rects.panel.y + gap;
  rects.refuse = {rects.panel.x + gap, buttonY, buttonWidth, buttonHeight};
  rects.accept = {rects.panel.x + 2.0f * gap + buttonWidth, buttonY, buttonWidth, buttonHeight};
  return rects;
}

}  // namespace engine::ads
