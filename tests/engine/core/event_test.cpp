// Events and the log capture used by every other test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

TEST(Event, ListenersRunInSubscriptionOrderAndMayChangeTheList) {
  Event<> event;
  std::vector<std::string> calls;
  // Declared ahead of the first listener, which captures it by reference; the real token is stored
  // below, before the first raise.
  Event<>::Token second = 0;
  event.Subscribe([&] {
    calls.push_back("first");
    event.Unsubscribe(second);               // takes effect at once
    event.Subscribe([&] { calls.push_back("late"); });  // joins from the next raise
  });
  second = event.Subscribe([&] { calls.push_back("second"); });
  const auto third = event.Subscribe([&] { calls.push_back("third"); });
  event.Raise();
  EXPECT_THAT(calls, ElementsAre("first", "third"));
  calls.clear();
  event.Unsubscribe(third);
  event.Unsubscribe(third);  // twice is harmless
  event.Raise();
  EXPECT_THAT(calls, ElementsAre("first", "late"));
  // "first" plus one "late" from each of the two raises. The second "late" was added during the
  // last raise, so it is counted but has not run.
  EXPECT_EQ(event.ListenerCount(), 3u);
}

TEST(Log, CaptureSeesExactTextsByLevel) {
  log::Capture capture;
  log::Info("[Component] ready");
  log::Warning("[Component] odd");
  log::Error("[Component] broken");
  EXPECT_THAT(capture.Texts(log::Level::Warning), ElementsAre("[Component] odd"));
  EXPECT_TRUE(capture.Contains("[Component] ready"));
  // Contains compares whole texts: all three lines start with this prefix, yet none equals it.
  EXPECT_FALSE(capture.Contains("[Component]"));
  EXPECT_EQ(capture.Lines().size(), 3u);
}

}  // namespace
}  // namespace engine
