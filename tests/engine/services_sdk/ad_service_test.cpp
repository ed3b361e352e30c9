// The advertising service on its own: when its events arrive, what it serves under which consent and settings,
// how its surfaces take taps, and its files.
#include "engine/platform/ads/ad_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/ads/ad_layout.h"
#include "engine/platform/ads/ad_texts.h"
#include "engine/platform/ads/headless_ad_presenter.h"
#include "engine/platform/device.h"
#include "tests/engine/services_sdk/sdk_test_support.h"

namespace engine::ads {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records every event as "method:argument"; onEvent may call back into the service.
class Receiver : public ComponentOf<Receiver>, public MessageHandler {
 public:
  // In order of arrival and not cleared within a run, so an expectation lists everything since the
  // run began. An event without an argument still ends in its colon.
  std::vector<std::string> events;
  // Called after the event is recorded, with the method's name only; empty means nothing more is
  // done.
  std::function<void(std::string_view)> onEvent;
  bool HandleMessage(std::string_view method, std::string_view argument) override {
    events.push_back(std::string(method) + ":" + std::string(argument));
    if (onEvent) onEvent(method);
    return true;
  }
};

glm::vec2 Centre(const ScreenRect& rect) { return {rect.x + rect.width / 2, rect.y + rect.height / 2}; }

// Changes only the consent pair of the default configuration. Left as it is, the default opens the
// consent dialog by itself, which would get in the way of the tests that ask for it.
SdkConfiguration Managed() {
  SdkConfiguration configuration = SdkConfiguration::Default();
  configuration.consent = {ConsentMode::Managed, ConsentPlatform::Google};
  return configuration;
}

class AdServiceTest : public ::testing::Test {
 protected:
  // The body runs once the members are initialised, so the device sandbox is in place before the
  // first Runtime is made.
  AdServiceTest() { NewRun(); }
  ~AdServiceTest() override { run.reset(); }

  // Stands for the player starting the game again: the old Runtime is gone before the new one is
  // made, while the device and the files written so far stay. The receiver is a new one too, with
  // no events.
  void NewRun() {
    run.reset();
    run = std::make_unique<Runtime>();
    receiver = &run->CreateObject("AdReceiver").AddComponent<Receiver>();
  }

  Runtime& Rt() { return *run; }
  // Looked up at each call, so it is the current run's service after NewRun() as well.
  AdService& Service() { return run->GetSystem<AdService>(); }
  // The cast is unchecked: it holds only while the service's presenter is the headless one.
  HeadlessAdPresenter& Headless() { return static_cast<HeadlessAdPresenter&>(Service().Presenter()); }
  // Writes the answer an earlier run would have left; the tests call it before Initialize.
  void Answered(bool personalised) { ConsentRecord::Answered(personalised).Save(ConsentRecord::DefaultFile()); }
  void Settings(std::string_view json) { test::WriteText(AdSettings::DefaultFile(), json); }
  void Frames(int count) { test::RunFrames(*run, count); }

