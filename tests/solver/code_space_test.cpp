// The code space: indices in reading order, the game's form of a code, and the packed clue against plain
// counting on every board size.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "solver/code_space.h"
#include "tests/solver/solver_plain.h"

namespace {

using Tarvo::Solver::Clue;
using Tarvo::Solver::ClueOf;
using Tarvo::Solver::Code;
using Tarvo::Solver::CodeCursor;
using Tarvo::Solver::CodeSpace;
using Tarvo::Solver::KeyOf;
using Tarvo::Solver::kNoClueKey;
using Ints = std::vector<std::int32_t>;

// Pins down how a code of coloured slots maps to one index and how two codes are scored, for one
// to five slots and two to eight colours. An index is the code read as a number with one digit per
// slot, so Find and ColoursOf must undo each other, and the cursor must pass the same indices in
// order with the same slots and packed form. Score is then held against PlainClue, which counts
// colour by colour, and against cases worked by hand. Last come the clue keys, which must survive
// the trip through KeyOf and ClueOf.
TEST(CodeSpaceTest, IndicesReadSlotZeroFirstAndSizesAreClamped) {
  const CodeSpace space(4, 6);
  EXPECT_EQ(space.Size(), 1296u);
  EXPECT_EQ(space.Find(Ints{0, 0, 0, 1}), Code{1});
  // Slot zero is the highest digit in base 6: 1 * 6 * 6 * 6 = 216.
  EXPECT_EQ(space.Find(Ints{1, 0, 0, 0}), Code{216});
  EXPECT_EQ(space.ColoursOf(216), (Ints{1, 0, 0, 0}));
  EXPECT_EQ(space.ColoursOf(1295), (Ints{5, 5, 5, 5}));

  EXPECT_EQ(CodeSpace(0, 1), CodeSpace(1, 2));  // a damaged setting still gives a usable space
  EXPECT_EQ(CodeSpace(9, 12), CodeSpace(5, 8));
  EXPECT_EQ(CodeSpace(5, 8).Size(), 32768u);
  EXPECT_EQ(CodeSpace(1, 2).Size(), 2u);
}

TEST(CodeSpaceTest, FindRefusesWhatIsNoCodeOfTheSpace) {
  const CodeSpace space(3, 4);
  // In base 4 this is 3 * 16 + 2 * 4 + 1 = 57.
  EXPECT_EQ(space.Find(Ints{3, 2, 1}), Code{57});
  EXPECT_FALSE(space.Find(Ints{3, 2}));        // too short
  EXPECT_FALSE(space.Find(Ints{3, 2, 1, 0}));  // too long
  EXPECT_FALSE(space.Find(Ints{3, -1, 1}));    // an empty slot
  EXPECT_FALSE(space.Find(Ints{3, 4, 1}));     // a colour outside the four in play
}

TEST(CodeSpaceTest, CursorKeepsColoursAndPackedFormOfEveryIndex) {
  for (int length = 1; length <= 5; ++length)
    for (int colours = 2; colours <= 8; ++colours) {
      const CodeSpace space(length, colours);
      Code expected = 0;
      for (CodeCursor cursor(space); !cursor.AtEnd(); cursor.Next(), ++expected) {
        ASSERT_EQ(cursor.Index(), expected);
        ASSERT_EQ(cursor.Slots(), space.SlotsOf(expected)) << length << "x" << colours << " code " << expected;
        ASSERT_EQ(cursor.Packed().slots, space.Pack(expected).slots);
        ASSERT_EQ(cursor.Packed().counts, space.Pack(expected).counts);
      }
      // Catches a cursor that stops early, which the checks inside the loop cannot see.
      ASSERT_EQ(expected, space.Size());
      CodeCursor jumper(space);
      jumper.MoveTo(static_cast<Code>(space.Size() / 2));
      EXPECT_EQ(jumper.Slots(), space.SlotsOf(static_cast<Code>(space.Size() / 2)));
      // Size() is one past the last index, and MoveTo must accept it as the end position.
      jumper.MoveTo(static_cast<Code>(space.Size()));
      EXPECT_TRUE(jumper.AtEnd());
    }
}

TEST(CodeSpaceTest, ClueMatchesPlainCountingOnEveryBoardSize) {
  std::mt19937 random(1605);
  for (int length = 1; length <= 5; ++length)
    for (int colours = 2; colours <= 8; ++colours) {
      const CodeSpace space(length, colours);
      const auto code = [&] {
        // The distribution includes both bounds, hence the minus one.
        return std::uniform_int_distribution<Code>(0, static_cast<Code>(space.Size() - 1))(random);
      };
      for (int round = 0; round < 3000; ++round) {
        const Code guess = code();
        const Code secret = code();
        ASSERT_EQ(space.Score(guess, secret), game::test::PlainClue(space, guess, secret))
            << length << "x" << colours << " guess " << guess << " secret " << secret;
      }
    }
}

TEST(CodeSpaceTest, ClueWorkedExamples) {
  struct Case {
    Ints guess;
    Ints secret;
    Clue clue;
  };
  // In the first case slots 0 and 2 match, so 2 are exact; 3, 1 and 5 are each shared once, so 3 -
  // 2 = 1 is misplaced. A repeated colour counts only as often as the side with fewer of it.
  const Case cases[] = {
      {{3, 1, 5, 2, 2}, {3, 0, 5, 5, 1}, {2, 1}}, {{5, 5, 3, 0, 1}, {3, 0, 5, 5, 1}, {1, 4}},
      {{7, 7, 7, 7, 7}, {7, 7, 7, 7, 7}, {5, 0}},  // the highest nibbles of both packed words
      {{7, 7, 4, 4, 4}, {4, 4, 7, 7, 2}, {0, 4}}, {{1, 2, 1, 2, 1}, {1, 1, 2, 2, 3}, {2, 2}},
      {{0, 6, 0, 6, 0}, {6, 0, 6, 0, 6}, {0, 4}}, {{1}, {0}, {0, 0}},
  };
  for (const Case& c : cases) {
    const CodeSpace space(static_cast<int>(c.guess.size()), 8);
    EXPECT_EQ(space.Score(*space.Find(c.guess), *space.Find(c.secret)), c.clue)
        << testing::PrintToString(c.guess) << " against " << testing::PrintToString(c.secret);
  }
}

TEST(CodeSpaceTest, ClueKeysRoundTripAndDamagedCluesMatchNothing) {
  // The pair 4 and 1 is included: no two codes of five slots score it, yet it has a key of its
  // own.
  for (int exact = 0; exact <= 5; ++exact)
    for (int misplaced = 0; exact + misplaced <= 5; ++misplaced) {
      const Clue clue{exact, misplaced};
      EXPECT_LT(KeyOf(clue), Tarvo::Solver::kClueKeys);
      EXPECT_EQ(ClueOf(KeyOf(clue)), clue);
    }
  // In the last clue each number fits the board alone, but 3 + 3 = 6 exceeds five slots, so KeyOf
  // has to check the sum too.
  for (const Clue damaged : {Clue{-1, 2}, Clue{1, -1}, Clue{1, 9}, Clue{6, 0}, Clue{3, 3}})
    EXPECT_EQ(KeyOf(damaged), kNoClueKey) << damaged.exact << " " << damaged.misplaced;
}

}  // namespace
