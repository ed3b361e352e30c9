// The ad handler over whole runs of the app: the scenes are loaded and stepped at 60 frames a second, the
// player's taps are injected, and what the advertising service puts on screen is recorded as a timeline.
#include "services/qvd_handling.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/ads/ad_layout.h"
#include "engine/platform/ads/ad_service.h"
#include "engine/platform/ads/consent_record.h"
#include "tests/engine/services_sdk/sdk_test_support.h"

namespace {

using ::testing::ElementsAre;
using engine::test::kStep;

constexpr const char* kBanner = "Vaskor_Banner";
constexpr const char* kFullscreen = "Vaskor_Fullscreen_Start";
constexpr double kFrameTolerance = 1.5 * kStep;

glm::vec2 Centre(const engine::ads::ScreenRect& rect) { return {rect.x + rect.width / 2, rect.y + rect.height / 2}; }

// Writes a row whenever what the service shows, or the game's time scale, changes.
class Timeline {
 public:
  struct Row {
    std::string what;
    double unscaled;   // real seconds since the run began
    double game;       // game seconds since the run began
  };

  void Sample(engine::Runtime& runtime) {
    auto& sdk = runtime.GetSystem<engine::ads::AdService>();
    Note(runtime, "dialog", sdk.IsConsentDialogOpen() ? "open" : "closed");
    Note(runtime, "banner", sdk.VisibleBanner().empty() ? "none" : sdk.VisibleBanner());
    Note(runtime, "interstitial", sdk.ShowingInterstitial().empty() ? "none" : sdk.ShowingInterstitial());
    Note(runtime, "time scale", runtime.GetClock().TimeScale() == 0.0f ? "0" : "1");
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Row& row : _rows) names.push_back(row.what);
    return names;
  }
  const Row& At(std::string_view what) const {  // the first row of that name
    for (const Row& row : _rows)
      if (row.what == what) return row;
    ADD_FAILURE() << "no row " << what;
    return _rows.front();
  }

 private:
  void Note(engine::Runtime& runtime, const std::string& kind, const std::string& state) {
    std::string& last = _last[kind];
    if (last.empty()) last = kind == "dialog" ? "closed" : kind == "time scale" ? "1" : "none";
    if (state == last) return;
    last = state;
    _rows.push_back({kind + " " + state, runtime.GetClock().UnscaledTime(), runtime.GetClock().Time()});
  }
  std::map<std::string, std::string> _last;
  std::vector<Row> _rows;
};

// Stands in for the board's end sequence: the advert is asked for after one second, the message shows at once,
// the end buttons one more second of game time later.
class EndSequenceProbe : public engine::ComponentOf<EndSequenceProbe> {
 public:
  std::vector<Timeline::Row>* rows = nullptr;

 protected:
  void OnFirstFrame() override { StartSequence(Run()); }

 private:
  engine::Sequence Run() {
    co_await engine::WaitSeconds{1.0f};
    if (QVDHandling* handler = QVDHandling::Instance()) handler->ShowFinishedAd();
    Note("message shown");
    co_await engine::WaitSeconds{1.0f};
    Note("end buttons shown");
  }
  void Note(std::string what) {
    const auto& clock = GetRuntime().GetClock();
    rows->push_back({std::move(what), clock.UnscaledTime(), clock.Time()});
  }
};

class QVDHandlingTest : public ::testing::Test {
 protected:
  ~QVDHandlingTest() override { runtime.reset(); }