  // Declared before the Runtime, so it is destroyed after it.
  test::DeviceSandbox device;
  std::unique_ptr<Runtime> run;
  // Not owned: the component belongs to a scene object of the current run, and NewRun() points
  // this at the new one.
  Receiver* receiver = nullptr;
};

TEST_F(AdServiceTest, EventsArriveInTheNextInputPhaseNeverInsideTheCall) {
  // With an answer on file no consent event is queued, which leaves the two counted below: the
  // rules and the loaded banner.
  Answered(true);
  Service().Initialize("AdReceiver", Managed());
  Service().CreatePlacement("Top", PlacementKind::AutoSizeBanner);
  Service().StartAutoReload("Top");
  EXPECT_THAT(receiver->events, IsEmpty());
  EXPECT_EQ(Service().PendingEventCount(), 2u);

  // An event caused while events are delivered waits for the frame after.
  receiver->onEvent = [&](std::string_view method) {
    if (method == event::kHaveAd) Service().ReloadPlacement("Top");
  };
  Frames(1);
  EXPECT_THAT(receiver->events, ElementsAre("OnObtainedAdRules:false", "OnHaveAd:Top"));
  // Otherwise the second OnHaveAd would ask for yet another reload.
  receiver->onEvent = {};
  Frames(1);
  EXPECT_THAT(receiver->events, ElementsAre("OnObtainedAdRules:false", "OnHaveAd:Top", "OnHaveAd:Top"));
}

TEST_F(AdServiceTest, EventsGoToTheNamedObjectThatIsNotOnItsWayOut) {
  auto& second = Rt().CreateObject("Late").AddComponent<Receiver>();
  Service().Initialize("Late", Managed());
  // The object can still be reached after this call, which is how the next line gives it the name
  // the service looks for. Two objects are then called Late, and only the one staying may receive.
  Rt().Destroy(receiver->Owner());
  receiver->Owner().SetName("Late");   // same name, but removed in this frame
  Frames(1);
  EXPECT_THAT(second.events, ElementsAre("OnObtainedAdRules:false", "OnManagedConsentNeedsUserInterface:"));

  // Now no object of that name is left. The frame lets it go, so the reference must not be used
  // after it.
  Rt().Destroy(second.Owner());
  Frames(1);
  Service().ReloadPlacement("none");   // logs, queues nothing
  Service().EditConsent();
  Service().AnswerConsent(false);      // queues OnManagedConsentCMPFinished with no one to take it
  Frames(1);
  EXPECT_TRUE(device.Log().Contains(
      "[Ads] No scene object \"Late\" to receive OnManagedConsentCMPFinished; dropped"));
  EXPECT_TRUE(device.Log().Contains("[Ads] ReloadPlacement: no placement none; create it first"));
}

TEST_F(AdServiceTest, ManagedConsentWaitsToBeAskedAndReportsTheEndOfTheFlow) {
  Service().Initialize("AdReceiver", Managed());
  Service().CreatePlacement("Top", PlacementKind::AutoSizeBanner);
  Service().StartAutoReload("Top");
  // Time for anything that might load or open by itself to do so, before checking that nothing
  // did.
  Frames(2);
  EXPECT_FALSE(Service().IsConsentDialogOpen());   // managed: only when asked
  EXPECT_FALSE(Service().IsLoaded("Top"));         // nothing is served before an answer
  EXPECT_TRUE(Service().ShowConsentDialogIfNeeded());
  EXPECT_FALSE(Service().ShowConsentDialogIfNeeded());   // already open
  ASSERT_TRUE(Headless().Dialog().has_value());
  EXPECT_FALSE(Headless().Dialog()->editing);

  // A real touch through the input system, where other tests call AnswerConsent directly: this one
  // also covers the button's place and the service's handling of taps.
  test::Tap(Rt(), Centre(AdLayout::ConsentDialog().refuse));
  Frames(2);
  EXPECT_FALSE(Service().IsConsentDialogOpen());
  // The banner's auto reload was started before there was an answer and is not started again: it
  // loads once the flow has ended, so OnHaveAd comes last.
  EXPECT_THAT(receiver->events, ElementsAre("OnObtainedAdRules:false", "OnManagedConsentNeedsUserInterface:",
                                            "OnManagedConsentCMPFinished:", "OnHaveAd:Top"));
  EXPECT_EQ(Service().VisibleBanner(), "Top");   // refused still serves, just not personalised
  EXPECT_FALSE(Service().Consent()->personalised);
  EXPECT_FALSE(Service().ShowConsentDialogIfNeeded());   // consent is no longer open

  Service().EditConsent();   // the editor shows the current answer
  ASSERT_TRUE(Headless().Dialog().has_value());
  EXPECT_TRUE(Headless().Dialog()->editing);
  EXPECT_FALSE(Headless().Dialog()->personalised);
}

TEST_F(AdServiceTest, AutomaticConsentOpensItsDialogItselfAndReportsNothing) {
  Service().Initialize("AdReceiver", SdkConfiguration::Default());
  // Open as soon as Initialize returns, with no frame run and no call to show it.
  EXPECT_TRUE(Service().IsConsentDialogOpen());
  Service().AnswerConsent(true);
  Frames(1);
  EXPECT_THAT(receiver->events, ElementsAre("OnObtainedAdRules:false"));
}

TEST_F(AdServiceTest, AnAnswerIsKeptInTheServicesOwnFileForTheNextRun) {
  Service().Initialize("AdReceiver", Managed());
  Service().ShowConsentDialogIfNeeded();
  Service().AnswerConsent(true);
  // Read straight from the file, with no frame run since the answer: it is already saved when
  // AnswerConsent returns.
  const auto record = ConsentRecord::Load(ConsentRecord::DefaultFile());
  ASSERT_TRUE(record.has_value());
  EXPECT_TRUE(record->personalised);
  EXPECT_FALSE(record->answeredAt.empty());
  EXPECT_FALSE(device.Prefs().HasKey("Consent"));   // the game's preferences are the game's

  NewRun();
  Service().Initialize("AdReceiver", Managed());
  // Without a stored answer there would be two, the second being
  // OnManagedConsentNeedsUserInterface.
  EXPECT_EQ(Service().PendingEventCount(), 1u);   // the rules only: no dialog wanted
}

TEST_F(AdServiceTest, ADamagedConsentRecordIsLoggedAndConsentAskedAgain) {
  // Wrong twice over: the field holds text where a yes or no belongs, and the closing brace is
  // missing.
  test::WriteText(ConsentRecord::DefaultFile(), "{\"personalised\": \"perhaps\"");
  Service().Initialize("AdReceiver", Managed());
  Frames(1);
  EXPECT_EQ(receiver->events.back(), "OnManagedConsentNeedsUserInterface:");
  EXPECT_EQ(device.Log().Texts(log::Level::Warning).size(), 1u);
  EXPECT_TRUE(device.Log().Texts(log::Level::Warning)[0].starts_with("[Ads] Consent record "));
}

TEST_F(AdServiceTest, ServingSwitchedOffLoadsNothingButTheConsentFlowRuns) {
  Settings(R"({"serving": false})");
  Service().Initialize("AdReceiver", Managed());
  Service().CreatePlacement("Top", PlacementKind::AutoSizeBanner);
  Service().CreatePlacement("Full", PlacementKind::FullScreen);
  Service().StartAutoReload("Top");
  Service().ShowConsentDialogIfNeeded();
  Service().AnswerConsent(true);
  // Started after the answer, where Top was started before it: neither order may load an advert.
  Service().StartAutoReload("Full");
  EXPECT_FALSE(Service().ShowPlacement("Full"));
  Frames(3);
  EXPECT_EQ(Service().VisibleBanner(), "");
  EXPECT_EQ(Service().ShowingInterstitial(), "");
  EXPECT_THAT(receiver->events, ElementsAre("OnObtainedAdRules:false", "OnManagedConsentNeedsUserInterface:",
                                            "OnManagedConsentCMPFinished:"));
  // Said once, although two placements asked to load.
  EXPECT_EQ(device.Log().Count("[Ads] Serving is switched off in ads_settings.json; no adverts load"), 1);
}

TEST_F(AdServiceTest, FullScreenAdvertCoversTheGameAndClosesOnRealTime) {
  Settings(R"({"interstitialSeconds": 3})");
  Answered(false);
  Service().Initialize("AdReceiver", Managed());
  Service().CreatePlacement("Full", PlacementKind::FullScreen);
  EXPECT_FALSE(Service().ShowPlacement("Full"));   // nothing loaded yet
  Service().StartAutoReload("Full");
  ASSERT_TRUE(Service().ShowPlacement("Full"));
  EXPECT_FALSE(Service().ShowPlacement("Full"));   // one at a time
  Rt().GetClock().SetTimeScale(0.0f);           // as the game does on OnPauseForAd

  std::vector<std::string> countdown;
  test::Tap(Rt(), {100, 100}, 7);               // under the advert: claimed, never the game's
  // The count is only a cap, 181 passes, so that the loop ends even if the advert stays up.
  for (int frame = 0; frame < 3 * 60 + 1 && !Service().ShowingInterstitial().empty(); ++frame) {
    Rt().Step(test::kStep);
    // Checked after each step, the one that closes the advert included: the tap must not reach the
    // game at any point.
    EXPECT_THAT(Rt().GetInput().GameTouches(), IsEmpty());
    if (Headless().Interstitial() && (countdown.empty() || countdown.back() != Headless().Interstitial()->countdown))
      countdown.push_back(Headless().Interstitial()->countdown);
  }
  // The tap above closed it at once; show another and let it run out.
  EXPECT_THAT(receiver->events, ElementsAre("OnObtainedAdRules:false", "OnHaveAd:Full", "OnPauseForAd:Full",
                                            "OnResumeAfterAd:Full", "OnHaveAd:Full"));
  // Possible without a new StartAutoReload, because the last OnHaveAd above shows the next advert
  // loaded after the first one closed.
  ASSERT_TRUE(Service().ShowPlacement("Full"));
  countdown.clear();
  // Unscaled time, since the time scale is 0 and the game's own clock stands still.
  const double shownAt = Rt().GetClock().UnscaledTime();
  while (!Service().ShowingInterstitial().empty()) {
    Rt().Step(test::kStep);
    if (Headless().Interstitial() && (countdown.empty() || countdown.back() != Headless().Interstitial()->countdown))
      countdown.push_back(Headless().Interstitial()->countdown);
  }
  // The advert can only close on a step, so the time may be out by one step but not by two.
  EXPECT_NEAR(Rt().GetClock().UnscaledTime() - shownAt, 3.0, 1.5 * test::kStep);
  // Each text is recorded once, when it changes. The countdown ends at 1 and does not show 0.
  EXPECT_THAT(countdown, ElementsAre("Closes in 3 s", "Closes in 2 s", "Closes in 1 s"));
  EXPECT_EQ(Rt().GetClock().Time(), 0.0);   // the game's clock never moved
}

TEST_F(AdServiceTest, BannerSitsInTheTopStripTakesOnlyItsOwnTapsAndRefreshes) {
  Settings(R"({"bannerRefreshSeconds": 2})");
  Answered(true);
  Service().Initialize("AdReceiver", Managed());
  Service().CreatePlacement("Top", PlacementKind::AutoSizeBanner);
  Service().SetPlacementAlignment("Top", Alignment::TopCenter);
  Service().StartAutoReload("Top");
  ASSERT_TRUE(Headless().Banner().has_value());
  // Screen points count from the bottom, so a strip 75 high at the top of a 960 high screen starts
  // at 885.
  EXPECT_EQ(Headless().Banner()->rect, (ScreenRect{0, 885, 540, 75}));   // 50 dp at 1.5 pixels a dp
  EXPECT_EQ(Headless().Banner()->campaign.title, "Vaskor");

  // The banner covers heights 885 to 960: 920 falls inside it, and 880 is 5 pixels under its lower
  // edge. The two touches have their own ids, so each claim can be checked by itself.
  test::Tap(Rt(), {270, 920}, 1);   // on the banner
  test::Tap(Rt(), {270, 880}, 2);   // just below it
  Frames(1);
  EXPECT_TRUE(Rt().GetInput().IsClaimed(1));
  EXPECT_FALSE(Rt().GetInput().IsClaimed(2));
  Frames(1);
  EXPECT_TRUE(device.Log().Contains("[Ads] Banner Top tapped"));

  const int firstVariant = Headless().Banner()->variant;
  // 121 frames, just past the 2 seconds set above: room for one refresh, which moves the variant
  // on by one and brings the second OnHaveAd.
  Frames(2 * 60 + 1);
  EXPECT_EQ(Headless().Banner()->variant, firstVariant + 1);
  EXPECT_EQ(std::count(receiver->events.begin(), receiver->events.end(), "OnHaveAd:Top"), 2);
}

// The surfaces take the scale of the game's UI (the screen's shorter side is 360 dp, a dp at most 1.5 density
// pixels): the banner fits the strip the scenes keep free and the dialog's buttons stand a finger high, at any
// density and either way up.
TEST(AdLayoutTest, BannerIsFiftyDensityPixelsHighAndCentredAtTheTop) {
  struct Case {
    int width, height;
    float dpi;
    ScreenRect expected;
  };
  // Sideways, 1170 / 360 gives 3.25 pixels a dp: 50 dp are 162.5 high, starting at 1170 - 162.5 =
  // 1007.5, and the 2366 wide banner leaves 83 on either side. In the last row 1440 / 360 would
  // give 4, but the density caps it at 1.5, so the banner is 75 high and 1092 wide, with 734 on
  // either side.
  const Case cases[] = {
      {540, 960, 160.0f, {0, 885, 540, 75}},
      {1080, 1920, 320.0f, {0, 1770, 1080, 150}},
      {1080, 1920, 160.0f, {0, 1845, 1080, 75}},     // a desktop window of that size: more dp, not larger ones
      {1080, 2400, 420.0f, {0, 2250, 1080, 150}},    // a tall phone: the width sets the scale
      {2532, 1170, 480.0f, {83, 1007.5f, 2366, 162.5f}},  // a phone held sideways: the height sets it
      {2560, 1440, 160.0f, {734, 1365, 1092, 75}},   // a large window: the density caps it; the widest banner
  };
  for (const Case& c : cases) {
    // The layout reads the size and density from Screen, so both are set before any rectangle is
    // asked for.
    Screen::SetSize(c.width, c.height);
    Screen::SetDpi(c.dpi);
    EXPECT_EQ(AdLayout::Banner(Alignment::TopCenter), c.expected) << c.width << "x" << c.height;
    const ConsentDialogRects dialog = AdLayout::ConsentDialog();
    EXPECT_TRUE(dialog.panel.Contains(Centre(dialog.accept)));
    EXPECT_TRUE(dialog.panel.Contains(Centre(dialog.refuse)));
    // Neither button may lie over the other's middle, or a tap meant to refuse could count as
    // accepting.
    EXPECT_FALSE(dialog.accept.Contains(Centre(dialog.refuse)));
    for (const ScreenRect& button : {dialog.accept, dialog.refuse})
      EXPECT_GE(std::min(button.width, button.height), AdLayout::DpToPixels(44.0f)) << c.width << "x" << c.height;
  }
  // Screen is shared by the whole process: put back what other tests count on.
  Screen::SetSize(540, 960);
  Screen::SetDpi(160.0f);
}

TEST(AdTextsTest, FollowTheSystemLanguageWithEnglishForTheRest) {
  struct Case {
    const char* locale;
    const char* accept;
  };
  const Case cases[] = {{"de_DE", "Zustimmen"}, {"ru_RU", "Принять"}, {"es", "Aceptar"}, {"fr_CA", "Accepter"},
                        {"it", "Accetta"},      {"tr_TR", "Kabul et"}, {"pt_BR", "Aceitar"}, {"nl_BE", "Accepteren"},
                        {"en_GB", "Accept"},    {"zh_CN", "Accept"},   {"C", "Accept"}};
  for (const Case& c : cases) {
    // The provider refers to this row, so it is replaced on each pass and removed after the loop.
    // The texts must follow the change at once.
    Device::SetSystemLanguageProvider([&] { return std::string(c.locale); });
    EXPECT_EQ(DeviceTexts().accept, c.accept) << c.locale;
  }
  Device::SetSystemLanguageProvider({});
  // The language is passed in here, so no provider is needed. Turkish puts the number first, where
  // English has it in the middle, so the sentence cannot be built by adding the number at a fixed
  // place.
  EXPECT_EQ(ClosesInText(TextsFor(SystemLanguage::Turkish), 4), "4 sn içinde kapanır");
}

TEST(AdSettingsTest, BadFilesAndFieldsFallBackToDefaultsWithAWarning) {
  struct Case {
    const char* json;
    bool serving;
    float interstitialSeconds;
    int warnings;
  };
  // Each bad field costs one warning and falls back by itself, so the third row gives two. A file
  // that is not a JSON object gives one warning for the whole, and all its settings are the
  // defaults.
  const Case cases[] = {
      {R"({"serving": false, "interstitialSeconds": 8})", false, 8.0f, 0},
      {R"({"serving": "no"})", true, 5.0f, 1},
      {R"({"interstitialSeconds": 0.1, "bannerRefreshSeconds": "soon"})", true, 5.0f, 2},
      {R"([1, 2])", true, 5.0f, 1},
      {"not json", true, 5.0f, 1},
  };
  test::ScratchFolder folder;
  for (const Case& c : cases) {
    // A new capture for each row, so that the count holds this row's warnings only.
    log::Capture capture;
    test::WriteText(folder / "ads_settings.json", c.json);
    const AdSettings settings = AdSettings::Load(folder / "ads_settings.json");
    EXPECT_EQ(settings.serving, c.serving) << c.json;
    EXPECT_EQ(settings.interstitialSeconds, c.interstitialSeconds) << c.json;
    EXPECT_EQ(capture.Texts(log::Level::Warning).size(), static_cast<std::size_t>(c.warnings)) << c.json;
  }
  log::Capture capture;
  // Having no settings file is normal: the defaults apply and nothing is logged at any level,
  // unlike a file that cannot be read as settings.
  EXPECT_TRUE(AdSettings::Load(folder / "missing.json").serving);
  EXPECT_THAT(capture.Lines(), IsEmpty());
}

}  // namespace
}  // namespace engine::ads
