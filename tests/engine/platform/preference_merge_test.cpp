// The merge rules of a store written again (engine/platform/preference_merge.h), case by case: what the file
// ends up holding from the row read at start, this run's value and the row the file holds now.
#include "engine/platform/preference_merge.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

namespace engine {
namespace {

using Row = std::optional<PrefValue>;
const Row kNone = std::nullopt;

struct MergeCase {
  const char* name;
  MergeRule rule;
  bool baseRead;
  Row base, mine, stored;
  Row expected;
};

void PrintTo(const MergeCase& c, std::ostream* out) { *out << c.name; }

const MergeRule kKeep = MergeRules::Keep;

const MergeCase kCases[] = {
    // A counter: what this run added goes on top of whatever the file holds now.
    {"AddAlone", MergeRules::Add(), true, 40, 42, 40, 42},
    {"AddOnTopOfAnotherRun", MergeRules::Add(), true, 40, 42, 45, 47},
    {"AddUnreadCountsFromZero", MergeRules::Add(), false, kNone, 1, 42, 43},
    {"AddUnreadToNoRow", MergeRules::Add(), false, kNone, 1, kNone, 1},
    {"AddReadNoRow", MergeRules::Add(), true, kNone, 3, 2, 5},
    {"AddResetToZero", MergeRules::Add(), true, 40, 0, 41, 1},
    {"AddResetByDeleting", MergeRules::Add(), true, 5, kNone, 5, kNone},
    {"AddResetByDeletingAfterAnotherRunsGame", MergeRules::Add(), true, 5, kNone, 6, 1},
    {"AddNeverBelowZero", MergeRules::Add(), true, 9, 0, 2, 0},
    {"AddStopsAtTheTop", MergeRules::Add(), true, 0, INT_MAX, INT_MAX, INT_MAX},
    {"AddTextCountsAsZero", MergeRules::Add(), true, std::string("x"), 1, std::string("x"), 1},
    // The later game: this run's value, whatever it read.
    {"LaterStreakEndedByThisRun", MergeRules::Later(), true, 3, 0, 5, 0},
    {"LaterUnread", MergeRules::Later(), false, kNone, 1, 7, 1},
    {"LaterDeleted", MergeRules::Later(), true, 2, kNone, 2, kNone},
    // The best: the higher one, unless this run lowered what it read.
    {"MaxStoredHigher", MergeRules::Max(), true, 4, 6, 8, 8},
    {"MaxMineHigher", MergeRules::Max(), true, 4, 6, 5, 6},
    {"MaxResetByThisRun", MergeRules::Max(), true, 4, 0, 8, 0},
    {"MaxUnread", MergeRules::Max(), false, kNone, 2, 9, 9},
    {"MaxNoRow", MergeRules::Max(), true, kNone, 2, kNone, 2},
    // No rule: a change is set where this run read the row; never over a row it did not read.
    {"KeepReadChangeIsSet", kKeep, true, 0, 1, 0, 1},
    {"KeepReadDeleteIsSet", kKeep, true, std::string("game"), kNone, std::string("game"), kNone},
    {"KeepUnreadRowLeftAlone", kKeep, false, kNone, 1, 0, 0},
    {"KeepUnreadWhereNoRow", kKeep, false, kNone, 1, kNone, 1},
    {"KeepUnreadDeleteLeavesTheRow", kKeep, false, kNone, kNone, std::string("game"), std::string("game")},
};

class MergeRuleTest : public testing::TestWithParam<MergeCase> {};

TEST_P(MergeRuleTest, CombinesTheRowReadThisRunsValueAndTheRowNow) {
  const MergeCase& c = GetParam();
  const MergeInput input{c.baseRead, c.base, c.mine, c.stored};
  EXPECT_EQ(c.rule(input), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MergeRuleTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<MergeCase>& row) { return std::string(row.param.name); });

TEST(MergeRules, FindsTheRuleSetForAKeyAndNoneForOthers) {
  MergeRules rules;
  rules.Set("Played", MergeRules::Add()).Set("Streak", MergeRules::Later()).Set("Played", MergeRules::Max());
  ASSERT_NE(rules.Find("Played"), nullptr);
  EXPECT_EQ((*rules.Find("Played"))({true, 4, 6, 8}), Row(8)) << "the later Set replaces the first";
  EXPECT_NE(rules.Find("Streak"), nullptr);
  EXPECT_EQ(rules.Find("Other"), nullptr);
}

}  // namespace
}  // namespace engine
