// The analytics service on its own: what a flushed event looks like in its file, that nothing is lost when the
// file cannot be written, and that the dependency check answers on a worker thread.
#include "engine/platform/analytics/analytics_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <thread>

#include "tests/engine/services_sdk/sdk_test_support.h"
#include "tests/utility/desktop_only.h"

namespace engine::analytics {
namespace {

using ::testing::ElementsAre;

// A file that does not exist reads as empty text and gives no lines. A line that is not valid JSON
// makes parse throw, which fails the test.
std::vector<nlohmann::json> FileLines() {
  std::vector<nlohmann::json> lines;
  std::istringstream text(test::ReadText(AnalyticsService::DefaultFile()));
  for (std::string line; std::getline(text, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// The service is one instance for the whole process, so its buffer and probe outlive each test and
// are cleared at both ends.
class AnalyticsServiceTest : public ::testing::Test {
 protected:
  // Runs after device is built, so left-over events go to this test's scratch folder. Flushing an
  // empty buffer counts as success.
  AnalyticsServiceTest() { EXPECT_TRUE(Service().Flush()); }   // nothing of an earlier test stays buffered
  ~AnalyticsServiceTest() override { Service().SetProbe({}); }
  static AnalyticsService& Service() { return AnalyticsService::Instance(); }
  test::DeviceSandbox device;
};

TEST_F(AnalyticsServiceTest, EventsWaitInMemoryAndFlushAsOneJsonLineEach) {
  // The log line comes at once, while the file waits for Flush. The explicit std::int64_t gives
  // the parameter the kind "int"; "true" below stays a string.
  LogEvent(kEventLevelStart, {{"language", "de"}, {"use_sound", std::int64_t{1}}});
  LogEvent(kEventLevelEnd, {{"won", "true"}});
  EXPECT_FALSE(std::filesystem::exists(AnalyticsService::DefaultFile()));
  EXPECT_EQ(Service().BufferedEventCount(), 2u);
  EXPECT_TRUE(device.Log().Contains("[Analytics] level_start: language=\"de\" use_sound=1"));

  ASSERT_TRUE(Flush());
  LogEvent(kEventLevelEnd, {});
  ASSERT_TRUE(Flush());   // appends

  const auto lines = FileLines();
  // Two lines from the first flush and one from the second, so the second neither replaced the
  // file nor wrote the old events again.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["name"], "level_start");
  EXPECT_EQ(lines[0]["parameters"], nlohmann::json::parse(R"([{"name":"language","kind":"string","value":"de"},
                                                               {"name":"use_sound","kind":"int","value":1}])"));
  EXPECT_TRUE(lines[0]["time"].get<std::string>().ends_with("Z"));
  EXPECT_EQ(lines[2]["name"], "level_end");
  EXPECT_TRUE(lines[2]["parameters"].empty());
  EXPECT_EQ(Service().BufferedEventCount(), 0u);
}

TEST_F(AnalyticsServiceTest, AFailedFlushKeepsTheEventsForTheNextOne) {
  LogEvent(kEventLevelStart, {{"continue", "false"}});
  std::filesystem::create_directories(AnalyticsService::DefaultFile());   // a folder where the file should be
  EXPECT_FALSE(Flush());
  EXPECT_EQ(Service().BufferedEventCount(), 1u);
  EXPECT_EQ(device.Log().Texts(log::Level::Warning).size(), 1u);

  // This removes a folder only if it is empty, so the failed flush must have left nothing inside.
  std::filesystem::remove(AnalyticsService::DefaultFile());
  LogEvent(kEventLevelEnd, {{"won", "false"}});
  ASSERT_TRUE(Flush());
  const auto lines = FileLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["name"], "level_start");   // the older event first
  EXPECT_EQ(lines[1]["name"], "level_end");
}

TEST_F(AnalyticsServiceTest, TheDependencyCheckCompletesOnAWorkerThread) {
  VASKOR_DESKTOP_ONLY("the check runs on a worker thread");
  struct Case {
    std::function<void()> arrange;
    DependencyStatus expected;
  };
  const std::filesystem::path blocker = device.Folder() / "not-a-folder";
  // The cases build on each other, so their order matters. The unusable data folder of the second
  // is still set in the third, where the probe's answer counts instead.
  const Case cases[] = {
      {[] {}, DependencyStatus::Available},
      {[&] {
         test::WriteText(blocker, "x");
         SetDataFolderOverride(blocker / "data");   // cannot be made: a file stands in the way
       },
       DependencyStatus::UnavailableMissing},
      {[&] { Service().SetProbe([] { return DependencyStatus::UnavailableUpdating; }); },
       DependencyStatus::UnavailableUpdating},
  };
  for (const Case& c : cases) {
    c.arrange();
    std::thread::id answeredOn;
    // No case expects this value, so a callback that never ran is noticed.
    DependencyStatus answered = DependencyStatus::UnavailableOther;
    CheckAndFixDependenciesAsync([&](DependencyStatus status) {
      answeredOn = std::this_thread::get_id();
      answered = status;
    });
    // The callback writes to the two locals above from another thread. They may be read, or go out
    // of scope, only after this wait.
    Service().WaitForChecks();
    EXPECT_EQ(answered, c.expected) << DependencyStatusName(c.expected);
    // A default thread id differs from this thread's as well, so the check of answered is what
    // proves that the callback ran.
    EXPECT_NE(answeredOn, std::this_thread::get_id());
  }
}

// A test ends (its data folder's override goes) while the check it started has not yet run: the check still looks
// at the folder it was asked about and makes no other one, least of all the player's own.
TEST_F(AnalyticsServiceTest, TheCheckLooksAtTheFolderOfTheTimeItWasAskedFor) {
  VASKOR_DESKTOP_ONLY("the check runs on a worker thread");
  const std::filesystem::path later = device.Folder() / "set-after-the-check-was-asked-for";
  DependencyStatus answered = DependencyStatus::UnavailableOther;
  CheckAndFixDependenciesAsync([&](DependencyStatus status) { answered = status; });
  SetDataFolderOverride(later);
  Service().WaitForChecks();
  EXPECT_EQ(answered, DependencyStatus::Available) << DependencyStatusName(answered);
  EXPECT_FALSE(std::filesystem::exists(later));
}

}  // namespace
}  // namespace engine::analytics
