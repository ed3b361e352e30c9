#include "services/qvd_handling.h"

#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/ads/ad_service.h"
#include "engine/platform/preference_store.h"

namespace {

constexpr const char* kConsentKey = "Consent";
constexpr float kStartAdDelaySeconds = 5.0f;

// The service's own record of the answer, in the words of its dialog: given, refused, or still open.
const char* ConsentWord(const std::optional<engine::ads::ConsentRecord>& record) {
  if (!record) return "open";
  return record->personalised ? "given" : "refused";
}

}  // namespace

QVDHandling* QVDHandling::Instance() { return _instance.Get(); }

void QVDHandling::OnCreate() {
  // A later copy removes its whole object and returns before it can take over _instance or outlive
  // the scene.
  if (QVDHandling* existing = Instance(); existing && existing != this) {
    GetRuntime().Destroy(Owner());
    return;
  }
  _instance = this;
  GetRuntime().DontDestroyOnLoad(Owner());
}

void QVDHandling::OnFirstFrame() {
  if (Instance() != this) return;   // a copy on its way out takes no part
  engine::ads::SdkConfiguration configuration = engine::ads::SdkConfiguration::Default();
  configuration.consent = {engine::ads::ConsentMode::Managed, engine::ads::ConsentPlatform::Google};
  engine::ads::AdService& sdk = engine::ads::Sdk();
  sdk.Initialize(Owner().Name(), configuration);
  engine::log::Info("QVD Version " + std::string(sdk.Version()));
  InitMenuAds();

  engine::PreferenceStore& prefs = engine::Prefs();
  if (!prefs.HasKey(kConsentKey)) return;   // the service's consent flow runs; its end starts the banner
  if (prefs.GetInt(kConsentKey) < 1) {
    engine::log::Warning("[QVDHandling] No consent was given, don't start ads");
    return;
  }
  engine::log::Warning("[QVDHandling] consent was given, start ads");
  // The game counts the end of the consent flow as consent whatever the answer was; what the player answered
  // is the service's record, and what it may serve follows that.
  engine::log::Info(std::string("[QVDHandling] the SDK's consent: ") + ConsentWord(sdk.Consent()));
  sdk.StartAutoReload(titleBannerID);
  sdk.StartAutoReload(interstitialStartID);
  StartSequence(OpenAd());
}

engine::Sequence QVDHandling::OpenAd() {
  co_await engine::WaitSeconds{kStartAdDelaySeconds};
  engine::ads::Sdk().StartAutoReload(interstitialStartID);
  engine::ads::Sdk().ShowPlacement(interstitialStartID);
  co_await engine::NextFrame{};
}

void QVDHandling::GameStart() {
  // Drops a start advert still waiting out its delay: a game begun 3 s after the menu's first
  // frame is not interrupted 2 s later.
  StopAllSequences();
  engine::ads::Sdk().ReloadPlacement(titleBannerID);
}

void QVDHandling::ShowFinishedAd() {
  engine::ads::Sdk().StartAutoReload(interstitialStartID);
  engine::ads::Sdk().ShowPlacement(interstitialStartID);
}

void QVDHandling::ShowCMP() { engine::ads::Sdk().EditConsent(); }

void QVDHandling::InitMenuAds() {
  engine::ads::AdService& sdk = engine::ads::Sdk();
  sdk.CreatePlacement(titleBannerID, engine::ads::PlacementKind::AutoSizeBanner);
  sdk.SetPlacementAlignment(titleBannerID, engine::ads::Alignment::TopCenter);
  sdk.CreatePlacement(interstitialStartID, engine::ads::PlacementKind::FullScreen);
}

// Only the banner starts here; after a first consent the full-screen placement begins to load when
// ShowFinishedAd asks for it.
void QVDHandling::ResetMenuAds() {
  engine::ads::Sdk().StartAutoReload(titleBannerID);
  engine::ads::Sdk().ShowPlacement(titleBannerID);
}

// [SECTION] events of the advertising service

void QVDHandling::OnManagedConsentNeedsUserInterface() { engine::ads::Sdk().ShowConsentDialogIfNeeded(); }

void QVDHandling::OnManagedConsentCMPFinished() {
  engine::log::Info("[QVDHandling]OnManagedConsentCMPFinished");
  // Whatever the player chose, the flow's end counts as consent for the game; what may be served is the service's.
  engine::Prefs().SetInt(kConsentKey, 1);
  engine::Prefs().Save();
  ResetMenuAds();
}

void QVDHandling::OnObtainedAdRules(std::string_view fromTheServer) {
  engine::log::Info("[QVDHandling]OnObtainedAdRules event: " + std::string(fromTheServer));
}

void QVDHandling::OnHaveAd(std::string_view) { engine::log::Info("[QVDHandling]ON_HAVE_AD"); }

void QVDHandling::OnPauseForAd(std::string_view) {
  engine::log::Info("[QVDHandling]ON_PAUSE_FOR_AD");
  engine::GameClock().SetTimeScale(0.0f);
}

// The scale goes to 1 whatever it was before the pause, so another value set earlier does not come
// back after an advert.
void QVDHandling::OnResumeAfterAd(std::string_view) {
  engine::log::Info("[QVDHandling]ON_RESUME_AFTER_AD");
  engine::GameClock().SetTimeScale(1.0f);
}

// Looks the name up in a fixed table and returns true for a known event even if this copy ignores
// it, false for a name without a row. A new event needs its row here as well as its handler.
bool QVDHandling::HandleMessage(std::string_view method, std::string_view argument) {
  using Handler = void (*)(QVDHandling&, std::string_view);
  struct Route {
    std::string_view method;
    Handler handler;
  };
  namespace event = engine::ads::event;
  static constexpr Route kRoutes[] = {
      {event::kNeedsUserInterface, [](QVDHandling& h, std::string_view) { h.OnManagedConsentNeedsUserInterface(); }},
      {event::kCmpFinished, [](QVDHandling& h, std::string_view) { h.OnManagedConsentCMPFinished(); }},
      {event::kObtainedAdRules, [](QVDHandling& h, std::string_view a) { h.OnObtainedAdRules(a); }},
      {event::kHaveAd, [](QVDHandling& h, std::string_view a) { h.OnHaveAd(a); }},
      {event::kPauseForAd, [](QVDHandling& h, std::string_view a) { h.OnPauseForAd(a); }},
      {event::kResumeAfterAd, [](QVDHandling& h, std::string_view a) { h.OnResumeAfterAd(a); }},
  };
  for (const Route& route : kRoutes) {
    if (route.method != method) continue;
    if (Instance() == this) route.handler(*this, argument);   // a copy on its way out ignores events
    return true;
  }
  return false;
}