  // A new run of the app on the same device, starting in the main menu.
  void StartRun() {
    runtime.reset();
    device.Reopen();
    runtime = std::make_unique<engine::Runtime>();
    runtime->RegisterScene(0, "Menu", [](engine::Runtime& rt) {
      rt.CreateObject("QVDHandler").AddComponent<QVDHandling>();
      rt.CreateObject("MainMenu");
    });
    runtime->RegisterScene(1, "Board", [this](engine::Runtime& rt) {
      auto& board = rt.CreateObject("Board");
      if (endRows) board.AddComponent<EndSequenceProbe>().rows = endRows;
    });
    runtime->LoadScene(0);
  }
  void StoreGameConsent(int value) {
    device.Prefs().SetInt("Consent", value);
    ASSERT_TRUE(device.Prefs().Save());
  }
  static void StoreServiceConsent(bool personalised) {
    ASSERT_TRUE(engine::ads::ConsentRecord::Answered(personalised).Save(engine::ads::ConsentRecord::DefaultFile()));
  }
  // Steps until the run's unscaled clock reaches `until`, sampling the timeline after every frame.
  void RunUntil(double until) {
    while (runtime->GetClock().UnscaledTime() < until - kStep / 2) {
      runtime->Step(kStep);
      timeline.Sample(*runtime);
    }
  }
  void TapAndRun(glm::vec2 point, double until) {
    engine::test::Tap(*runtime, point);
    RunUntil(until);
  }
  engine::ads::AdService& Sdk() { return runtime->GetSystem<engine::ads::AdService>(); }
  std::vector<std::string> HandlerLines() const {
    std::vector<std::string> lines = device.LinesStartingWith("[QVDHandling]");
    for (const auto& version : device.LinesStartingWith("QVD Version ")) lines.insert(lines.begin(), version);
    return lines;
  }

  engine::test::DeviceSandbox device;
  std::vector<Timeline::Row>* endRows = nullptr;
  std::unique_ptr<engine::Runtime> runtime;
  Timeline timeline;
};

TEST_F(QVDHandlingTest, FirstRunAsksForConsentThenStartsTheBannerButNoStartAdvert) {
  StartRun();
  RunUntil(2.0);
  EXPECT_TRUE(Sdk().HasPlacement(kBanner));
  EXPECT_TRUE(Sdk().HasPlacement(kFullscreen));
  EXPECT_FALSE(device.Prefs().HasKey("Consent"));

  TapAndRun(Centre(engine::ads::AdLayout::ConsentDialog().accept), 12.0);

  EXPECT_THAT(timeline.Names(), ElementsAre("dialog open", "dialog closed", "banner Vaskor_Banner"));
  EXPECT_NEAR(timeline.At("dialog open").unscaled, 2 * kStep, kFrameTolerance);   // the event of frame 1
  EXPECT_DOUBLE_EQ(timeline.At("banner Vaskor_Banner").unscaled, timeline.At("dialog closed").unscaled);
  EXPECT_TRUE(Sdk().IsAutoReloading(kBanner));
  EXPECT_FALSE(Sdk().IsAutoReloading(kFullscreen));
  EXPECT_THAT(HandlerLines(), ElementsAre("QVD Version 3.2.0", "[QVDHandling]OnObtainedAdRules event: false",
                                          "[QVDHandling]OnManagedConsentCMPFinished", "[QVDHandling]ON_HAVE_AD"));
  ASSERT_TRUE(Sdk().Consent().has_value());
  EXPECT_TRUE(Sdk().Consent()->personalised);

  // Both answers were kept: the game's "Consent" in its store, the service's own in its file.
  runtime.reset();
  device.Reopen();
  EXPECT_EQ(device.Prefs().GetInt("Consent", -1), 1);
  EXPECT_TRUE(engine::ads::ConsentRecord::Load(engine::ads::ConsentRecord::DefaultFile()).has_value());
}

