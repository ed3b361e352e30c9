// The best next guess: the same as scoring every code of the space plainly (so the cut to one guess per
// class loses nothing), the first-guess table against the search, slices against a whole run, and the
// empty set.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "solver/consistent_set.h"
#include "solver/first_guesses.h"
#include "solver/guess_search.h"
#include "tests/solver/solver_plain.h"

namespace {

using Tarvo::Solver::BestGuess;
using Tarvo::Solver::Clue;
using Tarvo::Solver::ClueOf;
using Tarvo::Solver::Code;
using Tarvo::Solver::CodeSpace;
using Tarvo::Solver::ConsistentSet;
using Tarvo::Solver::FirstGuess;
using Tarvo::Solver::GuessRule;
using Tarvo::Solver::GuessSearch;
using Tarvo::Solver::Row;
using Tarvo::Solver::SearchOptions;

constexpr GuessRule kRules[] = {GuessRule::MostParts, GuessRule::ExpectedSize, GuessRule::Entropy};

SearchOptions Searching(GuessRule rule) {
  SearchOptions options;
  options.rule = rule;
  options.openingFromTable = false;
  return options;
}

// Positions worth a search: the opening, each clue of a symmetric first guess (its slot swaps and colour
// swaps are the symmetries the cut uses), and random histories of one to three rows.
std::vector<std::vector<Row>> Positions(const CodeSpace& space, std::mt19937& random, int randomGames) {
  std::vector<std::vector<Row>> positions{{}};
  const Code first = FirstGuess(space);
  std::array<bool, 64> seen{};
  for (Code code = 0; code < space.Size(); ++code) {
    const std::uint32_t key = space.ScoreKey(first, code);
    if (!seen[key]) positions.push_back({Row{first, ClueOf(key)}});
    seen[key] = true;
  }
  for (int game = 0; game < randomGames; ++game)
    positions.push_back(game::test::RandomRows(space, random, 1 + game % 3, false));
  return positions;
}

TEST(GuessSearchTest, SameGuessAsScoringEveryCodePlainly) {
  std::mt19937 random(7);
  const std::array<std::array<int, 2>, 6> sizes = {{{1, 2}, {2, 5}, {3, 4}, {3, 6}, {4, 4}, {4, 6}}};
  for (const auto& [length, colours] : sizes) {
    const CodeSpace space(length, colours);
    for (const std::vector<Row>& rows : Positions(space, random, 8))
      for (const GuessRule rule : kRules) {
        ASSERT_EQ(BestGuess(space, rows, Searching(rule)), game::test::PlainBestGuess(space, rows, rule))
            << length << "x" << colours << " rule " << static_cast<int>(rule) << " rows " << rows.size();
      }
  }
}

TEST(GuessSearchTest, SameGuessAsPlainScoringDeepInTheLargestBoard) {
  // Two rows in: a few hundred codes left, every guess of 32,768 scored plainly.
  const CodeSpace space(5, 8);
  const Code secret = *space.Find(std::vector<std::int32_t>{6, 2, 2, 7, 0});
  std::vector<Row> rows{{FirstGuess(space), {}}};
  rows[0].clue = space.Score(rows[0].guess, secret);
  rows.push_back(Row{*BestGuess(space, rows), {}});
  rows[1].clue = space.Score(rows[1].guess, secret);
  ASSERT_LT(ConsistentSet(space, rows).Count(), 500u);
  EXPECT_EQ(BestGuess(space, rows), game::test::PlainBestGuess(space, rows, GuessRule::MostParts));
}

// The slowest kind of position on the largest board: two or three rows that leave hundreds of codes and no
// symmetry, so that every guess is looked at. Most guesses are passed over once the best splits as finely as a
// guess that is no candidate can; the one chosen is still the one plain scoring of every guess picks.
TEST(GuessSearchTest, SameGuessAsPlainScoringWhereNoSymmetryIsLeft) {
  const CodeSpace space(5, 8);
  const auto row = [&](std::vector<std::int32_t> guess, Clue clue) { return Row{*space.Find(guess), clue}; };
  const std::vector<std::vector<Row>> positions = {
      {row({1, 2, 3, 4, 5}, {0, 3}), row({0, 0, 1, 2, 3}, {0, 2})},
      {row({0, 0, 1, 1, 2}, {0, 1}), row({1, 3, 3, 4, 4}, {0, 1}), row({2, 2, 4, 5, 6}, {1, 2})},
  };
  for (const std::vector<Row>& rows : positions) {
    ASSERT_GT(ConsistentSet(space, rows).Count(), 150u);
    EXPECT_EQ(BestGuess(space, rows), game::test::PlainBestGuess(space, rows, GuessRule::MostParts))
        << "after " << rows.size() << " rows";
  }
}

TEST(GuessSearchTest, FirstGuessTableIsTheSearchsOpening) {
  for (int length = 1; length <= 5; ++length)
    for (int colours = 2; colours <= 8; ++colours) {
      const CodeSpace space(length, colours);
      EXPECT_EQ(BestGuess(space, {}, Searching(GuessRule::MostParts)), FirstGuess(space))
          << length << "x" << colours << ": the table says "
          << testing::PrintToString(space.ColoursOf(FirstGuess(space)));
      EXPECT_EQ(BestGuess(space, {}), FirstGuess(space));  // and the game's search opens from it
    }
}

TEST(GuessSearchTest, SlicesGiveTheWholeRunsResult) {
  std::mt19937 random(11);
  const std::array<std::array<int, 2>, 3> sizes = {{{3, 4}, {4, 6}, {5, 8}}};
  for (const auto& [length, colours] : sizes) {
    const CodeSpace space(length, colours);
    for (const std::vector<Row>& rows : Positions(space, random, 4))
      for (const GuessRule rule : kRules) {
        GuessSearch whole(space, rows, Searching(rule));
        whole.Run();
        ASSERT_TRUE(whole.Done());
        for (const std::size_t budget : {std::size_t{1}, std::size_t{977}, std::size_t{40000}}) {
          GuessSearch sliced(space, rows, Searching(rule));
          int steps = 0;
          while (!sliced.Step(budget)) ++steps;
          ASSERT_EQ(sliced.Result(), whole.Result()) << length << "x" << colours << " budget " << budget;
          ASSERT_EQ(sliced.GuessesScored(), whole.GuessesScored());
          if (budget == 1 && whole.GuessesScored() > 1) {
            EXPECT_GT(steps, 0);  // it did stop on the way
          }
        }
      }
  }
}

TEST(GuessSearchTest, ResultOnlyOnceDone) {
  const CodeSpace space(4, 6);
  const std::vector<Row> rows{{FirstGuess(space), Clue{0, 1}}};
  GuessSearch search(space, rows);
  EXPECT_FALSE(search.Done());
  EXPECT_FALSE(search.Result());
  search.Step(1);
  EXPECT_FALSE(search.Done());
  EXPECT_FALSE(search.Result());
  search.Run();
  EXPECT_TRUE(search.Result());
  EXPECT_EQ(search.CodesLeft(), ConsistentSet(space, rows).Count());
}

TEST(GuessSearchTest, NoCodeLeftMeansNoGuess) {
  for (const CodeSpace space : {CodeSpace(1, 2), CodeSpace(4, 6), CodeSpace(5, 8)}) {
    // Two rows that contradict each other: the same guess with two different clues.
    const std::vector<Row> rows{{0, Clue{0, 0}}, {0, Clue{1, 0}}};
    GuessSearch search(space, rows);
    EXPECT_TRUE(search.Done());
    EXPECT_TRUE(search.Step(1));
    EXPECT_EQ(search.Result(), std::nullopt);
    EXPECT_EQ(search.CodesLeft(), 0u);
    EXPECT_EQ(BestGuess(space, std::vector<Row>{{3, Clue{-1, 9}}}), std::nullopt);  // a damaged clue
    const auto offTheBoard = static_cast<Code>(space.Size());                       // a guess of a larger board
    EXPECT_EQ(BestGuess(space, std::vector<Row>{{offTheBoard, Clue{0, 0}}}), std::nullopt);
  }
}

TEST(GuessSearchTest, OneCodeLeftIsGuessed) {
  const CodeSpace space(5, 8);
  const std::vector<Row> rows{{31000, Clue{5, 0}}};
  EXPECT_EQ(BestGuess(space, rows), Code{31000});
  const CodeSpace tiny(1, 2);
  EXPECT_EQ(BestGuess(tiny, std::vector<Row>{{0, Clue{0, 0}}}), Code{1});
}

}  // namespace
