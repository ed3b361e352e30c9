/*
 * Plays one guess from opening the board to its scored row, then prints the world's log.
 */
#include <gtest/gtest.h>

#include "tests/board/board_world.h"

namespace {

TEST(BoardSmoke, OpensAndPlaysAGuess) {
  game::test::BoardWorld world;
  world.Open();
  world.SetCode({3, 0, 5, 5, 1});
  world.Reveal();
  world.PlaceGuess({3, 1, 5, 2, 2});
  EXPECT_EQ(world.Guess(), (std::vector<int>{3, 1, 5, 2, 2}));
  EXPECT_TRUE(world.Field().canFinishTurn);
  world.Submit();
  EXPECT_EQ(world.Cycle().Turn, 1);
  // 3 and 5 are in place (2, 2), 1 is in the code elsewhere (1), both 2s miss (0, 0).
  EXPECT_EQ(world.Shown(0), (game::test::ShownRow{{3, 1, 5, 2, 2}, {2, 2, 1, 0, 0}}));
  for (const auto& row : world.TakeLog()) std::cout << row << "\n";
}

}  // namespace
