// The input model: touch phases frame by frame, claims by the UI, keys, the wheel and focus loss.
// Each case feeds raw events before each frame and compares the frame's touch list with a table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/input.h"

namespace engine {

// Phase names in failure messages (found by argument-dependent lookup, so outside the unnamed namespace).
static void PrintTo(TouchPhase phase, std::ostream* os);

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Frames = std::vector<std::vector<std::string>>;

// The question mark is returned for a value that matches none of the enumerators, so a failure
// message can still be printed.
const char* PhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Stationary:
      return "Stationary";
    case TouchPhase::Ended:
      return "Ended";
    case TouchPhase::Cancelled:
      return "Cancelled";
  }
  return "?";
}

}  // namespace

static void PrintTo(TouchPhase phase, std::ostream* os) {
  *os << PhaseName(phase);
}

namespace {

// "finger phase x,y delta dx,dy"
std::string Describe(const Touch& touch) {
  char text[96];
  // %g drops trailing zeros, so 10.0f prints as "10" and the tables can use short numbers.
  // snprintf cuts text that does not fit the buffer instead of writing past it.
  std::snprintf(text, sizeof text, "%d %s %g,%g d%g,%g", touch.fingerId, PhaseName(touch.phase),
                static_cast<double>(touch.position.x), static_cast<double>(touch.position.y),
                static_cast<double>(touch.deltaPosition.x), static_cast<double>(touch.deltaPosition.y));
  return text;
}

std::vector<std::string> Describe(const std::vector<Touch>& touches) {
  std::vector<std::string> rows;
  for (const Touch& touch : touches) rows.push_back(Describe(touch));
  return rows;
}

// The two lists run in parallel: entry i of events is fed before frame i, and entry i of expected
// is what that frame must show. An empty inner list means that no touch is left.
struct TouchCase {
  const char* name;
  std::vector<std::function<void(Input&)>> events;  // fed before each frame
  Frames expected;                                  // AllTouches() of each frame
};

// Lets the test library show a case by its name in messages.
void PrintTo(const TouchCase& c, std::ostream* os) {
  *os << c.name;
}

class TouchTable : public ::testing::TestWithParam<TouchCase> {};

// Raw events have no phase of their own; BeginFrame turns what has gathered since the last frame
// into one phase per touch. The rows are turned into text at once because the next BeginFrame
// changes the list.
TEST_P(TouchTable, PhasesFrameByFrame) {
  Input input;
  Frames seen;
  for (const auto& feed : GetParam().events) {
    feed(input);
    input.BeginFrame();
    seen.push_back(Describe(input.AllTouches()));
  }
  EXPECT_THAT(seen, ElementsAreArray(GetParam().expected));
}

// A frame without events, needed to show that a resting touch turns Stationary and that an ended
// one leaves the list a frame later.
auto None = [](Input&) {};

INSTANTIATE_TEST_SUITE_P(Input, TouchTable,
                         ::testing::Values(TouchCase{"DragBeginsMovesRestsAndEnds",
                                                     {[](Input& in) {
                                                        // A touch begins with a zero delta, since it has no
                                                        // earlier frame to be measured from.
                                                        in.PointerDown(0, {10, 20});
                                                      },
                                                      [](Input& in) {
                                                        in.PointerMove(0, {15, 20});
                                                      },
                                                      [](Input& in) {
                                                        // Two moves in one frame merge into one: the delta
                                                        // runs from the last frame's (15, 20) to the final
                                                        // (40, 30), which gives (25, 10).
                                                        in.PointerMove(0, {30, 25});
                                                        in.PointerMove(0, {40, 30});
                                                      },
                                                      None,
                                                      [](Input& in) {
                                                        // The release brings its own position, so the Ended
                                                        // row still carries a delta: 42 - 40 = 2.
                                                        in.PointerUp(0, {42, 30});
                                                      },
                                                      None},
                                                     {{"0 Began 10,20 d0,0"},
                                                      {"0 Moved 15,20 d5,0"},
                                                      {"0 Moved 40,30 d25,10"},
                                                      {"0 Stationary 40,30 d0,0"},
                                                      {"0 Ended 42,30 d2,0"},
                                                      {}}},
                                           TouchCase{"MoveBackToTheStartOfTheFrameIsStationary",
                                                     {[](Input& in) {
                                                        in.PointerDown(0, {10, 10});
                                                      },
                                                      [](Input& in) {
                                                        // The phase depends on where the finger is at the
                                                        // end of the frame compared with its start, not on
                                                        // whether move events came in.
                                                        in.PointerMove(0, {50, 50});
                                                        in.PointerMove(0, {10, 10});
                                                      }},
                                                     {{"0 Began 10,10 d0,0"}, {"0 Stationary 10,10 d0,0"}}},
                                           TouchCase{"TapWithinOneFrameBeginsWhereItWentDownAndEndsNextFrame",
                                                     {[](Input& in) {
                                                        // Began and Ended cannot share a frame, so the
                                                        // release waits for the next one. The first frame
                                                        // shows the press at (5, 6); the second takes in
                                                        // both the move and the release, so its delta is 8 -
                                                        // 5 = 3.
                                                        in.PointerDown(2, {5, 6});
                                                        in.PointerMove(2, {7, 6});
                                                        in.PointerUp(2, {8, 6});
                                                      },
                                                      None, None},
                                                     {{"2 Began 5,6 d0,0"}, {"2 Ended 8,6 d3,0"}, {}}},
                                           TouchCase{"CancelAfterTheFirstFrame",
                                                     {[](Input& in) {
                                                        // A cancel has no position, so the touch keeps its
                                                        // last one and the delta is zero.
                                                        in.PointerDown(0, {1, 1});
                                                      },
                                                      [](Input& in) { in.PointerCancel(0); }, None},
                                                     {{"0 Began 1,1 d0,0"}, {"0 Cancelled 1,1 d0,0"}, {}}},
                                           TouchCase{"CancelInTheFrameItBeganWaitsAFrame",
                                                     {[](Input& in) {
                                                        // As with a tap, the touch is shown as Began for one
                                                        // frame before its cancel is reported.
                                                        in.PointerDown(0, {1, 1});
                                                        in.PointerCancel(0);
                                                      },
                                                      None, None},
                                                     {{"0 Began 1,1 d0,0"}, {"0 Cancelled 1,1 d0,0"}, {}}},
                                           TouchCase{"EventsOfUnknownFingersAreIgnored",
                                                     {[](Input& in) {
                                                        // Move, up and cancel must not create a touch for a
                                                        // finger that never went down; this frame's list
                                                        // stays empty.
                                                        in.PointerMove(7, {1, 1});
                                                        in.PointerUp(8, {1, 1});
                                                        in.PointerCancel(9);
                                                      },
                                                      [](Input& in) {
                                                        in.PointerDown(0, {3, 3});
                                                        // The same holds while another finger is down:
                                                        // finger 1 is not added and finger 0 is not moved by
                                                        // it.
                                                        in.PointerMove(1, {9, 9});
                                                      }},
                                                     {{}, {"0 Began 3,3 d0,0"}}},
                                           TouchCase{"SeveralFingersInBeginOrder",
                                                     {[](Input& in) {
                                                        // The list follows the order of pressing, not the
                                                        // finger numbers: 5 stands before 2.
                                                        in.PointerDown(5, {1, 1});
                                                        in.PointerDown(2, {2, 2});
                                                      },
                                                      [](Input& in) {
                                                        // The ended finger 5 keeps its place for this frame
                                                        // and the new finger 9 is added at the end. In the
                                                        // next frame 5 is gone and the others close up
                                                        // without changing order.
                                                        in.PointerUp(5, {1, 1});
                                                        in.PointerMove(2, {3, 2});
                                                        in.PointerDown(9, {4, 4});
                                                      },
                                                      None},
                                                     {{"5 Began 1,1 d0,0", "2 Began 2,2 d0,0"},
                                                      {"5 Ended 1,1 d0,0", "2 Moved 3,2 d1,0", "9 Began 4,4 d0,0"},
                                                      {"2 Stationary 3,2 d0,0", "9 Stationary 4,4 d0,0"}}},
                                           TouchCase{"ReleaseAllCancelsEveryTouch",
                                                     {[](Input& in) {
                                                        // Both touches must be reported as Cancelled, not
                                                        // Ended, so that game code does not take the loss of
                                                        // focus for a finger being lifted.
                                                        in.PointerDown(0, {1, 1});
                                                        in.PointerDown(1, {2, 2});
                                                      },
                                                      [](Input& in) { in.ReleaseAll(); }, None},
                                                     {{"0 Began 1,1 d0,0", "1 Began 2,2 d0,0"},
                                                      {"0 Cancelled 1,1 d0,0", "1 Cancelled 2,2 d0,0"},
                                                      {}}}),
                         [](const auto& row) { return std::string(row.param.name); });

// A finger lifted and put down again before the frame that reports its end: the first touch must still
// end (a drag is dropped on Ended and left alone on Cancelled), and the new one begins beside it.
// Input::BeginFrame looks the finger up among touches that already ended, and turns that end into a
// cancel; enable this once FindActive skips ended and cancelled touches.
TEST(Input, FingerReusedRightAfterItsEndStillEndsTheFirstTouch) {
  Input input;
  input.PointerDown(0, {1, 1});
  input.BeginFrame();
  input.PointerMove(0, {2, 1});
  input.BeginFrame();
  // The end and the new press arrive between the same two frames with the same finger number. The
  // list must then hold two entries for finger 0, the older one first.
  input.PointerUp(0, {3, 1});
  input.PointerDown(0, {9, 9});
  input.BeginFrame();
  std::vector<TouchPhase> phases;
  for (const Touch& touch : input.AllTouches()) phases.push_back(touch.phase);
  EXPECT_THAT(phases, ElementsAre(TouchPhase::Ended, TouchPhase::Began));

  // The same after a tap: the tap's end shows in the frame the second tap begins.
  Input taps;
  // After the first frame the tap shows as Began and its end is still pending. The second press
  // comes in before that end has been reported, so the next frame has to show both.
  taps.PointerDown(0, {1, 1});
  taps.PointerUp(0, {1, 1});
  taps.BeginFrame();
  taps.PointerDown(0, {5, 5});
  taps.BeginFrame();
  // The vector still holds the phases of the first half and would otherwise add them to this
  // comparison.
  phases.clear();
  for (const Touch& touch : taps.AllTouches()) phases.push_back(touch.phase);
  EXPECT_THAT(phases, ElementsAre(TouchPhase::Ended, TouchPhase::Began));
}

TEST(Input, TapWithinOneFrameCanBeClaimedAndStaysClaimedThroughItsEnd) {
  Input input;
  input.PointerDown(0, {4, 4});
  input.PointerUp(0, {4, 4});
  input.BeginFrame();
  // The finger is already up at this point, but its touch is still listed as Began with the end
  // pending, so it can be claimed. The claim has to carry over to the Ended frame, or the game
  // would see the end of a touch whose beginning it was never given.
  input.Claim(0);
  EXPECT_TRUE(input.GameTouches().empty());
  input.BeginFrame();  // the tap's end
  // Stops the test here if the list has another size, because the next line indexes into it.
  ASSERT_EQ(input.AllTouches().size(), 1u);
  EXPECT_EQ(input.AllTouches()[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(input.GameTouches().empty());
}

TEST(Input, ClaimedTouchesLeaveTheGameListUntilTheyEnd) {
  Input input;
  input.PointerDown(0, {1, 1});
  input.PointerDown(1, {2, 2});
  input.PointerDown(2, {3, 3});
  input.BeginFrame();
  // Claims are made after BeginFrame, when the touch is in the list, and take effect in the same
  // frame: GameTouches leaves finger 1 out at once.
  input.Claim(1);
  input.Claim(42);  // unknown: ignored
  EXPECT_TRUE(input.IsClaimed(1));
  EXPECT_FALSE(input.IsClaimed(0));
  EXPECT_FALSE(input.IsClaimed(42));
  EXPECT_THAT(Describe(input.GameTouches()), ElementsAre("0 Began 1,1 d0,0", "2 Began 3,3 d0,0"));
  EXPECT_EQ(input.AllTouches().size(), 3u) << "the UI still sees every touch";

  // The claim lasts while the touch lives, through its end.
  input.PointerMove(1, {5, 5});
  input.BeginFrame();
  EXPECT_THAT(Describe(input.GameTouches()), ElementsAre("0 Stationary 1,1 d0,0", "2 Stationary 3,3 d0,0"));
  // In its last frame the claimed touch is Ended, and the game list still holds just the other two
  // fingers.
  input.PointerUp(1, {5, 5});
  input.BeginFrame();
  EXPECT_THAT(Describe(input.GameTouches()), ElementsAre("0 Stationary 1,1 d0,0", "2 Stationary 3,3 d0,0"));

  // A new touch of the same finger starts unclaimed.
  input.PointerDown(1, {6, 6});
  // The claim belongs to the touch and not to the finger number, so it went away with the old
  // touch. The new one is listed last because it began after the other two.
  input.BeginFrame();
  EXPECT_FALSE(input.IsClaimed(1));
  EXPECT_THAT(Describe(input.GameTouches()),
              ElementsAre("0 Stationary 1,1 d0,0", "2 Stationary 3,3 d0,0", "1 Began 6,6 d0,0"));
}

TEST(Input, KeysGoDownAndUpForOneFrameAndAreHeldBetween) {
  // One frame of the table: the events fed before it and the three answers expected after
  // BeginFrame.
  struct Row {
    std::function<void(Input&)> feed;
    bool down, held, up;
  };
  const std::vector<Row> rows = {
      {[](Input& in) { in.KeyDown(Key::Escape); }, true, true, false},
      {[](Input& in) { in.KeyDown(Key::Escape); }, false, true, false},  // auto-repeat: no new down
      {[](Input&) {}, false, true, false},
      {[](Input& in) { in.KeyUp(Key::Escape); }, false, false, true},
      {[](Input&) {}, false, false, false},
      {[](Input& in) { in.KeyUp(Key::Escape); }, false, false, false},  // up while not held
      {[](Input& in) {
         // Both edges are reported in the same frame, while held gives the state at its end, which
         // is up. Unlike a touch, the key's release is not put off to the next frame.
         in.KeyDown(Key::Escape);
         in.KeyUp(Key::Escape);
       },
       true, false, true},  // pressed and released between two frames
      {[](Input&) {}, false, false, false},
  };
  // One Input runs through all rows, so they form a single timeline and their order matters: the
  // second row counts as a repeat because the first left the key held.
  Input input;
  int frame = 0;
  for (const Row& row : rows) {
    row.feed(input);
    input.BeginFrame();
    ++frame;
    EXPECT_EQ(input.GetKeyDown(Key::Escape), row.down) << "frame " << frame;
    EXPECT_EQ(input.GetKey(Key::Escape), row.held) << "frame " << frame;
    EXPECT_EQ(input.GetKeyUp(Key::Escape), row.up) << "frame " << frame;
    EXPECT_FALSE(input.GetKey(Key::Return)) << "other keys stay up";
  }
}

TEST(Input, ReleaseAllLetsGoOfHeldKeys) {
  Input input;
  input.KeyDown(Key::A);
  input.KeyDown(Key::LeftShift);
  input.BeginFrame();
  // The release shows up through the next BeginFrame as a normal key-up for the keys that were
  // held, so code waiting for a release is not left hanging.
  input.ReleaseAll();
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyUp(Key::A));
  EXPECT_TRUE(input.GetKeyUp(Key::LeftShift));
  EXPECT_FALSE(input.GetKey(Key::A));
  EXPECT_FALSE(input.GetKeyUp(Key::B)) << "a key that was not held does not go up";
  // The key-up lasts one frame.
  input.BeginFrame();
  EXPECT_FALSE(input.GetKeyUp(Key::A));
}

TEST(Input, KeysThatWentDownInOneFrameKeepTheirOrder) {
  Input input;
  input.KeyDown(Key::Num5);
  input.KeyDown(Key::Num2);
  // Without this release the next press would count as auto-repeat and would not be listed again.
  input.KeyUp(Key::Num5);
  input.KeyDown(Key::Num5);  // pressed twice within the frame: it counts twice
  input.KeyDown(Key::Return);
  input.BeginFrame();
  EXPECT_THAT(input.KeysDown(), ElementsAre(Key::Num5, Key::Num2, Key::Num5, Key::Return));
  // The list covers one frame's presses; keys that are still held, such as Num2, do not come back
  // in it.
  input.BeginFrame();
  EXPECT_TRUE(input.KeysDown().empty());
}

TEST(Input, PointerPositionAndWheelPerFrame) {
  Input input;
  // Hovering moves the pointer without making a touch.
  input.PointerHover({4, 5});
  // Wheel steps within a frame add up, 1 + 2 = 3, and the sum starts again from zero in the next
  // frame.
  input.Wheel(1.0f);
  input.Wheel(2.0f);
  input.BeginFrame();
  EXPECT_EQ(input.PointerPosition(), glm::vec2(4, 5));
  EXPECT_FLOAT_EQ(input.WheelDelta(), 3.0f);

  input.PointerDown(0, {10, 10});
  // This move comes in the same frame as the press, so the pointer shows the press at (10, 10) for
  // one frame and reaches (12, 14) in the next, even though no further event arrives. A click is
  // thus seen where it was made.
  input.PointerMove(0, {12, 14});
  input.PointerMove(3, {99, 99});  // unknown finger: the pointer stays
  input.BeginFrame();
  EXPECT_EQ(input.PointerPosition(), glm::vec2(10, 10)) << "a press shows where it went down first";
  EXPECT_FLOAT_EQ(input.WheelDelta(), 0.0f);
  input.BeginFrame();
  EXPECT_EQ(input.PointerPosition(), glm::vec2(12, 14));
}

}  // namespace
}  // namespace engine
