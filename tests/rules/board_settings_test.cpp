// The one reader of the board's settings: defaults for missing keys, clamping with a warning.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "rules/board_settings.h"
#include "tests/utility/test_world.h"

namespace {

using engine::log::Level;
using game::test::LogRow;

// Runs one test body over a table of stored preferences for three integer board settings. Each
// case builds its own world, stores at most one preference, reads the matching setting and
// compares both the returned value and the complete log.
struct SettingCase {
  const char* key;
  std::variant<std::monostate, int, std::string> stored;  // monostate: the key is missing
  int expected;
  const char* warning;  // nullptr: nothing logged
};

void PrintTo(const SettingCase& c, std::ostream* out) {
  *out << c.key << " -> " << c.expected;
}

class BoardSettingsTest : public testing::TestWithParam<SettingCase> {};

TEST_P(BoardSettingsTest, ReadsDefaultsAndClamps) {
  game::test::TestWorld world;
  const SettingCase& c = GetParam();
  if (const int* value = std::get_if<int>(&c.stored)) world.Prefs().SetInt(c.key, *value);
  if (const std::string* text = std::get_if<std::string>(&c.stored)) world.Prefs().SetString(c.key, *text);
  // Discards what setup and the writes above may have logged, so the comparison at the end sees
  // only rows from the read.
  world.TakeLog();

  const std::string key = c.key;
  // Any key other than the first two reads NumTrials, so a new setting in the table needs its own
  // branch here.
  const int read = key == "CodeLength"  ? BoardSettings::CodeLength()
                   : key == "NumColors" ? BoardSettings::NumColors()
                                        : BoardSettings::NumTrials();
  EXPECT_EQ(read, c.expected);
  // Stays empty when the case expects no warning, so an unexpected row fails the test just as a
  // missing or differently worded one does.
  std::vector<LogRow> expectedLog;
  if (c.warning) expectedLog.push_back({Level::Warning, c.warning});
  EXPECT_EQ(world.TakeLog(), expectedLog);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BoardSettingsTest,
    testing::Values(
        SettingCase{"CodeLength", std::monostate{}, 5, nullptr}, SettingCase{"CodeLength", 3, 3, nullptr},
        SettingCase{"CodeLength", 1, 1, nullptr},
        SettingCase{"CodeLength", 0, 1, "[BoardSettings] CodeLength 0 is outside 1 to 5; using 1"},
        SettingCase{"CodeLength", 9, 5, "[BoardSettings] CodeLength 9 is outside 1 to 5; using 5"},
        SettingCase{"NumColors", std::monostate{}, 8, nullptr}, SettingCase{"NumColors", 2, 2, nullptr},
        SettingCase{"NumColors", 1, 2, "[BoardSettings] NumColors 1 is outside 2 to 8; using 2"},
        SettingCase{"NumColors", INT_MIN, 2, "[BoardSettings] NumColors -2147483648 is outside 2 to 8; using 2"},
        SettingCase{"NumTrials", std::monostate{}, 12, nullptr}, SettingCase{"NumTrials", 15, 15, nullptr},
        SettingCase{"NumTrials", 16, 15, "[BoardSettings] NumTrials 16 is outside 4 to 15; using 15"},
        SettingCase{"NumTrials", std::string("12"), 12, "[BoardSettings] NumTrials holds no integer; using 12"}));

}  // namespace
