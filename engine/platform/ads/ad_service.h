// AdService: this platform's advertising service, a stand-in written from what the game expects of one. It serves
// house adverts (the app's own name and art) into named placements, runs a consent dialog and reports what happens
// as events delivered by method name to one scene object.
//
// Event delivery. Events are queued, never delivered inside the call that caused them. They go out on the
// frame-loop thread at one point of the frame: the end of this system's input hook (phase 3 of
// engine/core/runtime.h), after the service's timers ran and the presenter took its taps. So an event caused during
// a frame's later phases arrives in the next frame's input phase; one caused by a tap or a timeout arrives in the
// same hook. An event raised while events are being delivered waits for the next frame. Each event goes to the
// first live scene object, not marked for removal, with the name given to Initialize (SceneObject::SendMessage).
//
// Serving. Nothing is loaded before Initialize, while the consent record is missing (the service requires an answer
// before it serves, whatever the answer), or when "serving" is off in its settings (ad_settings.h). House content
// is local, so a load completes inside the call that asked for it; OnHaveAd follows as an event. A banner that is
// shown, or reloaded automatically, stays on screen and appears as soon as it has an advert. A full-screen
// placement shows only with an advert loaded, reports OnPauseForAd, and closes on a tap or after
// interstitialSeconds of unscaled time (OnResumeAfterAd); an automatically reloaded one then loads the next advert.
// When the screen changes size (a window resized, a phone turned) the surfaces on screen move in the next input
// phase: the banner to its strip, the dialog to the middle.
//
// One service per Runtime (one run of the app): Sdk() makes it on first use; its files are read at Initialize.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/platform/ads/ad_presenter.h"
#include "engine/platform/ads/ad_settings.h"
#include "engine/platform/ads/ad_types.h"
#include "engine/platform/ads/consent_record.h"
#include "engine/platform/ads/house_campaign.h"

namespace engine::ads {

class AdService final : public RuntimeSystem {
 public:
  static constexpr std::string_view kVersion = "3.2.0";  // the service's version text
  static constexpr int kOrder = -1000;                    // input before the UI: its surfaces cover the UI

  AdService();
  ~AdService() override;

  // [SECTION] operations offered to the game
  void Initialize(std::string receiverName, const SdkConfiguration& configuration);  // once per run
  std::string_view Version() const { return kVersion; }                 // the version text
  void CreatePlacement(std::string_view name, PlacementKind kind);      // exists from now on for the run
  void SetPlacementAlignment(std::string_view name, Alignment alignment);   // banners only
  void StartAutoReload(std::string_view name);                          // keeps the placement supplied
  bool ShowPlacement(std::string_view name);                            // true if an advert is on screen now
  bool ReloadPlacement(std::string_view name);                          // true if a fresh advert was loaded
  bool ShowConsentDialogIfNeeded();                                     // true if the dialog was opened
  void EditConsent();                                                   // reopens the dialog with the answer

  // [SECTION] the player's taps, reported by the presenter
  void AnswerConsent(bool personalised);    // accept (true) or refuse (false) in the open dialog
  void CloseInterstitial();                 // tap on the full-screen advert
  void ClickBanner();                       // tap on the banner

  // [SECTION] set-up by the platform
  void SetPresenter(std::unique_ptr<AdPresenter> presenter);   // how surfaces are drawn; default headless
  AdPresenter& Presenter() const { return *_presenter; }       // the current presenter
  void SetHouseCampaign(HouseCampaign campaign);               // what is advertised (default: this app)

  // [SECTION] state, for presenters, tools and tests
  bool IsInitialized() const { return _initialized; }
  const std::string& ReceiverName() const { return _receiverName; }
  const SdkConfiguration& Configuration() const { return _configuration; }
  const AdSettings& Settings() const { return _settings; }
  const std::optional<ConsentRecord>& Consent() const { return _consent; }   // nullopt: consent open
  bool HasPlacement(std::string_view name) const;
  bool IsLoaded(std::string_view name) const;            // an advert waits in the placement
  bool IsAutoReloading(std::string_view name) const;
  std::string VisibleBanner() const;                     // the banner on screen, or "" when none is
  std::string ShowingInterstitial() const;               // the full-screen placement on screen, or ""
  bool IsConsentDialogOpen() const { return _dialogOpen; }
  std::size_t PendingEventCount() const { return _pending.size(); }   // events waiting for the next input phase

  // [SECTION] frame hooks
  int Order() const override { return kOrder; }
  void OnInput(Runtime& runtime) override;
  bool WantsFrame(const Runtime&) const override { return !_pending.empty(); }

 private:
  struct Placement {
    std::string name;
    PlacementKind kind = PlacementKind::FullScreen;
    Alignment alignment = Alignment::TopCenter;
    bool autoReload = false;
    bool loaded = false;
    bool wantsLoad = false;     // asked for while the service could not serve yet
    int variant = 0;            // adverts loaded so far
  };
  struct PendingEvent {
    std::string method;
    std::string argument;
  };

  Placement* Find(std::string_view name);
  const Placement* Find(std::string_view name) const;
  Placement* FindForCall(std::string_view name, std::string_view operation);   // logs an unknown name
  bool CanServe();
  bool Load(Placement& placement);
  void ServeWaitingPlacements();
  void OpenDialog(bool editing);
  void UpdateBannerView();
  void UpdateInterstitialView();
  void Queue(std::string_view method, std::string argument = {});
  void Deliver(Runtime& runtime);
  void FollowScreen();
  SceneObject* FindReceiver(Runtime& runtime) const;

  std::unique_ptr<AdPresenter> _presenter;
  HouseCampaign _campaign;
  bool _initialized = false;
  std::string _receiverName;
  SdkConfiguration _configuration;
  AdSettings _settings;
  std::optional<ConsentRecord> _consent;
  std::vector<Placement> _placements;
  std::vector<PendingEvent> _pending;
  std::string _shownBanner;          // shown (drawn whenever it holds an advert)
  std::string _interstitial;         // on screen now
  double _interstitialAge = 0.0;     // unscaled seconds it has been on screen
  int _countdownShown = -1;          // the seconds left last given to the presenter
  double _bannerAge = 0.0;           // unscaled seconds since the banner's advert was loaded
  bool _dialogOpen = false;
  bool _servingOffLogged = false;
  Vec3 _screen{0.0f};                // width, height and density the surfaces were last placed for
};

AdService& Sdk();   // the current runtime's advertising service (made on first use)

}  // namespace engine::ads
