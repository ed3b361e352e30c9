// The board on a desktop keyboard: keys 1 to 8 place a colour in play into the first empty slot as a drop
// does, Backspace takes the newest pin off, Enter and Space press the finish-turn key.
#include <gtest/gtest.h>

#include <vector>

#include "board/board_keys.h"
#include "engine/audio/audio_source.h"
#include "tests/board/board_world.h"

namespace {

using engine::Key;
using game::test::BoardWorld;

struct KeyStep {
  Key key;
  std::vector<int> guess;  // the slots afterwards
  bool complete;           // canFinishTurn afterwards
  int turn;                // GameCycle::Turn afterwards
};

TEST(BoardKeysTest, PlaceRemoveAndSubmitLikeTheHandsDo) {
  BoardWorld world;
  world.Open({5, 6, 12});  // six colours: keys 7 and 8 have no pin
  world.SetCode({0, 1, 2, 3, 4});
  world.Reveal();
  const std::vector<KeyStep> steps = {
      {Key::Num3, {2, -1, -1, -1, -1}, false, 0},    {Key::Num8, {2, -1, -1, -1, -1}, false, 0},
      {Key::Num1, {2, 0, -1, -1, -1}, false, 0},     {Key::Return, {2, 0, -1, -1, -1}, false, 0},
      {Key::Num6, {2, 0, 5, -1, -1}, false, 0},      {Key::Num6, {2, 0, 5, 5, -1}, false, 0},
      {Key::Backspace, {2, 0, 5, -1, -1}, false, 0}, {Key::Num2, {2, 0, 5, 1, -1}, false, 0},
      {Key::Num5, {2, 0, 5, 1, 4}, true, 0},         {Key::Num4, {2, 0, 5, 1, 4}, true, 0},
      {Key::Space, {-1, -1, -1, -1, -1}, false, 1},  {Key::Num1, {0, -1, -1, -1, -1}, false, 1},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    world.Key(steps[i].key);
    world.Step();
    EXPECT_EQ(world.Guess(), steps[i].guess) << "step " << i;
    EXPECT_EQ(world.Field().canFinishTurn, steps[i].complete) << "step " << i;
    EXPECT_EQ(world.Cycle().Turn, steps[i].turn) << "step " << i;
  }
  EXPECT_EQ(world.Shown(0).pins, (std::vector<int>{2, 0, 5, 1, 4}));
}

TEST(BoardKeysTest, AGuessTypedWithinOneFrameKeepsItsOrderAndIsSubmittedOnce) {
  BoardWorld world;
  world.Open({5, 8, 12});
  world.SetCode({0, 1, 2, 3, 4});
  world.Reveal();
  engine::Input& input = world.Runtime().GetInput();
  for (Key key : {Key::Num5, Key::Num2, Key::Num8, Key::Num1, Key::Num3, Key::Return, Key::Num4}) {
    input.KeyDown(key);
    input.KeyUp(key);
  }
  world.Step();  // the pins in typing order; the finish key waits for the button to see them
  EXPECT_EQ(world.Guess(), (std::vector<int>{4, 1, 7, 0, 2}));
  EXPECT_EQ(world.Cycle().Turn, 0);
  world.Step();  // submitted; the key typed after it starts the next guess
  EXPECT_EQ(world.Cycle().Turn, 1);
  EXPECT_EQ(world.Shown(0).pins, (std::vector<int>{4, 1, 7, 0, 2}));
  EXPECT_EQ(world.Guess(), (std::vector<int>{3, -1, -1, -1, -1}));
}

TEST(BoardKeysTest, AKeyPlacementIsADropWithItsSound) {
  BoardWorld world;
  world.Open();
  world.Reveal();
  world.Runtime().GetInput().KeyDown(Key::Num4);
  world.Step();
  EXPECT_TRUE(world.Field()._AudioPlacePin->IsPlaying());
  engine::SceneObject* pin = world.PinIn(0);
  ASSERT_NE(pin, nullptr);
  EXPECT_TRUE(pin->GetComponent<DragItem>()->isClue);
  EXPECT_EQ(pin->LocalPosition(), DragItem::kSeat);
  EXPECT_EQ(world.ColourOfMaterial(*pin), 3);
}

TEST(BoardKeysTest, BackspaceTakesTheNewestPinWhereverItSits) {
  BoardWorld world;
  world.Open();
  world.Reveal();
  world.Drag(world.ScreenOf(world.PalettePin(6)), world.ScreenOf(world.Slot(4)));  // by hand, into the last slot
  world.Key(Key::Num2);                                                            // then slot 0 by key
  world.Key(Key::Backspace);
  EXPECT_EQ(world.Guess(), (std::vector<int>{-1, -1, -1, -1, 6}));
  world.Key(Key::Backspace);
  world.Key(Key::Backspace);  // nothing left: nothing happens
  EXPECT_EQ(world.Guess(), (std::vector<int>{-1, -1, -1, -1, -1}));
}

}  // namespace
