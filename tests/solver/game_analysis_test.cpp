// The look back on a finished game, and the solver's own games: every secret of a small board found within
// the rows, the games played together the same as one by one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "solver/consistent_set.h"
#include "solver/game_analysis.h"
#include "solver/guess_search.h"
#include "tests/solver/solver_plain.h"

namespace {

using Tarvo::Solver::Clue;
using Tarvo::Solver::Code;
using Tarvo::Solver::CodeSpace;
using Tarvo::Solver::ConsistentSet;
using Tarvo::Solver::ReviewGame;
using Tarvo::Solver::Row;
using Tarvo::Solver::RowReview;
using Tarvo::Solver::SolverGame;
using Tarvo::Solver::SolverRowsForEverySecret;
using Ints = std::vector<std::int32_t>;

// Checks that rows are a real game against secret: each clue scored, each guess consistent with the rows
// above (the solver need not play consistent guesses, so this is only counted), the last row the win.
void ExpectWonGame(const CodeSpace& space, Code secret, const std::vector<Row>& rows, int maxRows) {
  ASSERT_FALSE(rows.empty());
  ASSERT_LE(static_cast<int>(rows.size()), maxRows) << "secret " << secret;
  for (const Row& row : rows) ASSERT_EQ(row.clue, game::test::PlainClue(space, row.guess, secret));
  EXPECT_EQ(rows.back().guess, secret);
}

TEST(GameAnalysisTest, SolverFindsEverySecretOfSmallBoardsWithinTheRows) {
  struct Board {
    int length;
    int colours;
    int rows;
  };
  for (const Board board : {Board{3, 4, 10}, Board{1, 2, 4}, Board{2, 8, 6}, Board{5, 2, 8}}) {
    const CodeSpace space(board.length, board.colours);
    const std::vector<int> together = SolverRowsForEverySecret(space, board.rows);
    for (Code secret = 0; secret < space.Size(); ++secret) {
      const std::vector<Row> rows = SolverGame(space, secret, board.rows);
      ExpectWonGame(space, secret, rows, board.rows);
      EXPECT_EQ(together[secret], static_cast<int>(rows.size())) << "secret " << secret;
    }
  }
}

TEST(GameAnalysisTest, SolverWinsOnTheLargestBoard) {
  const CodeSpace space(5, 8);
  for (const Code secret : {Code{0}, Code{32767}, *space.Find(Ints{3, 0, 5, 5, 1}), *space.Find(Ints{7, 6, 5, 4, 3})})
    ExpectWonGame(space, secret, SolverGame(space, secret, 15), 9);
}

TEST(GameAnalysisTest, ReviewCountsCodesBitsAndGuessesThatCouldNotBeTheCode) {
  const CodeSpace space(4, 6);
  const Code secret = *space.Find(Ints{1, 2, 3, 4});
  const auto played = [&](Ints guess) {
    const Code code = *space.Find(guess);
    return Row{code, space.Score(code, secret)};
  };
  const std::vector<Row> rows{played({0, 0, 1, 1}), played({0, 0, 0, 0}), played({2, 1, 4, 3}), played({1, 2, 3, 4})};
  const std::vector<RowReview> review = ReviewGame(space, rows);
  ASSERT_EQ(review.size(), rows.size());
  std::vector<Row> above;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::size_t before = game::test::PlainConsistent(space, above).size();
    above.push_back(rows[i]);
    const std::size_t after = game::test::PlainConsistent(space, above).size();
    EXPECT_EQ(review[i].codesBefore, before) << "row " << i;
    EXPECT_EQ(review[i].codesAfter, after) << "row " << i;
    EXPECT_NEAR(review[i].bitsGained, std::log2(static_cast<double>(before) / static_cast<double>(after)), 1e-12);
  }
  EXPECT_EQ(review[0].codesBefore, 1296u);
  EXPECT_TRUE(review[0].couldBeCode);   // anything could be the code before the first clue
  EXPECT_FALSE(review[1].couldBeCode);  // 0000 after 0011 scored one misplaced: the code holds a 1
  EXPECT_TRUE(review[3].couldBeCode);
  EXPECT_EQ(review[3].codesAfter, 1u);
  EXPECT_EQ(review[3].bitsGained, std::log2(static_cast<double>(review[3].codesBefore)));
}

TEST(GameAnalysisTest, DamagedGameReviewsAsNoCodeLeft) {
  const CodeSpace space(3, 4);
  const std::vector<Row> rows{{5, Clue{0, 0}}, {5, Clue{2, 0}}, {7, Clue{1, 1}}};  // rows 1 and 2 contradict
  const std::vector<RowReview> review = ReviewGame(space, rows);
  ASSERT_EQ(review.size(), 3u);
  EXPECT_GT(review[0].codesAfter, 0u);
  EXPECT_EQ(review[1].codesAfter, 0u);
  EXPECT_EQ(review[1].bitsGained, 0.0);
  EXPECT_FALSE(review[1].couldBeCode);
  EXPECT_EQ(review[2], (RowReview{0, 0, 0.0, false}));
  EXPECT_TRUE(ReviewGame(space, {}).empty());
}

TEST(GameAnalysisTest, SolverGameStopsAtTheRowLimit) {
  const CodeSpace space(4, 6);
  const Code secret = *space.Find(Ints{5, 4, 3, 2});
  const std::vector<Row> full = SolverGame(space, secret, 15);
  ASSERT_GT(full.size(), 2u);
  const std::vector<Row> cut = SolverGame(space, secret, 2);
  EXPECT_EQ(cut, std::vector<Row>(full.begin(), full.begin() + 2));
  EXPECT_TRUE(SolverGame(space, secret, 0).empty());
}

}  // namespace
