// HeadlessAdPresenter: the advertising service's presenter when nothing is drawn (tests, a build without the UI).
// It keeps what would be on screen and takes taps itself, by the rectangles of AdLayout: while the consent dialog
// or a full-screen advert is up, every touch that begins is claimed (the surfaces are modal), and a touch that
// began on the banner is claimed too; a claimed touch that ends on a button or the advert answers the service.
#pragma once

#include <optional>
#include <vector>

#include "engine/platform/ads/ad_presenter.h"

namespace engine::ads {

class HeadlessAdPresenter final : public AdPresenter {
 public:
  void HandleInput(Runtime& runtime, AdService& service) override;
  void ShowBanner(const BannerView& view) override { _banner = view; }
  void HideBanner() override { _banner.reset(); }
  void ShowInterstitial(const InterstitialView& view) override { _interstitial = view; }
  void HideInterstitial() override { _interstitial.reset(); }
  void ShowConsentDialog(const ConsentDialogView& view) override { _dialog = view; }
  void HideConsentDialog() override { _dialog.reset(); }

  const std::optional<BannerView>& Banner() const { return _banner; }                    // what is drawn, if any
  const std::optional<InterstitialView>& Interstitial() const { return _interstitial; }  // what is drawn, if any
  const std::optional<ConsentDialogView>& Dialog() const { return _dialog; }             // what is drawn, if any

 private:
  enum class Surface { Banner, Interstitial, Dialog };
  struct HeldTouch {
    int fingerId;
    Surface surface;
  };

  std::optional<BannerView> _banner;
  std::optional<InterstitialView> _interstitial;
  std::optional<ConsentDialogView> _dialog;
  std::vector<HeldTouch> _held;   // touches this presenter claimed, until they end
};

}  // namespace engine::ads
