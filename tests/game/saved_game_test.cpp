// Continuing a saved game through the board scene: the code and the rows come back and play goes on in the
// next row; a save keeps its own colour count; a save that cannot be continued is deleted and a new game
// starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/save_game.h"
#include "tests/board/board_world.h"

namespace {

using engine::log::Level;
using game::test::BoardSettingsRow;
using game::test::BoardWorld;
using game::test::ShownRow;

constexpr const char* kLoading = "LOADING SEVED GAME";
constexpr const char* kCannotContinue =
    "[GameCycle] The saved game cannot be continued; it is deleted and a new game starts";

TEST(SavedGameTest, AGameContinuedAfterThreeGuessesGoesOnInRowThree) {
  BoardWorld world;
  world.Open();
  world.SetCode({3, 0, 5, 5, 1});
  world.Reveal();
  const std::vector<std::vector<int>> guesses = {{0, 1, 2, 3, 4}, {5, 5, 6, 6, 7}, {3, 1, 5, 2, 2}};
  for (const auto& guess : guesses) world.Play(guess);
  std::vector<ShownRow> shown;
  for (int row = 0; row < 3; ++row) shown.push_back(world.Shown(row));

  // Back to the menu and on with the game, as the menu's continue button does.
  world.Key(engine::Key::Escape);
  EXPECT_EQ(world.menuLoads, 1);
  world.Prefs().SetInt("ContinueLast", 1);
  world.TakeLog();
  world.Runtime().LoadScene(kBoardSceneIndex);
  world.Step();

  EXPECT_TRUE(world.Log().Contains(kLoading));
  EXPECT_EQ(world.Code().code, (std::vector<std::int32_t>{3, 0, 5, 5, 1}));
  EXPECT_EQ(world.Code().ColorMap, (std::vector<std::int32_t>{1, 1, 0, 1, 0, 2, 0, 0}));
  EXPECT_EQ(world.Cycle().Turn, 3);
  for (int row = 0; row < 3; ++row) EXPECT_EQ(world.Shown(row), shown[static_cast<std::size_t>(row)]) << row;
  // The rows stood on the board before the palette was laid out (object ids only grow).
  EXPECT_LT(world.TurnRow(2)->Id(), world.PalettePin(0).Id());
  world.Step(3);
  EXPECT_EQ(world.Field().Owner().ChildCount(), 12 + 3);  // 12 board rows, 3 turn rows

  world.Reveal();
  EXPECT_EQ(world.ShownCode(), (std::vector<int>{3, 0, 5, 5, 1}));
  world.Play({3, 0, 5, 2, 2});
  EXPECT_EQ(world.Cycle().Turn, 4);
  EXPECT_FLOAT_EQ(world.TurnRow(3)->LocalPosition().z, -0.03f);
  EXPECT_EQ(SaveGame::FromJson(world.Prefs().GetString(SaveGame::kPreferenceKey))->saveTurn, 4);
}

// A save written with more colours than "NumColors" now allows (the player lowered it and restarted).
SaveGame EightColourSave() {
  SaveGame game;
  game.saveCode = {7, 6, 0, 1, 2};
  game.saveTrial.resize(12);
  game.saveTrial[0].TriedCode = {7, 7, 5, 4, 3};
  game.saveTrial[0].Clues = {CluesState::correctColorSlot, CluesState::empty, CluesState::empty, CluesState::empty,
                             CluesState::empty};
  game.saveTrial[0].ColorMap = {0, 0, 0, 1, 1, 1, 0, 2};
  game.saveTurn = 1;
  game.numColors = 8;
  return game;
}

TEST(SavedGameTest, ASaveFromALargerColourCountContinuesWithItsOwnColours) {
  BoardWorld world;
  world.Prefs().SetString(SaveGame::kPreferenceKey, EightColourSave().ToJson());
  world.Prefs().SetInt("ContinueLast", 1);
  world.Open({5, 4, 12});
  EXPECT_FALSE(world.Log().Contains(kCannotContinue));
  EXPECT_EQ(world.Code().code, (std::vector<std::int32_t>{7, 6, 0, 1, 2}));
  EXPECT_EQ(world.Code().ColorMap.size(), 8u);
  EXPECT_EQ(world.Field().Materials().size(), 8u);
  EXPECT_EQ(world.Shown(0), (ShownRow{{7, 7, 5, 4, 3}, {2, 0, 0, 0, 0}}));
  EXPECT_EQ(&world.PalettePin(7), world.Field().ControlArea->GetChild(5 + 7));  // a palette pin for every colour

  world.Reveal();
  EXPECT_EQ(world.ShownCode(), (std::vector<int>{7, 6, 0, 1, 2}));
  world.Play({7, 6, 0, 1, 2});
  EXPECT_TRUE(world.Cycle().IsGameOver());
  world.Step(130);
  EXPECT_EQ(world.Message(), "You cracked it!\nMoves: 2");
}

struct BadSave {
  const char* name;
  std::string json;
};

class UnreadableSaveTest : public testing::TestWithParam<BadSave> {};

TEST_P(UnreadableSaveTest, IsDeletedAndANewGameStarts) {
  BoardWorld world;
  world.Prefs().SetString(SaveGame::kPreferenceKey, GetParam().json);
  world.Prefs().SetInt("ContinueLast", 1);
  world.Open({4, 6, 10});
  world.Step(3);

  EXPECT_TRUE(world.Log().Contains(kCannotContinue));
  EXPECT_FALSE(world.Prefs().HasKey(SaveGame::kPreferenceKey));
  EXPECT_EQ(world.Cycle().Turn, 0);
  EXPECT_EQ(world.Cycle().trial.size(), 10u);
  EXPECT_EQ(world.TurnRowCount(), 0);
  EXPECT_EQ(world.Code().code.size(), 4u);
  EXPECT_EQ(world.Field().Materials().size(), 6u);
  for (std::int32_t colour : world.Code().code) EXPECT_TRUE(colour >= 0 && colour < 6);
  world.Reveal();
  world.Play({0, 1, 2, 3});  // and the new game plays
  EXPECT_EQ(world.Cycle().Turn, 1);
}

std::string WithColours(int numColors, std::vector<std::int32_t> code, std::vector<std::int32_t> row) {
  SaveGame game = EightColourSave();
  game.numColors = numColors;
  game.saveCode = std::move(code);
  game.saveTrial[0].TriedCode = std::move(row);
  return game.ToJson();
}

INSTANTIATE_TEST_SUITE_P(
    Saves, UnreadableSaveTest,
    testing::Values(BadSave{"NotJson", "{\"saveCode\":[1,2"},
                    BadSave{"NoColourCount", R"({"saveCode":[0,1,2,3,0],"saveTrial":[{},{},{},{}],"saveTurn":0})"},
                    BadSave{"ColourCountAboveEight", WithColours(9, {0, 1, 2, 3, 8}, {0, 0, 0, 0, 0})},
                    BadSave{"ColourCountBelowTwo", WithColours(1, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0})},
                    BadSave{"CodeBeyondItsColourCount", WithColours(4, {0, 1, 2, 3, 4}, {0, 0, 0, 0, 0})},
                    BadSave{"RowBeyondItsColourCount", WithColours(4, {0, 1, 2, 3, 3}, {0, 6, 0, 0, 0})},
                    BadSave{"EmptyCodeSlot", WithColours(8, {0, 1, -1, 3, 3}, {0, 0, 0, 0, 0})}),
    [](const testing::TestParamInfo<BadSave>& param) { return std::string(param.param.name); });

TEST(SavedGameTest, ContinueWithoutASaveKeepsTheFreshGame) {
  BoardWorld world;
  world.Prefs().SetInt("ContinueLast", 1);
  world.Open({5, 8, 12});
  EXPECT_TRUE(world.Log().Contains(kLoading));
  EXPECT_FALSE(world.Log().Contains(kCannotContinue));
  EXPECT_EQ(world.Cycle().Turn, 0);
  EXPECT_EQ(world.TurnRowCount(), 0);
  EXPECT_TRUE(world.Prefs().HasKey("ContinueLast"));  // the board never deletes it
}

}  // namespace
