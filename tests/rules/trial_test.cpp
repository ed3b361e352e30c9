// Guess scoring: the worked examples, a property test against a plain counting definition, and the small
// operations the scoring is built from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "rules/code_generator.h"
#include "rules/trial.h"
#include "tests/rules/rules_world.h"

namespace {

using Ints = std::vector<std::int32_t>;

std::vector<CluesState> Clues(std::initializer_list<int> values) {
  std::vector<CluesState> clues;
  for (int v : values) clues.push_back(static_cast<CluesState>(v));
  return clues;
}

class TrialTest : public testing::Test {
 protected:
  // The board's generator with its colour count, holding `code`.
  CodeGenerator& Secret(const Ints& code, int colours = 8) {
    CodeGenerator& generator = _world.OpenGenerator(static_cast<int>(code.size()), colours);
    generator.code = code;
    generator.FillColorMap();
    return generator;
  }
  game::test::RulesWorld _world;
};

TEST_F(TrialTest, WorkedExamples) {
  struct Case {
    Ints code;
    Ints guess;
    std::vector<CluesState> clues;
    bool wins;
  };
  const Case cases[] = {
      {{3, 0, 5, 5, 1}, {3, 1, 5, 2, 2}, Clues({2, 2, 1, 0, 0}), false},
      {{3, 0, 5, 5, 1}, {5, 5, 3, 0, 1}, Clues({2, 1, 1, 1, 1}), false},
      {{3, 0, 5, 5, 1}, {3, 0, 5, 5, 1}, Clues({2, 2, 2, 2, 2}), true},
      {{3, 0, 5, 5, 1}, {2, 2, 4, 6, 7}, Clues({0, 0, 0, 0, 0}), false},
      {{1, 1, 2, 2, 3}, {1, 2, 1, 2, 1}, Clues({2, 2, 1, 1, 0}), false},  // guess repeats 1 more than the code
      {{0, 0, 0, 0, 0}, {0, 1, 0, 2, 0}, Clues({2, 2, 2, 0, 0}), false},  // code repeats 0 more than the guess
      {{4, 4, 7, 7, 2}, {7, 7, 4, 4, 4}, Clues({1, 1, 1, 1, 0}), false},  // right colours, no right slot
      {{6, 1, 0, 3}, {1, 6, 3, 0}, Clues({1, 1, 1, 1}), false},           // a full row of colour pegs is no win
      {{2, 2, 2}, {2, 3, 3}, Clues({2, 0, 0}), false},
      {{2, 2, 2}, {2, 2, 2}, Clues({2, 2, 2}), true},                       // three slots: three slot pegs win
      {{3, 0, 5, 5, 1}, {-1, 0, 5, -1, 1}, Clues({2, 2, 2, 0, 0}), false},  // empty slots earn nothing
      {{0, 1}, {7, 6}, Clues({0, 0}), false},                               // colours outside the two in play
      {{-1, -1, -1}, {-1, 5, -1}, Clues({2, 0, 0}), false},  // a cleared code: empty slots agree, no colour peg
  };
  for (const Case& c : cases) {
    Secret(c.code, c.code.size() == 2 ? 2 : 8);
    const Trial trial(c.guess);
    EXPECT_EQ(trial.TriedCode, c.guess);
    EXPECT_EQ(trial.Clues, c.clues) << "guess " << testing::PrintToString(c.guess);
    EXPECT_EQ(trial.CorrectCode(), c.wins) << "guess " << testing::PrintToString(c.guess);
  }
}

TEST_F(TrialTest, ColorMapCountsTheGuessForEveryValidColour) {
  Secret({3, 0, 5, 5, 1}, 4);  // four colours in play, eight valid colours
  const Trial trial(Ints{3, 1, 5, 2, -1});
  EXPECT_EQ(trial.ColorMap, (Ints{0, 1, 1, 1, 0, 1, 0, 0}));
}

// Property: for random codes and guesses, the clues are E slot pegs, then M - E colour pegs, then empty,
// where E counts agreeing slots and M sums min(code count, guess count) over the colours in play.
TEST_F(TrialTest, MatchesPlainCountingOnRandomGuesses) {
  std::mt19937 random(20240611);
  const auto draw = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  for (int round = 0; round < 2000; ++round) {
    const int length = draw(1, 5);
    const int colours = draw(2, 8);
    Ints code(static_cast<std::size_t>(length));
    Ints guess(static_cast<std::size_t>(length));
    for (auto& slot : code) slot = draw(0, colours - 1);
    for (auto& slot : guess) slot = draw(-1, 7);  // empty slots and colours beyond the ones in play too
    CodeGenerator& secret = Secret(code, colours);

    int exact = 0;
    int matched = 0;
    for (int i = 0; i < length; ++i) exact += guess[static_cast<std::size_t>(i)] == code[static_cast<std::size_t>(i)];
    for (int c = 0; c < colours; ++c)
      matched += static_cast<int>(
          std::min(std::count(code.begin(), code.end(), c), std::count(guess.begin(), guess.end(), c)));
    std::vector<CluesState> expected(static_cast<std::size_t>(length), CluesState::empty);
    std::fill_n(expected.begin(), matched, CluesState::correctColor);
    std::fill_n(expected.begin(), exact, CluesState::correctColorSlot);
    Ints guessCounts(8, 0);
    for (int colour : guess)
      if (colour >= 0) ++guessCounts[static_cast<std::size_t>(colour)];

    const Trial trial(guess, secret);
    ASSERT_EQ(Trial::CluesFor(guess, code), expected) << "code " << testing::PrintToString(code) << " guess "
                                                      << testing::PrintToString(guess);  // as a save's rows are checked
    ASSERT_EQ(trial.Clues, expected) << "code " << testing::PrintToString(code) << " guess "
                                     << testing::PrintToString(guess) << " colours " << colours;
    ASSERT_EQ(trial.ColorMap, guessCounts);
    ASSERT_EQ(trial.CorrectCode(), exact == length);
  }
}

TEST_F(TrialTest, CorrectCodeComparesWithTheCurrentCodeLength) {
  Secret({2, 2, 2});
  Trial trial(Ints{2, 2, 2});
  ASSERT_TRUE(trial.CorrectCode());
  Secret({2, 2, 2, 2});  // the board now holds a longer code
  EXPECT_FALSE(trial.CorrectCode());
}

TEST_F(TrialTest, ClueHelpersFillOnlyEmptyEntries) {
  Trial trial;
  trial.Clues = Clues({2, 0, 1, 0});
  EXPECT_EQ(trial.FindFirstClue(CluesState::correctColor), 2);
  trial.AddToClues(5, CluesState::correctColor);  // two empty entries only
  EXPECT_EQ(trial.Clues, Clues({2, 1, 1, 1}));
  EXPECT_EQ(trial.FindFirstClue(CluesState::empty), -1);
  trial.InitClues();
  EXPECT_EQ(trial.Clues, Clues({0, 0, 0, 0}));
}

}  // namespace