TEST_F(QVDHandlingTest, SecondRunShowsTheStartAdvertFiveGameSecondsAfterTheFirstMenuFrame) {
  StoreGameConsent(1);
  StoreServiceConsent(true);
  StartRun();
  RunUntil(14.0);

  EXPECT_THAT(timeline.Names(), ElementsAre("banner Vaskor_Banner", "interstitial Vaskor_Fullscreen_Start",
                                            "time scale 0", "interstitial none", "time scale 1"));
  const double firstFrame = kStep;
  EXPECT_NEAR(timeline.At("banner Vaskor_Banner").game, firstFrame, 1e-9);
  EXPECT_NEAR(timeline.At("interstitial Vaskor_Fullscreen_Start").game, firstFrame + 5.0, kFrameTolerance);
  // The service closes its advert after 5 s of real time; the game's clock stood still meanwhile.
  const auto& shown = timeline.At("interstitial Vaskor_Fullscreen_Start");
  const auto& closed = timeline.At("interstitial none");
  EXPECT_NEAR(closed.unscaled - shown.unscaled, 5.0, kFrameTolerance);
  EXPECT_LE(closed.game - shown.game, 2 * kStep);
  EXPECT_DOUBLE_EQ(timeline.At("time scale 1").unscaled, closed.unscaled);
  EXPECT_THAT(HandlerLines(),
              ElementsAre("QVD Version 3.2.0", "[QVDHandling] consent was given, start ads",
                          "[QVDHandling] the SDK's consent: given", "[QVDHandling]OnObtainedAdRules event: false",
                          "[QVDHandling]ON_HAVE_AD", "[QVDHandling]ON_HAVE_AD", "[QVDHandling]ON_PAUSE_FOR_AD",
                          "[QVDHandling]ON_RESUME_AFTER_AD", "[QVDHandling]ON_HAVE_AD"));
  EXPECT_EQ(device.Log().Texts(engine::log::Level::Warning),
            std::vector<std::string>{"[QVDHandling] consent was given, start ads"});
}

TEST_F(QVDHandlingTest, GameStartedAtThreeSecondsHasNoStartAdvertAndReloadsTheBanner) {
  StoreGameConsent(1);
  StoreServiceConsent(false);
  StartRun();
  RunUntil(3.0);
  QVDHandling* handler = QVDHandling::Instance();
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->RunningSequenceCount(), 1);
  handler->GameStart();
  runtime->LoadScene(1);
  EXPECT_EQ(handler->RunningSequenceCount(), 0);
  RunUntil(12.0);

  EXPECT_THAT(timeline.Names(), ElementsAre("banner Vaskor_Banner"));
  EXPECT_EQ(device.Log().Count("[QVDHandling]ON_HAVE_AD"), 3);   // banner, full screen, the banner's reload
  EXPECT_EQ(QVDHandling::Instance(), handler);                   // it came along to the board
}

TEST_F(QVDHandlingTest, ReturningToTheMenuKeepsTheOneHandlerAndStartsNothingAgain) {
  StoreGameConsent(1);
  StoreServiceConsent(true);
  StartRun();
  RunUntil(6.0);
  ASSERT_EQ(Sdk().ShowingInterstitial(), kFullscreen);
  TapAndRun(Centre(engine::ads::AdLayout::FullScreen()), 6.5);   // a tap closes the advert early
  ASSERT_EQ(Sdk().ShowingInterstitial(), "");
  QVDHandling* handler = QVDHandling::Instance();
  handler->GameStart();
  runtime->LoadScene(1);
  RunUntil(8.0);
  runtime->LoadScene(0);
  RunUntil(20.0);

  EXPECT_THAT(timeline.Names(), ElementsAre("banner Vaskor_Banner", "interstitial Vaskor_Fullscreen_Start",
                                            "time scale 0", "interstitial none", "time scale 1"));
  EXPECT_LT(timeline.At("interstitial none").unscaled, 6.5);
  EXPECT_EQ(device.Log().Count("QVD Version 3.2.0"), 1);
  EXPECT_EQ(QVDHandling::Instance(), handler);
  EXPECT_EQ(runtime->FindObjectsOfType<QVDHandling>().size(), 1u);
  ASSERT_NE(runtime->FindObject("MainMenu"), nullptr);   // the menu itself did load again
  EXPECT_EQ(handler->RunningSequenceCount(), 0);
}

TEST_F(QVDHandlingTest, RefusedConsentStartsNothingButTheEndOfGameAdvertIsStillRequested) {
  StoreGameConsent(0);
  StoreServiceConsent(false);
  StartRun();
  RunUntil(10.0);
  EXPECT_THAT(timeline.Names(), ElementsAre());
  EXPECT_FALSE(Sdk().IsAutoReloading(kBanner));
  EXPECT_FALSE(Sdk().IsAutoReloading(kFullscreen));
  EXPECT_EQ(device.Log().Texts(engine::log::Level::Warning),
            std::vector<std::string>{"[QVDHandling] No consent was given, don't start ads"});

  QVDHandling::Instance()->ShowFinishedAd();
  EXPECT_TRUE(Sdk().IsAutoReloading(kFullscreen));
  RunUntil(11.0);
  EXPECT_THAT(timeline.Names(), ElementsAre("interstitial Vaskor_Fullscreen_Start", "time scale 0"));
}

