// CodeGenerator: the drawn code, the colour map, clearing, the colour shortage, a colour count set from
// a save, and the registration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <set>
#include <vector>

#include "engine/core/random.h"
#include "rules/code_generator.h"
#include "tests/rules/rules_world.h"

namespace {

using engine::log::Level;
using game::test::LogRow;
using Ints = std::vector<std::int32_t>;

// Opens code generators in a test world and checks the codes they draw, the per-colour counts and
// which generator is registered. A code holds one colour index per slot, with -1 for an empty
// slot, and ColorMap holds at index c how many slots have colour c. The map is a tally from the
// last count, not a live view, so tests that write the code themselves must trigger a recount
// before they compare. Tests of drawn codes seed the shared random generator before each draw,
// which makes them repeatable.
class CodeGeneratorTest : public testing::Test {
 protected:
  game::test::RulesWorld _world;
};

TEST_F(CodeGeneratorTest, ColorMapCountsOnlyColoursInPlay) {
  struct Case {
    int colours;
    Ints code;
    Ints map;
  };
  // In the first row colours 0, 1 and 3 occur once and 5 twice, so the map has 1, 1, 1 and 2 at
  // those indexes and 0 elsewhere. Its length follows the colour count, not the code.
  const Case cases[] = {
      {8, {3, 0, 5, 5, 1}, {1, 1, 0, 1, 0, 2, 0, 0}},
      {8, {7, 7, 7, 7, 7}, {0, 0, 0, 0, 0, 0, 0, 5}},
      {3, {0, -1, 2, 9, 2}, {1, 0, 2}},  // -1 and 9 are counted nowhere
      {4, {-1, -1, -1}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    CodeGenerator& generator = _world.OpenGenerator(static_cast<int>(c.code.size()), c.colours);
    generator.code = c.code;
    generator.FillColorMap();
    EXPECT_EQ(generator.ColorMap, c.map) << "colours " << c.colours;
  }
}

TEST_F(CodeGeneratorTest, CreationDrawsAFullCodeFromTheColoursInPlay) {
  std::set<std::int32_t> seen;
  for (std::uint64_t seed = 1; seed <= 50; ++seed) {
    // Seeding must come before OpenGenerator, because creation already draws the code.
    engine::random::Seed(seed);
    CodeGenerator& generator = _world.OpenGenerator(4, 6);
    ASSERT_EQ(generator.code.size(), 4u);
    ASSERT_EQ(generator.ColorMap.size(), 6u);
    for (std::int32_t colour : generator.code) {
      ASSERT_GE(colour, 0);
      ASSERT_LT(colour, 6);
      seen.insert(colour);
    }
    // The counts add up to the four slots, so no drawn colour was left out of the map.
    EXPECT_EQ(std::accumulate(generator.ColorMap.begin(), generator.ColorMap.end(), 0), 4);
  }
  EXPECT_EQ(seen.size(), 6u);  // every colour in play can be drawn

  engine::random::Seed(7);
  // Copied by value, so the comparison does not depend on the first generator once another is
  // opened.
  const Ints first = _world.OpenGenerator(5, 8).code;
  engine::random::Seed(7);
  EXPECT_EQ(_world.OpenGenerator(5, 8).code, first);  // the shared generator is the only source
}

TEST_F(CodeGeneratorTest, TwoColoursOverFiveSlotsAlwaysRepeat) {
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    engine::random::Seed(seed);
    const CodeGenerator& generator = _world.OpenGenerator(5, 2);
    // Five slots over two colours split at best 3 and 2, so one colour occurs at least three times
    // whatever the seed.
    EXPECT_GE(*std::max_element(generator.ColorMap.begin(), generator.ColorMap.end()), 3);
  }
}

TEST_F(CodeGeneratorTest, MissingSettingsReadAsTheMenuDefaults) {
  const CodeGenerator& generator = _world.OpenGenerator(std::nullopt, std::nullopt);
  EXPECT_EQ(generator.code.size(), 5u);
  EXPECT_EQ(generator.ColorMap.size(), 8u);
}

TEST_F(CodeGeneratorTest, TooFewValidColoursLogsAndCapsTheColourCount) {
  // Empties the log first so that the count of 30 below means exactly one row per creation.
  _world.TakeLog();
  const std::vector<engine::Color> eight = game::test::EightColors();
  const std::vector<engine::Color> three(eight.begin(), eight.begin() + 3);
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    engine::random::Seed(seed);
    const CodeGenerator& generator = _world.OpenGenerator(5, 8, three);
    ASSERT_EQ(generator.ColorMap.size(), 3u);
    for (std::int32_t colour : generator.code) ASSERT_LT(colour, 3);  // no index without a colour
  }
  const std::vector<LogRow> log = _world.TakeLog();
  ASSERT_EQ(log.size(), 30u);
  EXPECT_EQ(log.front(), (LogRow{Level::Error, "NOT ENOUGH COLORS"}));

