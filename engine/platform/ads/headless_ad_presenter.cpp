/*
 * Stands in for a screen by matching each touch's beginning with its end. A touch that begins on a
 * visible surface is claimed and remembered with that surface; when it ends, the service is called
 * if the surface is still up. Touches claimed elsewhere beforehand are left alone.
 */
#include "engine/platform/ads/headless_ad_presenter.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/platform/ads/ad_layout.h"
#include "engine/platform/ads/ad_service.h"

namespace engine::ads {

void HeadlessAdPresenter::HandleInput(Runtime& runtime, AdService& service) {
  Input& input = runtime.GetInput();
  for (const Touch& touch : input.AllTouches()) {
    auto held = std::find_if(_held.begin(), _held.end(), [&](const HeldTouch& h) { return h.fingerId == touch.fingerId; });
    if (touch.phase == TouchPhase::Began && held == _held.end() && !input.IsClaimed(touch.fingerId)) {
      std::optional<Surface> surface;
      // The order is the stacking order: the dialog covers the full-screen advert, which covers
      // the banner. Only the banner tests the position.
      if (_dialog) {
        surface = Surface::Dialog;
      } else if (_interstitial) {
        surface = Surface::Interstitial;
      } else if (_banner && _banner->rect.Contains(touch.position)) {
        surface = Surface::Banner;
      }
      if (surface) {
        input.Claim(touch.fingerId);
        _held.push_back({touch.fingerId, *surface});
      }
      continue;
    }
    if (held == _held.end()) continue;
    if (touch.phase == TouchPhase::Ended) {
      // The surface is copied out first because erasing the entry invalidates the iterator.
      const Surface surface = held->surface;
      _held.erase(held);
      // A tap answers only the surface it began on, and only while that surface is still up.
      if (surface == Surface::Dialog && _dialog) {
        // A release outside both buttons answers nothing and leaves the dialog up.
        const ConsentDialogRects rects = AdLayout::ConsentDialog();
        if (rects.accept.Contains(touch.position)) service.AnswerConsent(true);
        else if (rects.refuse.Contains(touch.position)) service.AnswerConsent(false);
      } else if (surface == Surface::Interstitial && _interstitial) {
        service.CloseInterstitial();
      } else if (surface == Surface::Banner && _banner && _banner->rect.Contains(touch.position)) {
        service.ClickBanner();
      }
    } else if (touch.phase == TouchPhase::Cancelled) {
      // A cancelled touch is forgotten without counting as a tap.
      _held.erase(held);
    }
  }
}

}  // namespace engine::ads
