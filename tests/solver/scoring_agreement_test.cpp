// The solver's clue against the game's own scoring (Trial) on random codes of every board size: the codes
// left and the hint are only right if both agree on every pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "rules/clues_state.h"
#include "rules/code_generator.h"
#include "rules/trial.h"
#include "solver/code_space.h"
#include "tests/rules/rules_world.h"

namespace {

using Tarvo::Solver::Clue;
using Tarvo::Solver::Code;
using Tarvo::Solver::CodeSpace;

// Draws random pairs of codes on each board size and scores them twice, once with the solver's
// Score and once by building a Trial against a generator that holds the secret. The trial's pegs
// are tallied into a Clue so that both results can be compared directly.
TEST(ScoringAgreementTest, SolverClueEqualsTheGamesPegsOnEveryBoardSize) {
  game::test::RulesWorld world;
  std::mt19937 random(16);
  for (int length = 1; length <= 5; ++length)
    for (int colours = 2; colours <= 8; ++colours) {
      const CodeSpace space(length, colours);
      CodeGenerator& generator = world.OpenGenerator(length, colours);
      const auto draw = [&] {
        return std::uniform_int_distribution<Code>(0, static_cast<Code>(space.Size() - 1))(random);
      };
      for (int round = 0; round < 400; ++round) {
        const Code secret = draw();
        const Code guess = draw();
        // The secret goes in before FillColorMap, and both come before the trial, so that it is
        // scored against this round's code.
        generator.code = space.ColoursOf(secret);
        generator.FillColorMap();
        const Trial trial(space.ColoursOf(guess), generator);
        // Counting pegs by kind makes their order irrelevant.
        const Clue game{
            static_cast<int>(std::count(trial.Clues.begin(), trial.Clues.end(), CluesState::correctColorSlot)),
            static_cast<int>(std::count(trial.Clues.begin(), trial.Clues.end(), CluesState::correctColor))};
        ASSERT_EQ(space.Score(guess, secret), game)
            << length << "x" << colours << " guess " << testing::PrintToString(space.ColoursOf(guess)) << " code "
            << testing::PrintToString(generator.code);
        // Comparing indices is enough here, since each code has exactly one index.
        ASSERT_EQ(trial.CorrectCode(), guess == secret);
      }
    }
}

}  // namespace
