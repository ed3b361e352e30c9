// SDL events into the engine's input, frame by frame: positions in the game's screen pixels, each
// pointer once, fingers with their own ids, keys without repeats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/sdl/event_translator.h"

namespace engine::sdl {
namespace {

// Feeds hand-built SDL events through the translator into the input and checks what a game would
// see after each step. The builders below zero the whole event and fill in only the fields a test
// needs. Touch tests pass through Play, which turns frames of events into rows of text; the later
// tests call the translator directly for coordinates, keys and the wheel. Input is read only after
// the runtime has stepped, so translating must come first.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event event{};
  event.type = type;
  event.button.which = which;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.which = which;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not as points.
// The default touch id stands for a real device, as it differs from SDL_MOUSE_TOUCHID.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.touchId = touch;
  event.tfinger.fingerId = finger;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.repeat = repeat;
  event.key.keysym.sym = key;
  return event;
}

// There is no default case, so compilers that check enum switches can point out a phase added
// later; "?" is left for values outside the enum.
const char* PhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Stationary:
      return "stationary";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Cancelled:
      return "cancelled";
  }
  return "?";
}

// Feeds each frame's events, steps the runtime, and writes down the touches the frame saw.
class TranslatorTest : public testing::Test {
 protected:
  // Sends all of a frame's events before its single step, so several events can merge into one
  // row. An empty frame still steps, which is how stationary touches and the silence after an
  // ended one show up. Casting to int drops the half pixel: 859.5 is written as 859.
  std::vector<std::string> Play(const std::vector<std::vector<SDL_Event>>& frames) {
    std::vector<std::string> rows;
    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
      for (const SDL_Event& event : frames[frame]) translator.Translate(event, runtime.GetInput());
      runtime.Step(1.0 / 60.0);
      for (const Touch& touch : runtime.GetInput().AllTouches())
        rows.push_back(std::to_string(frame) + " #" + std::to_string(touch.fingerId) + " " + PhaseName(touch.phase) +
                       " " + std::to_string(static_cast<int>(touch.position.x)) + "," +
                       std::to_string(static_cast<int>(touch.position.y)));
    }
    return rows;
  }
  // Both last through all the frames of a test, so held touches carry over, and gtest builds a new
  // pair for each test. SetSpace is not called here, so the expected rows rest on the translator's
  // initial 540 × 960 space.
  Runtime runtime;
  EventTranslator translator;
};

// The two motions in frame 1 leave one row at the later position: 960 - 140 - 0.5 = 819.5, written
// 819. The release in frame 3 has a new position but still gives only "ended", and frame 4 gives
// no row.
TEST_F(TranslatorTest, MouseDragIsOneTouchBeganMovedEndedOnce) {
  const std::vector<std::string> rows = Play({
      {MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100)},
      {MouseMotion(110, 120), MouseMotion(120, 140)},
      {},
      {MouseButton(SDL_MOUSEBUTTONUP, 130, 150)},
      {},
  });
  // y from the bottom: 960 - 100 - 0.5 = 859.5.
  const std::vector<std::string> expected = {
      "0 #0 began 100,859",
      "1 #0 moved 120,819",
      "2 #0 stationary 120,819",
      "3 #0 ended 130,809",
  };
  EXPECT_EQ(rows, expected);
}

