// UiAdPresenter: draws the advertising service's surfaces with the UI toolkit, on a canvas of its own above every
// other (sortOrder kSortOrder) that survives scene loads. The banner and the full-screen advert are house adverts
// (the campaign's name and a row of its pins); the consent dialog is a modal card over a dimmed screen. Taps reach
// the service through the toolkit's buttons, and the full-screen surfaces block everything under them, for the
// keyboard too (ui::UiSystem::OpenModal): Tab and the arrows move among their own buttons only, Enter or Space
// presses the focused one, and no key reaches the game while they are up.
//
// The toolkit's canvas is used at one screen pixel per unit, so that every surface sits exactly where AdLayout
// puts it; sizes are density pixels converted by AdLayout::DpToPixels.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/platform/ads/ad_presenter.h"

namespace engine::ui {
class PlainTextLabel;
}

namespace engine::ads {

class UiAdPresenter final : public AdPresenter {
 public:
  static constexpr int kSortOrder = 1000;   // above the game's canvases

  UiAdPresenter(Runtime& runtime, AdService& service);
  ~UiAdPresenter() override;

  void ShowBanner(const BannerView& view) override;
  void HideBanner() override { Remove(_banner); }
  void ShowInterstitial(const InterstitialView& view) override;
  void HideInterstitial() override { Remove(_interstitial); }
  void ShowConsentDialog(const ConsentDialogView& view) override;
  void HideConsentDialog() override { Remove(_dialog); }

  SceneObject* Root() const { return _root.Get(); }   // the canvas object, once something was shown

 private:
  SceneObject& EnsureRoot();
  void Remove(Ref<SceneObject>& surface);

  Runtime& _runtime;
  AdService& _service;
  Ref<SceneObject> _root;
  Ref<SceneObject> _banner;
  Ref<SceneObject> _interstitial;
  Ref<SceneObject> _dialog;
  Ref<ui::PlainTextLabel> _countdown;
  std::string _interstitialKey;   // placement and variant now on screen: only the countdown changes within it
};

void UseUiPresenter(Runtime& runtime);   // installs a UiAdPresenter on the runtime's advertising service

}  // namespace engine::ads