// Refusing in the dialog ends the flow as accepting does: every later start says consent was given (the game's
// "Consent" is 1) and then, once, what the service holds.
TEST_F(QVDHandlingTest, AfterARefusalEveryStartSaysWhatTheServicesRecordHolds) {
  StartRun();
  RunUntil(2.0);
  TapAndRun(Centre(engine::ads::AdLayout::ConsentDialog().refuse), 3.0);
  ASSERT_EQ(device.Prefs().GetInt("Consent", -1), 1);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run + 2));
    device.Log().Clear();
    StartRun();
    RunUntil(1.0);
    const std::vector<std::string> lines = HandlerLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "[QVDHandling] consent was given, start ads");
    EXPECT_EQ(lines[2], "[QVDHandling] the SDK's consent: refused");
    EXPECT_EQ(device.Log().Count("[QVDHandling] the SDK's consent: refused"), 1);
    EXPECT_EQ(device.Log().Texts(engine::log::Level::Warning),
              std::vector<std::string>{"[QVDHandling] consent was given, start ads"});
  }

  // The other records the service can hold: an answer allowing personalised adverts, and none (a lost file).
  struct Row {
    std::optional<bool> personalised;
    const char* line;
  };
  for (const Row& row : {Row{true, "[QVDHandling] the SDK's consent: given"},
                         Row{std::nullopt, "[QVDHandling] the SDK's consent: open"}}) {
    SCOPED_TRACE(row.line);
    runtime.reset();
    std::filesystem::remove(engine::ads::ConsentRecord::DefaultFile());
    if (row.personalised) StoreServiceConsent(*row.personalised);
    device.Log().Clear();
    StartRun();
    RunUntil(1.0);
    EXPECT_EQ(device.Log().Count(row.line), 1);
    EXPECT_EQ(device.Log().Count("[QVDHandling] consent was given, start ads"), 1);
  }
}

TEST_F(QVDHandlingTest, EndSequenceHoldsItsButtonsWhileTheAdvertPausesTheGame) {
  std::vector<Timeline::Row> rows;
  endRows = &rows;
  StoreGameConsent(1);
  StoreServiceConsent(true);
  StartRun();
  RunUntil(1.0);
  QVDHandling::Instance()->GameStart();   // no start advert: only the end-of-game one
  runtime->LoadScene(1);
  RunUntil(12.0);

  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].what, "message shown");
  EXPECT_EQ(rows[1].what, "end buttons shown");
  const auto& shown = timeline.At("interstitial Vaskor_Fullscreen_Start");
  const auto& closed = timeline.At("interstitial none");
  EXPECT_DOUBLE_EQ(rows[0].unscaled, shown.unscaled);          // the message right after the request
  EXPECT_GE(rows[1].unscaled, closed.unscaled);                // the buttons only once the advert is gone
  EXPECT_NEAR(rows[1].game - rows[0].game, 1.0, kFrameTolerance);  // one second of game time all the same
  EXPECT_NEAR(rows[1].unscaled - rows[0].unscaled, 6.0, 2 * kFrameTolerance);
}

TEST_F(QVDHandlingTest, LostGameConsentComesBackThroughThePrivacySettings) {
  StoreServiceConsent(true);   // the service remembers an answer; the game's "Consent" is gone
  StartRun();
  RunUntil(2.0);
  EXPECT_THAT(timeline.Names(), ElementsAre());

  engine::GetRuntime().FindObjectOfType<QVDHandling>()->ShowCMP();
  RunUntil(3.0);
  TapAndRun(Centre(engine::ads::AdLayout::ConsentDialog().refuse), 4.0);

  EXPECT_THAT(timeline.Names(), ElementsAre("dialog open", "dialog closed", "banner Vaskor_Banner"));
  EXPECT_EQ(device.Prefs().GetInt("Consent", -1), 1);
  EXPECT_FALSE(Sdk().Consent()->personalised);
}

}  // namespace
