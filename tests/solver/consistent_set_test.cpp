// The consistent set against scoring every code against every row, on random game histories of every board
// size, damaged ones (no code left) included.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "solver/consistent_set.h"
#include "tests/solver/solver_plain.h"

namespace {

using Tarvo::Solver::Clue;
using Tarvo::Solver::Code;
using Tarvo::Solver::CodeSpace;
using Tarvo::Solver::ConsistentSet;
using Tarvo::Solver::Row;

TEST(ConsistentSetTest, MatchesBruteForceOnRandomHistories) {
  std::mt19937 random(42);
  int emptied = 0;
  for (int length = 1; length <= 5; ++length)
    for (int colours = 2; colours <= 8; ++colours) {
      const CodeSpace space(length, colours);
      const int games = space.Size() > 5000 ? 3 : 12;
      for (int game = 0; game < games; ++game) {
        const bool damaged = game % 4 == 3;
        const std::vector<Row> rows = game::test::RandomRows(space, random, 1 + game % 5, damaged);
        ConsistentSet set(space);
        std::vector<Row> played;
        for (const Row& row : rows) {
          set.Apply(row);
          played.push_back(row);
          const std::vector<Code> expected = game::test::PlainConsistent(space, played);
          ASSERT_EQ(set.Codes(), expected) << length << "x" << colours << " game " << game;
          ASSERT_EQ(set.Count(), expected.size());
          ASSERT_EQ(set.Empty(), expected.empty());
          for (Code code = 0; code < space.Size(); ++code)
            ASSERT_EQ(set.Contains(code), std::binary_search(expected.begin(), expected.end(), code));
        }
        EXPECT_EQ(ConsistentSet(space, rows), set);  // built at once or row by row
        emptied += set.Empty();
      }
    }
  EXPECT_GT(emptied, 20);  // the damaged histories did reach the empty set
}

TEST(ConsistentSetTest, NoCodeGivesAnImpossibleClueAndAnEmptySetStaysEmpty) {
  const CodeSpace space(4, 6);
  ConsistentSet set(space);
  set.Apply(Row{0, Clue{3, 1}});  // three in place and one misplaced: no code scores that
  EXPECT_TRUE(set.Empty());
  EXPECT_TRUE(set.Codes().empty());
  set.Apply(Row{0, Clue{0, 0}});
  EXPECT_EQ(set.Count(), 0u);
  EXPECT_FALSE(set.Contains(static_cast<Code>(space.Size())));  // past the space: never in it

  ConsistentSet damaged(space, std::vector<Row>{{5, Clue{-2, 7}}});
  EXPECT_TRUE(damaged.Empty());
}

TEST(ConsistentSetTest, SmallestBoardAndAWinningRow) {
  const CodeSpace tiny(1, 2);
  EXPECT_EQ(ConsistentSet(tiny, std::vector<Row>{{0, Clue{0, 0}}}).Codes(), std::vector<Code>{1});
  const CodeSpace large(5, 8);
  EXPECT_EQ(ConsistentSet(large, std::vector<Row>{{12345, Clue{5, 0}}}).Codes(), std::vector<Code>{12345});
}

}  // namespace
