/*
 * Runs advert placements, the consent dialog and an event queue, driven by game calls, player taps
 * and a per-frame input hook. Game calls and taps change the state at once and push the result to
 * the presenter, while the events they cause wait in _pending until the end of OnInput. Every load
 * goes through Load, which refuses until CanServe finds serving switched on and consent answered.
 * What is on screen is remembered by placement name rather than pointer, because _placements may
 * move its elements when it grows. Initialize comes first; placement operations assert on it.
 */
#include "engine/platform/ads/ad_service.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/platform/ads/ad_layout.h"
#include "engine/platform/ads/ad_texts.h"
#include "engine/platform/ads/headless_ad_presenter.h"
#include "engine/render/screen.h"

namespace engine::ads {
namespace {

const char* ModeName(const ConsentConfiguration& consent) {
  return consent.mode == ConsentMode::Managed ? "managed" : "automatic";
}

// Depth-first like Runtime::FindObject, but an object on its way out (a second menu's handler that removes itself
// in this frame) never receives events.
SceneObject* FindLive(SceneObject& object, std::string_view name) {
  // The whole subtree goes with it: a live child under an object marked for removal is not found
  // either.
  if (object.IsMarkedForRemoval()) return nullptr;
  if (object.Name() == name) return &object;
  for (int i = 0; i < object.ChildCount(); ++i)
    if (SceneObject* found = FindLive(*object.GetChild(i), name)) return found;
  return nullptr;
}

}  // namespace

AdService::AdService()
    : _presenter(std::make_unique<HeadlessAdPresenter>()), _campaign(HouseCampaign::Default()) {}

AdService::~AdService() = default;

AdService& Sdk() { return Runtime::Current().GetSystem<AdService>(); }

// [SECTION] operations offered to the game

void AdService::Initialize(std::string receiverName, const SdkConfiguration& configuration) {
  ENGINE_ASSERT(!_initialized, "AdService::Initialize called twice: initialise the service once per run");
  _initialized = true;
  _receiverName = std::move(receiverName);
  _configuration = configuration;
  _settings = AdSettings::Load(AdSettings::DefaultFile());
  if (!_settings.houseTitle.empty()) _campaign.title = _settings.houseTitle;
  _consent = ConsentRecord::Load(ConsentRecord::DefaultFile());
  log::Info("[Ads] Initialised for \"" + _receiverName + "\" (" + ModeName(_configuration.consent) +
            " consent, " + (_consent ? "answered" : "open") + ", serving " + (_settings.serving ? "on" : "off") + ")");
  // No server on this platform: the rules are the built-in ones.
  Queue(event::kObtainedAdRules, "false");
  if (!_consent) {
    // In managed mode only an event goes out, and the dialog stays closed until
    // ShowConsentDialogIfNeeded or EditConsent is called; otherwise it opens here, before
    // Initialize returns.
    if (_configuration.consent.mode == ConsentMode::Managed) {
      Queue(event::kNeedsUserInterface);
    } else {
      OpenDialog(false);
    }
  }
}

void AdService::CreatePlacement(std::string_view name, PlacementKind kind) {
  ENGINE_ASSERT(_initialized, "AdService::CreatePlacement before Initialize: initialise the service first");
  if (Find(name)) {
    log::Warning("[Ads] Placement " + std::string(name) + " exists already; kept as it is");
    return;
  }
  Placement placement;
  placement.name = std::string(name);
  placement.kind = kind;
  // Growing the vector may move every Placement, so a pointer from Find must not be held across
  // this call.
  _placements.push_back(std::move(placement));
}

void AdService::SetPlacementAlignment(std::string_view name, Alignment alignment) {
  Placement* placement = FindForCall(name, "SetPlacementAlignment");
  if (!placement) return;
  placement->alignment = alignment;
  if (_shownBanner == name) UpdateBannerView();
}

void AdService::StartAutoReload(std::string_view name) {
  Placement* placement = FindForCall(name, "StartAutoReload");
  if (!placement) return;
  placement->autoReload = true;
  // As on phones, an automatically reloaded banner is on screen whenever it holds an advert.
  if (placement->kind == PlacementKind::AutoSizeBanner && _shownBanner.empty()) _shownBanner = placement->name;
  // A full-screen placement on screen has already given up its advert, so it counts as not loaded.
  // It is left alone here, and CloseInterstitial loads its next advert because autoReload is now
  // set.
  if (!placement->loaded && _interstitial != name) {
    Load(*placement);
  } else if (_shownBanner == name) {
    UpdateBannerView();
  }
}

bool AdService::ShowPlacement(std::string_view name) {
  Placement* placement = FindForCall(name, "ShowPlacement");
  if (!placement) return false;
  if (placement->kind == PlacementKind::AutoSizeBanner) {
    // The banner is recorded as shown even without an advert; Load draws it once one arrives. The
    // return value therefore says whether it holds an advert now, not whether the call took
    // effect.
    _shownBanner = placement->name;
    UpdateBannerView();
    return placement->loaded;
  }
  if (!_interstitial.empty() || _dialogOpen || !placement->loaded) {
    log::Info("[Ads] No full-screen advert shown for " + placement->name +
              (!placement->loaded ? " (none loaded)" : " (the screen is taken)"));
    return false;
  }
  _interstitial = placement->name;
  // Showing uses the advert up, so IsLoaded is false while it is on screen and another show needs
  // a new load.
  placement->loaded = false;
  _interstitialAge = 0.0;
  // No real countdown is below 1, so -1 makes the next UpdateInterstitialView draw instead of
  // stopping at its unchanged-seconds check.
  _countdownShown = -1;
  UpdateInterstitialView();
  Queue(event::kPauseForAd, placement->name);
  return true;
}

bool AdService::ReloadPlacement(std::string_view name) {
  Placement* placement = FindForCall(name, "ReloadPlacement");
  // A placement cannot be refilled while its advert is on screen. Before consent Load also returns
  // false, but it remembers the request for later.
  if (!placement || _interstitial == name) return false;
  return Load(*placement);
}

bool AdService::ShowConsentDialogIfNeeded() {
  ENGINE_ASSERT(_initialized, "AdService::ShowConsentDialogIfNeeded before Initialize: initialise the service first");
  if (_consent || _dialogOpen) return false;
  OpenDialog(false);
  return true;
}

void AdService::EditConsent() {
  ENGINE_ASSERT(_initialized, "AdService::EditConsent before Initialize: initialise the service first");
  if (!_dialogOpen) OpenDialog(_consent.has_value());
}

// [SECTION] the player's taps

void AdService::AnswerConsent(bool personalised) {
  if (!_dialogOpen) return;
  _dialogOpen = false;
  _presenter->HideConsentDialog();
  // A record that cannot be written still counts for this run; the next run asks again.
  _consent = ConsentRecord::Answered(personalised);
  _consent->Save(ConsentRecord::DefaultFile());
  log::Info(std::string("[Ads] Consent answered: ") +
            (personalised ? "personalised adverts allowed" : "only non-personalised adverts"));
  // Queued before ServeWaitingPlacements, so the game hears of the finished consent ahead of the
  // kHaveAd events that follow from it. _consent has to be set by then too, since CanServe refuses
  // while it is empty.
  if (_configuration.consent.mode == ConsentMode::Managed) Queue(event::kCmpFinished);
  ServeWaitingPlacements();
}

void AdService::CloseInterstitial() {
  if (_interstitial.empty()) return;
  // The name is taken out before anything else, so a tap after a timeout in the same frame finds
  // nothing left to close.
  const std::string name = std::exchange(_interstitial, {});
  _presenter->HideInterstitial();
  Queue(event::kResumeAfterAd, name);
  if (Placement* placement = Find(name); placement && placement->autoReload) Load(*placement);
}

void AdService::ClickBanner() {
  // A house advert leads nowhere else: the player is already in the app.
  if (!_shownBanner.empty()) log::Info("[Ads] Banner " + _shownBanner + " tapped");
}

// [SECTION] set-up

void AdService::SetPresenter(std::unique_ptr<AdPresenter> presenter) {
  ENGINE_ASSERT(presenter, "AdService::SetPresenter needs a presenter: pass a HeadlessAdPresenter to draw nothing");
  _presenter = std::move(presenter);
  // The new presenter starts from what is on screen now.
  UpdateBannerView();
  if (!_interstitial.empty()) {
    _countdownShown = -1;
    UpdateInterstitialView();
  }
  if (_dialogOpen) OpenDialog(_consent.has_value());
}

void AdService::SetHouseCampaign(HouseCampaign campaign) {
  _campaign = std::move(campaign);
  if (!_settings.houseTitle.empty()) _campaign.title = _settings.houseTitle;
  UpdateBannerView();
}

// [SECTION] state

bool AdService::HasPlacement(std::string_view name) const { return Find(name) != nullptr; }

bool AdService::IsLoaded(std::string_view name) const {
  const Placement* placement = Find(name);
  return placement && placement->loaded;
}

bool AdService::IsAutoReloading(std::string_view name) const {
  const Placement* placement = Find(name);
  return placement && placement->autoReload;
}

std::string AdService::VisibleBanner() const { return IsLoaded(_shownBanner) ? _shownBanner : std::string(); }

std::string AdService::ShowingInterstitial() const { return _interstitial; }

// [SECTION] frame hooks

void AdService::OnInput(Runtime& runtime) {
  FollowScreen();
  const double step = runtime.GetClock().UnscaledElapsed();  // a rest of the loop counts too
  const double now = runtime.GetClock().UnscaledTime();
  if (!_interstitial.empty()) {
    _interstitialAge += step;
    if (_interstitialAge + 1e-6 >= static_cast<double>(_settings.interstitialSeconds)) {  // n steps of 1/n s make 1 s
      CloseInterstitial();
    } else {
      UpdateInterstitialView();
      // Asks for a frame at the moment the advert is due to close: with 5 s allowed and 2 s
      // passed, at now + 3.
      runtime.RequestFrameAt(now + static_cast<double>(_settings.interstitialSeconds) - _interstitialAge);
    }
  }
  if (Placement* banner = Find(_shownBanner); banner && banner->loaded && banner->autoReload) {
    _bannerAge += step;
    // A successful Load resets _bannerAge to 0 for the shown banner, so the request below then
    // asks for a full interval from now rather than a time already past.
    if (_bannerAge + 1e-6 >= static_cast<double>(_settings.bannerRefreshSeconds)) Load(*banner);
    runtime.RequestFrameAt(now + static_cast<double>(_settings.bannerRefreshSeconds) - _bannerAge);
  }
  _presenter->HandleInput(runtime, *this);
  Deliver(runtime);
}

// [SECTION] private

AdService::Placement* AdService::Find(std::string_view name) {
  auto it = std::find_if(_placements.begin(), _placements.end(), [&](const Placement& p) { return p.name == name; });
  return it == _placements.end() ? nullptr : &*it;
}

const AdService::Placement* AdService::Find(std::string_view name) const {
  auto it = std::find_if(_placements.begin(), _placements.end(), [&](const Placement& p) { return p.name == name; });
  return it == _placements.end() ? nullptr : &*it;
}

AdService::Placement* AdService::FindForCall(std::string_view name, std::string_view operation) {
  ENGINE_ASSERT(_initialized, "AdService placement operation before Initialize: initialise the service first");
  Placement* placement = Find(name);
  if (!placement)
    log::Warning("[Ads] " + std::string(operation) + ": no placement " + std::string(name) + "; create it first");
  return placement;
}

bool AdService::CanServe() {
  if (!_settings.serving) {
    // exchange returns the old flag, so the notice is logged on the first refusal and not on each
    // later load attempt.
    if (!std::exchange(_servingOffLogged, true))
      log::Info(std::string("[Ads] Serving is switched off in ") + AdSettings::kFileName + "; no adverts load");
    return false;
  }
  return _consent.has_value();
}

bool AdService::Load(Placement& placement) {
  if (!CanServe()) {
    // Kept so that ServeWaitingPlacements retries this placement once consent is answered, even
    // when it does not reload automatically.
    placement.wantsLoad = true;
    return false;
  }
  placement.wantsLoad = false;
  placement.loaded = true;
  ++placement.variant;
  Queue(event::kHaveAd, placement.name);
  if (placement.name == _shownBanner) {
    _bannerAge = 0.0;
    UpdateBannerView();
  }
  return true;
}

void AdService::ServeWaitingPlacements() {
  // Picks up placements that were refused before the answer: those set to reload automatically and
  // those with a single reload on record. Ones that already hold an advert are passed over, so
  // changing an answer does not replace it.
  for (Placement& placement : _placements)
    if (!placement.loaded && (placement.autoReload || placement.wantsLoad) && _interstitial != placement.name)
      Load(placement);
}

void AdService::OpenDialog(bool editing) {
  const AdTexts& texts = DeviceTexts();
  ConsentDialogView view;
  view.title = texts.consentTitle;
  view.body = texts.consentBody;
  view.accept = texts.accept;
  view.refuse = texts.refuse;
  view.editing = editing;
  // Without a record the left side is false and nothing is dereferenced, so a first-time dialog
  // reports non-personalised.
  view.personalised = _consent && _consent->personalised;
  _dialogOpen = true;
  _presenter->ShowConsentDialog(view);
}

void AdService::UpdateBannerView() {
  const Placement* banner = Find(_shownBanner);
  if (!banner || !banner->loaded) {
    _presenter->HideBanner();
    return;
  }
  const AdTexts& texts = DeviceTexts();
  BannerView view;
  view.placement = banner->name;
  view.rect = AdLayout::Banner(banner->alignment);
  view.campaign = _campaign;
  view.line = texts.houseLine;
  view.badge = texts.adBadge;
  view.variant = banner->variant;
  _presenter->ShowBanner(view);
}

void AdService::UpdateInterstitialView() {
  const double left = static_cast<double>(_settings.interstitialSeconds) - _interstitialAge;
  // Rounds up so the text counts whole seconds still to come: 2.4 s left reads 3, and the last
  // fraction reads 1, never 0.
  const int seconds = std::max(1, static_cast<int>(std::ceil(left)));
  // OnInput calls this each frame while the advert stays up, but the presenter hears of it only
  // when the number changes.
  if (seconds == _countdownShown) return;
  _countdownShown = seconds;
  const AdTexts& texts = DeviceTexts();
  InterstitialView view;
  view.placement = _interstitial;
  view.campaign = _campaign;
  view.line = texts.houseLine;
  view.badge = texts.adBadge;
  view.hint = texts.tapToContinue;
  view.countdown = ClosesInText(texts, seconds);
  if (const Placement* placement = Find(_interstitial)) view.variant = placement->variant;
  _presenter->ShowInterstitial(view);
}

void AdService::FollowScreen() {
  const Vec3 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()), Screen::Dpi()};
  if (screen == _screen) return;
  // A zero _screen marks that no size has been recorded yet, which holds until the first input
  // hook.
  const bool first = _screen == Vec3{0.0f};
  _screen = screen;
  if (first) return;   // the surfaces shown so far were placed for this screen
  UpdateBannerView();
  if (!_interstitial.empty()) {
    _countdownShown = -1;
    UpdateInterstitialView();
  }
  if (_dialogOpen) OpenDialog(_consent.has_value());
}

void AdService::Queue(std::string_view method, std::string argument) {
  _pending.push_back({std::string(method), std::move(argument)});
}

void AdService::Deliver(Runtime& runtime) {
  std::vector<PendingEvent> batch;
  // Handlers may call operations that queue more events, and pushing into the vector being walked
  // could reallocate it under the loop. Swapping first leaves _pending free for them.
  batch.swap(_pending);   // what the handlers cause now is delivered next frame
  for (const PendingEvent& pending : batch) {
    // Looked up again for each event, because a handler may mark the receiver for removal, and the
    // next event must then find another live object of that name or be dropped.
    SceneObject* receiver = FindReceiver(runtime);
    if (!receiver) {
      log::Warning("[Ads] No scene object \"" + _receiverName + "\" to receive " + pending.method + "; dropped");
      continue;
    }
    receiver->SendMessage(pending.method, pending.argument);
  }
}

SceneObject* AdService::FindReceiver(Runtime& runtime) const {
  for (const auto& root : runtime.Roots())
    if (SceneObject* found = FindLive(*root, _receiverName)) return found;
  return nullptr;
}

}  // namespace engine::ads