  // One valid colour: colour count 1, every slot 0.
  const CodeGenerator& single = _world.OpenGenerator(4, 2, {engine::Color::White()});
  EXPECT_EQ(single.code, (Ints{0, 0, 0, 0}));
  EXPECT_EQ(single.ColorMap, (Ints{4}));
}

TEST_F(CodeGeneratorTest, ClearCodeKeepsTheOldCountsUntilTheNextFill) {
  CodeGenerator& generator = _world.OpenGenerator(5, 8);
  generator.code = {3, 0, 5, 5, 1};
  generator.FillColorMap();
  generator.ClearCode();
  EXPECT_EQ(generator.code, (Ints{-1, -1, -1, -1, -1}));
  EXPECT_EQ(generator.ColorMap, (Ints{1, 1, 0, 1, 0, 2, 0, 0}));
  generator.FillColorMap();
  // Parentheses give eight zeros; braces would make a list of the two numbers 8 and 0.
  EXPECT_EQ(generator.ColorMap, (Ints(8, 0)));
}

// A restored save sets the colour count it was played with, which may differ from "NumColors" now.
TEST_F(CodeGeneratorTest, ASetColourCountIsTheGamesFromThenOn) {
  struct Case {
    int numColors;  // the preference at creation
    int set;
    Ints code;
    Ints map;
  };
  const Case cases[] = {
      {4, 8, {7, 6, 0, 1, 2}, {1, 1, 1, 0, 0, 0, 1, 1}},  // raised: the save's colours above "NumColors" count
      {8, 3, {2, 0, 0, 1}, {2, 1, 1}},                    // lowered
      {5, 5, {4, 4, 4}, {0, 0, 0, 0, 3}},                 // unchanged
      {6, 1, {0, 0, 0, 0, 0}, {5}},                       // a single colour
  };
  for (const Case& c : cases) {
    CodeGenerator& generator = _world.OpenGenerator(static_cast<int>(c.code.size()), c.numColors);
    generator.code = c.code;
    // Has to recount by itself: the map is compared next without a call to FillColorMap.
    generator.SetColorCount(c.set);
    EXPECT_EQ(generator.ColorMap, c.map) << "set " << c.set;
    // Clearing and refilling shows that the set count lasts: the map keeps its new length instead
    // of going back to the preference.
    generator.ClearCode();
    generator.FillColorMap();
    EXPECT_EQ(generator.ColorMap, Ints(static_cast<std::size_t>(c.set), 0)) << "recount, set " << c.set;
    std::set<std::int32_t> drawn;
    // The smallest multi-colour case draws 3 slots 40 times, 120 draws over 5 colours, which
    // leaves ample room for each to turn up. The seeds are fixed, so the outcome does not vary
    // between runs.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      engine::random::Seed(seed);
      generator.GenerateCode();
      ASSERT_EQ(generator.ColorMap.size(), static_cast<std::size_t>(c.set));
      drawn.insert(generator.code.begin(), generator.code.end());
    }
    EXPECT_EQ(drawn.size(), static_cast<std::size_t>(c.set)) << "draws from every colour set, and no other";
    // The set is ordered, so its last element is the highest colour drawn.
    EXPECT_LT(*drawn.rbegin(), c.set);
  }
}

#if GTEST_HAS_DEATH_TEST  // death tests need a child process: desktop only
using CodeGeneratorDeathTest = CodeGeneratorTest;

// Eight valid colours make 9 and 0 the nearest values outside the range. Each call dies in its own
// child process, so the generator here is untouched and serves both lines; the second argument is
// matched against the child's error output.
TEST_F(CodeGeneratorDeathTest, SetColorCountOutsideTheValidColoursIsMisuse) {
  CodeGenerator& generator = _world.OpenGenerator(5, 8);
  EXPECT_DEATH(generator.SetColorCount(9), "SetColorCount");
  EXPECT_DEATH(generator.SetColorCount(0), "SetColorCount");
}
#endif

TEST_F(CodeGeneratorTest, InstanceIsTheLastCreatedWhileItLives) {
  // Holds only if the fixture opens no generator itself and earlier tests leave none registered.
  EXPECT_EQ(CodeGenerator::Instance(), nullptr);
  CodeGenerator& first = _world.OpenGenerator(5, 8);
  EXPECT_EQ(CodeGenerator::Instance(), &first);
  CodeGenerator& second = _world.OpenGenerator(5, 8);
  EXPECT_EQ(CodeGenerator::Instance(), &second);
  _world.Runtime().Destroy(second.Owner());
  EXPECT_EQ(CodeGenerator::Instance(), &second);  // removal waits for the end of the frame
  _world.Step();
  EXPECT_EQ(CodeGenerator::Instance(), nullptr);  // gone, not dangling; the first does not come back
}

}  // namespace
