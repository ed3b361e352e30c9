/*
 * Places the share confirmation on screen and turns touches on it into a dismissal. ShareService
 * stores the result of ConfirmationRect in the view it shows, and HandleInput later tests touches
 * against that same rectangle. A tap only calls Dismiss, which sets a flag, so the service closes
 * the sheet after HandleInput has returned.
 */
#include "engine/platform/share/share_presenter.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/platform/share/share_service.h"
#include "engine/render/screen.h"

namespace engine::share {
namespace {

constexpr float kWidthDp = 360.0f;
constexpr float kHeightDp = 88.0f;
constexpr float kMarginDp = 16.0f;
constexpr float kAboveAnchorDp = 24.0f;

float Dp(float dp) { return dp * Screen::PixelsPerDp(); }  // the game UI's scale

}  // namespace

// On a 1000 by 800 screen at one pixel per dp, no anchor gives x 320, y 96, width 360, height 88.
// An anchor at y 790 asks for 814 and is clamped to 696.
Vec4 ConfirmationRect(const Vec2* anchor) {
  const auto screenWidth = static_cast<float>(Screen::Width());
  const auto screenHeight = static_cast<float>(Screen::Height());
  const float margin = Dp(kMarginDp);
  const float width = std::min(Dp(kWidthDp), screenWidth - 2.0f * margin);
  const float height = Dp(kHeightDp);
  const float centreX = screenWidth / 2.0f;   // centred across, wherever the anchor is
  const float bottom = anchor ? anchor->y + Dp(kAboveAnchorDp) : screenHeight * 0.12f;
  // std::clamp needs its lower bound not to exceed the upper; the inner max ensures this on a
  // screen too small for the toast and its margins.
  const float x = std::clamp(centreX - width / 2.0f, margin, std::max(margin, screenWidth - margin - width));
  const float y = std::clamp(bottom, margin, std::max(margin, screenHeight - margin - height));
  return {x, y, width, height};
}

void HeadlessSharePresenter::HandleInput(Runtime& runtime, ShareService& service) {
  if (!_shown) return;
  Input& input = runtime.GetInput();
  const auto inside = [&](Vec2 p) {
    return p.x >= _view.rect.x && p.x <= _view.rect.x + _view.rect.z && p.y >= _view.rect.y &&
           p.y <= _view.rect.y + _view.rect.w;
  };
  for (const Touch& touch : input.AllTouches()) {
    // One finger is followed at a time, and a touch already claimed elsewhere is left alone.
    if (touch.phase == TouchPhase::Began && _heldFinger < 0 && !input.IsClaimed(touch.fingerId) &&
        inside(touch.position)) {
      input.Claim(touch.fingerId);
      _heldFinger = touch.fingerId;
    } else if (touch.fingerId == _heldFinger &&
               (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled)) {
      _heldFinger = -1;
      // A cancelled touch, or one lifted outside the rectangle, releases the finger without
      // dismissing.
      if (touch.phase == TouchPhase::Ended && inside(touch.position)) service.Dismiss();
    }
  }
}

}  // namespace engine::share
