// Pin dragging through the real scene, case by case from the pins' state table: palette pins and placed
// pins picked up by a touch that begins on them, dropped on a guess slot, on another slot, on their own slot
// (a tap) or away from every slot; and touches that must not move a pin.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/board_keys.h"
#include "engine/audio/audio_source.h"
#include "tests/board/board_world.h"

namespace {

using game::test::BoardWorld;

bool SameRotation(engine::Quat a, engine::Quat b) {
  return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f;  // q and -q are the same turn
}

enum class From { PalettePin, PlacedPin, EmptyBoard };
enum class To { Slot, Away };

struct DragCase {
  const char* name;
  std::vector<int> before;  // colours placed first, slot 0 up
  From from;
  int fromIndex;  // the palette colour or the slot
  To to;
  int toSlot;
  std::vector<int> after;  // the guess slots afterwards (-1: empty)
  bool complete;           // canFinishTurn afterwards
  bool sound;              // the placing sound started
};

class DragStateTest : public testing::TestWithParam<DragCase> {};

TEST_P(DragStateTest, EndsAsTheStateTableSays) {
  const DragCase& c = GetParam();
  BoardWorld world;
  world.Open();
  world.Reveal();
  auto* keys = world.Runtime().FindObjectOfType<BoardKeys>();
  for (int colour : c.before) keys->PlaceColor(colour);
  world.Step(10);  // the earlier clicks have faded

  const engine::Vec3 boardMiddle{0.0f, 0.0f, 0.0f};  // wood between the rows: no slot, no pin
  engine::Vec2 from = world.ScreenOf(boardMiddle);
  if (c.from == From::PalettePin) from = world.ScreenOf(world.PalettePin(c.fromIndex));
  if (c.from == From::PlacedPin) from = world.ScreenOf(*world.PinIn(c.fromIndex));
  const engine::Vec2 to = c.to == To::Slot ? world.ScreenOf(world.Slot(c.toSlot)) : world.ScreenOf(boardMiddle);
  // A palette pin passes over on the way when the touch begins away from it.
  const engine::Vec2 via = c.from == From::EmptyBoard ? world.ScreenOf(world.PalettePin(0)) : 0.5f * (from + to);

  world.Down(from);
  world.Move(via);
  world.Move(to);
  world.Up(to);
  EXPECT_EQ(world.Field()._AudioPlacePin->IsPlaying(), c.sound);
  world.Step();

  EXPECT_EQ(world.Guess(), c.after);
  EXPECT_EQ(world.Field().canFinishTurn, c.complete);
  for (int colour = 0; colour < 8; ++colour) {
    engine::SceneObject& pin = world.PalettePin(colour);
    EXPECT_EQ(pin.LocalPosition(), pin.GetComponent<DragItem>()->RestPosition()) << "palette pin " << colour;
    EXPECT_TRUE(SameRotation(pin.Rotation(), engine::QuatIdentity())) << "palette pin " << colour;
  }
  for (int slot = 0; slot < 5; ++slot) {
    engine::SceneObject* pin = world.PinIn(slot);
    if (!pin) continue;
    EXPECT_TRUE(pin->GetComponent<DragItem>()->isClue);
    EXPECT_EQ(pin->LocalPosition(), DragItem::kSeat);
    EXPECT_FALSE(pin->GetComponent<engine::MeshRenderer>()->castShadows);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DragStateTest,
    testing::Values(
        DragCase{"PalettePinToAnEmptySlot", {}, From::PalettePin, 2, To::Slot, 0, {2, -1, -1, -1, -1}, false, true},
        DragCase{
            "PalettePinCompletesTheGuess", {0, 1, 2, 3}, From::PalettePin, 7, To::Slot, 4, {0, 1, 2, 3, 7}, true, true},
        DragCase{"PalettePinReplacesTheSlotsPin",
                 {0, 1, 2, 3, 4},
                 From::PalettePin,
                 6,
                 To::Slot,
                 2,
                 {0, 1, 6, 3, 4},
                 true,
                 true},
        DragCase{"PalettePinLetGoAway", {0}, From::PalettePin, 3, To::Away, 0, {0, -1, -1, -1, -1}, false, false},
        DragCase{"PlacedPinToAnEmptySlot", {0, 1}, From::PlacedPin, 1, To::Slot, 3, {0, -1, -1, 1, -1}, false, true},
        DragCase{
            "PlacedPinOntoAnotherPin", {0, 1, 2, 3, 4}, From::PlacedPin, 0, To::Slot, 4, {-1, 1, 2, 3, 0}, false, true},
        DragCase{"PlacedPinLetGoOnItsOwnSlot",
                 {0, 1, 2, 3, 4},
                 From::PlacedPin,
                 2,
                 To::Slot,
                 2,
                 {0, 1, -1, 3, 4},
                 false,
                 true},
        DragCase{"PlacedPinDraggedOffTheBoard",
                 {0, 1, 2, 3, 4},
                 From::PlacedPin,
                 1,
                 To::Away,
                 0,
                 {0, -1, 2, 3, 4},
                 false,
                 false},
        DragCase{
            "TouchBeganAwayFromEveryPin", {}, From::EmptyBoard, 0, To::Slot, 0, {-1, -1, -1, -1, -1}, false, false}),
    [](const testing::TestParamInfo<DragCase>& param) { return std::string(param.param.name); });

TEST(DragItemTest, AHeldPinTiltsFollowsTheFingerAndWaitsOutACancelledTouch) {
  BoardWorld world;
  world.Open();
  world.Reveal();
  engine::SceneObject& pin = world.PalettePin(5);
  const engine::Vec3 rest = pin.Position();
  const engine::Quat tilt = engine::AngleAxis(45.0f, {1, -1, 0});

  world.Down(world.ScreenOf(pin));
  EXPECT_TRUE(pin.GetComponent<DragItem>()->IsHeld());
  EXPECT_TRUE(SameRotation(pin.Rotation(), tilt));
  EXPECT_EQ(pin.Position(), rest);  // not moved before the finger moves

  const engine::Vec3 point{1.0f, 2.0f, 0.0f};
  world.Move(world.ScreenOf(point));
  EXPECT_NEAR(glm::distance(pin.Position(), point + engine::Vec3(0.0f, 0.0f, -0.5f)), 0.0f, 1e-3f);

  world.Runtime().GetInput().PointerCancel(0);  // the system takes the touch away: the pin stays held there
  world.Step(2);
  EXPECT_TRUE(pin.GetComponent<DragItem>()->IsHeld());
  EXPECT_NEAR(glm::distance(pin.Position(), point + engine::Vec3(0.0f, 0.0f, -0.5f)), 0.0f, 1e-3f);

  // The next touch begins elsewhere, but the held pin jumps to it as it moves and drops when it ends.
  world.Down(world.ScreenOf(engine::Vec3{-1.0f, 3.0f, 0.0f}));
  world.Move(world.ScreenOf(world.Slot(3)));
  world.Up(world.ScreenOf(world.Slot(3)));
  world.Step();
  EXPECT_EQ(world.Guess(), (std::vector<int>{-1, -1, -1, 5, -1}));
  EXPECT_NEAR(glm::distance(pin.Position(), rest), 0.0f, 1e-5f);
  EXPECT_TRUE(SameRotation(pin.Rotation(), engine::QuatIdentity()));
}

TEST(DragItemTest, OnlyTheFirstTouchCounts) {
  BoardWorld world;
  world.Open();
  world.Reveal();
  engine::Input& input = world.Runtime().GetInput();
  input.PointerDown(0, world.ScreenOf(engine::Vec3{0.0f, 0.0f, 0.0f}));
  world.Step();
  input.PointerDown(1, world.ScreenOf(world.PalettePin(2)));  // a second finger on a pin
  world.Step();
  input.PointerMove(1, world.ScreenOf(world.Slot(0)));
  world.Step();
  input.PointerUp(1, world.ScreenOf(world.Slot(0)));
  world.Step(2);
  EXPECT_FALSE(world.PalettePin(2).GetComponent<DragItem>()->IsHeld());
  EXPECT_EQ(world.Guess(), (std::vector<int>{-1, -1, -1, -1, -1}));
}

TEST(DragItemTest, ATapOnAnEndButtonLiftsNoPin) {
  BoardWorld world;
  world.Open({.numTrials = 15});  // the full board fills the screen's height: the end buttons lie on the palette
  world.SetCode({3, 0, 5, 5, 1});
  world.Reveal();
  world.Play({3, 0, 5, 5, 1});
  world.Step(130);  // the end buttons cover the palette now
  engine::SceneObject& pin = world.PalettePin(1);
  const engine::Vec2 at = world.ScreenOf(pin);
  engine::SceneObject* playAgain = world.Runtime().FindObject("Play Again");
  ASSERT_NE(playAgain, nullptr);
  ASSERT_TRUE(playAgain->GetComponent<engine::ui::RectLayout>()->ScreenRect().Contains(at));

  world.Down(at);
  EXPECT_FALSE(pin.GetComponent<DragItem>()->IsHeld());
  EXPECT_TRUE(SameRotation(pin.Rotation(), engine::QuatIdentity()));
  const engine::Ref<GameCycle> finished(world.Cycle());
  world.Up(at);  // a click on "Play again"
  world.Step();
  EXPECT_FALSE(finished.IsLive());
  EXPECT_EQ(world.Cycle().Turn, 0);
  EXPECT_FALSE(world.Cycle().IsGameOver());
  EXPECT_EQ(world.TurnRowCount(), 0);
}

}  // namespace
