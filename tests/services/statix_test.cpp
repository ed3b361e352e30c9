// The analytics start-up and the game's two events: exact parameter lists with their kinds, and the dependency
// check whose answer arrives on another thread.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/analytics/analytics_service.h"
#include "services/statix_events.h"
#include "services/statix_init.h"
#include "tests/engine/services_sdk/sdk_test_support.h"
#include "tests/utility/desktop_only.h"

namespace {

using engine::analytics::DependencyStatus;
using engine::analytics::Parameter;
using ::testing::ElementsAre;
using I = std::int64_t;

// Every test starts from the same stored settings on a fresh device, with no analytics handle. The
// handle and the service's probe outlive a test, so the destructor puts both back.
class StatixTest : public ::testing::Test {
 protected:
  StatixTest() {
    // German, sound and music on; the sliders at 4 slots, 10 rows, 6 colours.
    device.Prefs().SetInt("SELECTED_LANGUAGE", 1);
    device.Prefs().SetInt("UseSound", 1);
    device.Prefs().SetInt("UseMusic", 1);
    // The slider values differ from the 12 rounds and 5 pins that the start event carries, so an
    // event that read the sliders would show 10 or 6 instead.
    device.Prefs().SetInt("CodeLength", 4);
    device.Prefs().SetInt("NumTrials", 10);
    device.Prefs().SetInt("NumColors", 6);
    StatixInit::app = nullptr;
  }
  ~StatixTest() override {
    // A test's probe may refer to that test's local variables, so it must not stay installed for a
    // later check.
    engine::analytics::AnalyticsService::Instance().SetProbe({});
    StatixInit::app = nullptr;
  }
  engine::test::DeviceSandbox device;
};

// ElementsAre fixes the number and order of the parameters as well as their values. The kinds
// count too: the sound and music flags are 64-bit integers, while rounds, pins and the continue
// flag are strings.
TEST_F(StatixTest, GameStartCarriesFixedRoundsAndPinsWhateverTheSliders) {
  EXPECT_THAT(StatixEvents::GameStartParameters(false),
              ElementsAre(Parameter("language", "de"), Parameter("use_sound", I{1}), Parameter("use_music", I{1}),
                          Parameter("selected_Rounds", "12"), Parameter("selected_Pins", "5"),
                          Parameter("continue", "false")));
  EXPECT_EQ(StatixEvents::GameStartParameters(true).back(), Parameter("continue", "true"));
}

// The first three arguments are rounds, code length and pins, in that order: 10, 4 and 6 become
// "10", "4" and "6". Unlike the start event, this one has a selected_Codelength entry.
TEST_F(StatixTest, GameEndCarriesTheRealValuesOfTheGame) {
  EXPECT_THAT(StatixEvents::GameEndParameters(10, 4, 6, true),
              ElementsAre(Parameter("language", "de"), Parameter("use_sound", I{1}), Parameter("use_music", I{1}),
                          Parameter("selected_Rounds", "10"), Parameter("selected_Codelength", "4"),
                          Parameter("selected_Pins", "6"), Parameter("won", "true")));
  EXPECT_EQ(StatixEvents::GameEndParameters(12, 5, 8, false).back(), Parameter("won", "false"));
}

// Nothing may be cached between calls: each pass changes the store and expects the very next list
// to follow. Language comes first and use_sound second, hence the indexes 0 and 1.
TEST_F(StatixTest, ValuesAreReadWhenTheEventIsBuilt) {
  struct Case {
    int language;
    int sound;
    Parameter expectedLanguage;
  };
  const Case cases[] = {
      {2, 0, {"language", "rus"}},   // the member's name, not a display name or a locale code
      {8, 1, {"language", "nl"}},
      {9, 0, {"language", "9"}},     // a stored value that is no member keeps its number
  };
  for (const Case& c : cases) {
    device.Prefs().SetInt("SELECTED_LANGUAGE", c.language);
    device.Prefs().SetInt("UseSound", c.sound);
    const auto parameters = StatixEvents::GameEndParameters(12, 5, 8, false);
    EXPECT_EQ(parameters[0], c.expectedLanguage);
    EXPECT_EQ(parameters[1], Parameter("use_sound", I{c.sound}));
  }
  // With no stored language at all, the event falls back to "en".
  device.Prefs().DeleteKey("SELECTED_LANGUAGE");
  EXPECT_EQ(StatixEvents::GameStartParameters(false)[0], Parameter("language", "en"));
}

TEST_F(StatixTest, SentEventsReachTheServiceUnderItsLevelNames) {
  auto& service = engine::analytics::AnalyticsService::Instance();
  // Empties the buffer first; the test then compares with the count taken here rather than
  // assuming it is zero.
  ASSERT_TRUE(service.Flush());
  const std::size_t before = service.BufferedEventCount();
  StatixEvents::SendGameStart(false);
  StatixEvents::SendGameEnd(10, 4, 6, true);
  EXPECT_EQ(service.BufferedEventCount(), before + 2);
  // The log line shows the kinds as well: strings are quoted, integers are not.
  EXPECT_TRUE(device.Log().Contains(
      "[Analytics] level_start: language=\"de\" use_sound=1 use_music=1 selected_Rounds=\"12\" selected_Pins=\"5\" "
      "continue=\"false\""));
  EXPECT_TRUE(device.Log().Contains(
      "[Analytics] level_end: language=\"de\" use_sound=1 use_music=1 selected_Rounds=\"10\" "
      "selected_Codelength=\"4\" selected_Pins=\"6\" won=\"true\""));
  // Writes the two events out while this test's device folder still exists, so they do not wait in
  // the shared buffer for a later test.
  ASSERT_TRUE(service.Flush());
}

class StatixInitTest : public StatixTest {
 protected:
  // One run of the app with StatixInit on a scene object, stepped until its check has answered.
  void RunStartUp() {
    engine::Runtime runtime;
    runtime.RegisterScene(0, "Menu", [](engine::Runtime& rt) { rt.CreateObject("Statix").AddComponent<StatixInit>(); });
    runtime.LoadScene(0);
    // The frames must come before the wait, because the component has to start its check before
    // there is anything to wait for. After the wait the answer is in, and the tests can read the
    // handle and the log without racing the worker.
    engine::test::RunFrames(runtime, 2);
    engine::analytics::AnalyticsService::Instance().WaitForChecks();
  }
};

TEST_F(StatixInitTest, ASuccessfulCheckKeepsTheDefaultHandle) {
  RunStartUp();
  EXPECT_EQ(StatixInit::app.load(), engine::analytics::App::GetInstance());
  EXPECT_TRUE(device.Log().Texts(engine::log::Level::Error).empty());
}

TEST_F(StatixInitTest, AFailedCheckLogsOneErrorNamingTheStatusAndLeavesTheHandleEmpty) {
  VASKOR_DESKTOP_ONLY("the check runs on a worker thread");
  // A default id belongs to no thread, so the last comparison alone would also hold if the probe
  // had never run. The status in the logged error shows that it did.
  std::thread::id checkedOn;
  engine::analytics::AnalyticsService::Instance().SetProbe([&] {
    checkedOn = std::this_thread::get_id();
    return DependencyStatus::UnavailableUpdateRequired;
  });
  RunStartUp();
  EXPECT_EQ(StatixInit::app.load(), nullptr);
  // Comparing the whole list also proves that no second error was logged.
  EXPECT_EQ(device.Log().Texts(engine::log::Level::Error),
            std::vector<std::string>{"Could not resolve all Statix dependencies: UnavailableUpdateRequired"});
  EXPECT_NE(checkedOn, std::this_thread::get_id());
}

}  // namespace
