// AdPresenter: how the advertising service's surfaces reach the screen. The service (ad_service.h) decides what is
// shown and when; a presenter only draws it and reports the player's taps back through the service's answer
// operations (AnswerConsent, CloseInterstitial, ClickBanner). The headless presenter (headless_ad_presenter.h) is
// the default and takes taps itself by rectangle; the UI presenter (engine/surfaces) draws real panels.
#pragma once

#include <string>

#include "engine/platform/ads/ad_types.h"
#include "engine/platform/ads/house_campaign.h"

namespace engine {
class Runtime;
}

namespace engine::ads {

class AdService;

struct BannerView {
  std::string placement;     // the banner placement on screen
  ScreenRect rect;           // where it is drawn (AdLayout::Banner)
  HouseCampaign campaign;    // what it advertises
  std::string line;          // the text under the title
  std::string badge;         // the "Ad" marker
  int variant = 0;           // counts the adverts loaded into the placement; a new one may look different
};

struct InterstitialView {
  std::string placement;     // the full-screen placement on screen
  HouseCampaign campaign;    // what it advertises
  std::string line;          // the text under the title
  std::string badge;         // the "Ad" marker
  std::string hint;          // "Tap to continue"
  std::string countdown;     // "Closes in 3 s"
  int variant = 0;           // as for banners
};

struct ConsentDialogView {
  std::string title;         // the dialog's heading
  std::string body;          // the explanation
  std::string accept;        // the accept button's label
  std::string refuse;        // the refuse button's label
  bool editing = false;      // reopened from the game's privacy settings (an answer exists)
  bool personalised = false; // the current answer when editing
};

class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  virtual void HandleInput(Runtime& runtime, AdService& service) { (void)runtime, (void)service; }  // input phase
  virtual void ShowBanner(const BannerView& view) = 0;                    // show, or replace what is shown
  virtual void HideBanner() = 0;                                          // no banner on screen
  virtual void ShowInterstitial(const InterstitialView& view) = 0;        // show, or update the countdown
  virtual void HideInterstitial() = 0;                                    // the full-screen advert is gone
  virtual void ShowConsentDialog(const ConsentDialogView& view) = 0;      // the modal consent panel
  virtual void HideConsentDialog() = 0;                                   // the panel is gone
};

}  // namespace engine::ads