TEST_F(TranslatorTest, TouchesCountOnceWhateverSdlSynthesises) {
  const std::vector<std::string> rows = Play({
      // A real finger, and the mouse events SDL makes from it: only the finger counts.
      {Finger(SDL_FINGERDOWN, 42, 0.5f, 0.25f),
       MouseButton(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
      {Finger(SDL_FINGERUP, 42, 0.5f, 0.25f),
       MouseButton(SDL_MOUSEBUTTONUP, 270, 240, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
      // The mouse, and the finger events SDL makes from it (SDL_MOUSE_TOUCH_EVENTS=1): only the mouse.
      {MouseButton(SDL_MOUSEBUTTONDOWN, 10, 950), Finger(SDL_FINGERDOWN, 0, 0.02f, 0.99f, SDL_MOUSE_TOUCHID)},
      {MouseButton(SDL_MOUSEBUTTONUP, 10, 950), Finger(SDL_FINGERUP, 0, 0.02f, 0.99f, SDL_MOUSE_TOUCHID)},
  });
  // The mouse is touch 0 and the first finger is 1. The finger's fractions become 0.5 × 540 = 270
  // and (1 - 0.25) × 960 = 720.
  const std::vector<std::string> expected = {
      "0 #1 began 270,720",
      "1 #1 ended 270,720",
      "2 #0 began 10,9",
      "3 #0 ended 10,9",
  };
  EXPECT_EQ(rows, expected);
}

TEST_F(TranslatorTest, FingersKeepTheirOwnIdsAndFreedIdsComeBack) {
  const std::vector<std::string> rows = Play({
      {Finger(SDL_FINGERDOWN, 1000, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 2000, 0.9f, 0.9f)},
      {Finger(SDL_FINGERUP, 1000, 0.1f, 0.1f), Finger(SDL_FINGERMOTION, 2000, 0.8f, 0.9f)},
      {Finger(SDL_FINGERDOWN, 3000, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 4000, 0.5f, 0.5f)},  // 4000 never went down
  });
  // SDL's 1000 and 2000 become 1 and 2. Once 1000 has lifted in frame 1, 3000 takes over id 1 in
  // frame 2 while 2000 keeps 2. Rows follow the order of the touches, not their ids, so #2 stands
  // before the new #1 there.
  const std::vector<std::string> expected = {
      "0 #1 began 54,864", "0 #2 began 486,96",      "1 #1 ended 54,864",
      "1 #2 moved 432,96", "2 #2 stationary 432,96", "2 #1 began 270,480",
  };
  EXPECT_EQ(rows, expected);
}

TEST_F(TranslatorTest, OtherButtonsDoNotTouchAndMotionWithoutAButtonHovers) {
  const std::vector<std::string> rows = Play({
      {MouseButton(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_BUTTON_RIGHT), MouseMotion(60, 70)},
      {MouseButton(SDL_MOUSEBUTTONUP, 60, 70, SDL_BUTTON_RIGHT)},
  });
  EXPECT_TRUE(rows.empty());
  // The pointer follows motion even without a touch, and points at pixel centres: 60 + 0.5 = 60.5
  // and 960 - 70 - 0.5 = 889.5.
  EXPECT_EQ(runtime.GetInput().PointerPosition(), Vec2(60.5f, 889.5f));
}

TEST(EventTranslator, PointsFollowHighDpiScaleAndThePillarBox) {
  EventTranslator translator;
  // A 960 × 540 point window drawn at 2× with the game's screen 608 pixels wide in the middle.
  translator.SetSpace({{960.0f, 540.0f}, {1920.0f, 1080.0f}, {656.0f, 0.0f, 608.0f, 1080.0f}});
  // The middle of the point is scaled, then the bar is taken off: (480 + 0.5) × 2 - 656 = 305
  // across, and 1080 - 0.5 × 2 = 1079 up.
  EXPECT_EQ(translator.MouseToScreen(480, 0), Vec2(961.0f - 656.0f, 1079.0f));
  EXPECT_EQ(translator.MouseToScreen(0, 539), Vec2(1.0f - 656.0f, 1.0f));  // in the left bar: off the screen
  // Fractions scale straight to pixels with no half-point shift: 0.5 × 1920 - 656 = 304, and 1.0
  // is the bottom edge, 0.
  EXPECT_EQ(translator.FingerToScreen(0.5f, 1.0f), Vec2(960.0f - 656.0f, 0.0f));
}

TEST(EventTranslator, KeysMapWithoutRepeats) {
  struct Row {
    SDL_Keycode sdl;
    Key key;
  };
  // Several SDL keys may share one engine key, as Android's back button does with Escape; a key
  // without a counterpart gives Unknown.
  const Row rows[] = {{SDLK_ESCAPE, Key::Escape},
                      {SDLK_AC_BACK, Key::Escape},
                      {SDLK_a, Key::A},
                      {SDLK_z, Key::Z},
                      {SDLK_7, Key::Num7},
                      {SDLK_F5, Key::F5},
                      {SDLK_RETURN, Key::Return},
                      {SDLK_KP_ENTER, Key::Return},
                      {SDLK_LSHIFT, Key::LeftShift},
                      {SDLK_CAPSLOCK, Key::Unknown}};
  for (const Row& row : rows) EXPECT_EQ(EventTranslator::KeyFor(row.sdl), row.key) << SDL_GetKeyName(row.sdl);

  Runtime runtime;
  EventTranslator translator;
  Input& input = runtime.GetInput();
  translator.Translate(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE), input);
  runtime.Step(1.0 / 60.0);
  EXPECT_TRUE(input.GetKeyDown(Key::Escape));
  translator.Translate(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, 1), input);  // held: the system repeats it
  runtime.Step(1.0 / 60.0);
  // The repeat must not count as a new press, yet the key still reads as held until its key-up
  // arrives.
  EXPECT_FALSE(input.GetKeyDown(Key::Escape));
  EXPECT_TRUE(input.GetKey(Key::Escape));
  translator.Translate(KeyEvent(SDL_KEYUP, SDLK_ESCAPE), input);
  runtime.Step(1.0 / 60.0);
  EXPECT_TRUE(input.GetKeyUp(Key::Escape));
}

TEST(EventTranslator, WheelStepsPointAwayFromTheUser) {
  Runtime runtime;
  EventTranslator translator;
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // Only preciseY is set and the whole-step y stays zero, so the fraction has to come from here;
  // the flipped direction then turns 1.5 into -1.5.
  wheel.wheel.preciseY = 1.5f;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  translator.Translate(wheel, runtime.GetInput());
  runtime.Step(1.0 / 60.0);
  EXPECT_EQ(runtime.GetInput().WheelDelta(), -1.5f);
}

}  // namespace
}  // namespace engine::sdl
