// The daily code: the calendar's day count, the numbering from the first daily, and the date -> code table
// that every device must compute alike. The expected codes were computed apart from this code, from the
// generator as its header describes it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "rules/calendar_date.h"
#include "rules/daily_code.h"

namespace {

std::string Name(CalendarDate date) {
  return std::to_string(date.year) + "-" + std::to_string(date.month) + "-" + std::to_string(date.day);
}

TEST(CalendarDateTest, DayIndexMatchesKnownDaysAndRoundTripsEveryDayOfFiveCenturies) {
  EXPECT_EQ((CalendarDate{1970, 1, 1}.DayIndex()), 0);
  EXPECT_EQ((CalendarDate{1969, 12, 31}.DayIndex()), -1);
  EXPECT_EQ((CalendarDate{2000, 3, 1}.DayIndex()), 11017);
  EXPECT_EQ((CalendarDate{2026, 12, 1}.DayIndex()), 20788);

  CalendarDate previous = CalendarDate::FromDayIndex(CalendarDate{1900, 1, 1}.DayIndex() - 1);
  for (std::int64_t index = CalendarDate{1900, 1, 1}.DayIndex(); index <= CalendarDate{2400, 12, 31}.DayIndex();
       ++index) {
    const CalendarDate date = CalendarDate::FromDayIndex(index);
    ASSERT_TRUE(date.IsValid()) << Name(date);
    ASSERT_EQ(date.DayIndex(), index) << Name(date);
    // Each day follows the one before: the next day of the month, or the first of the next month or year.
    const bool nextDay = date.year == previous.year && date.month == previous.month && date.day == previous.day + 1;
    const bool nextMonth =
        date.day == 1 && ((date.year == previous.year && date.month == previous.month + 1) ||
                          (date.year == previous.year + 1 && date.month == 1 && previous.month == 12));
    ASSERT_TRUE(nextDay || nextMonth) << Name(previous) << " then " << Name(date);
    previous = date;
  }
}

TEST(CalendarDateTest, OnlyRealDatesAreValid) {
  struct Row {
    CalendarDate date;
    bool valid;
  };
  const Row rows[] = {
      {{2028, 2, 29}, true},  {{2027, 2, 29}, false},  {{2000, 2, 29}, true},  {{2100, 2, 29}, false},
      {{2026, 12, 31}, true}, {{2026, 11, 31}, false}, {{2026, 13, 1}, false}, {{2026, 0, 1}, false},
      {{2026, 1, 0}, false},  {{0, 1, 1}, false},      {{10000, 1, 1}, false},
  };
  for (const Row& row : rows) EXPECT_EQ(row.date.IsValid(), row.valid) << Name(row.date);
}

TEST(DailyCodeTest, MixIsSplitMix64) {
  // The first three outputs of SplitMix64 seeded with 0, as published with the generator.
  EXPECT_EQ(DailyCode::Mix(0x9E3779B97F4A7C15ull), 0xE220A8397B1DCDAFull);
  EXPECT_EQ(DailyCode::Mix(0x3C6EF372FE94F82Aull), 0x6E789E6AA1B965F4ull);
  EXPECT_EQ(DailyCode::Mix(0xDAA66D2C7DDF743Full), 0x06C45D188009454Full);
}

TEST(DailyCodeTest, DatesGiveTheirNumbersAndCodes) {
  struct Row {
    CalendarDate date;
    int number;
    std::vector<std::int32_t> code;
  };
  const Row rows[] = {
      {{2026, 12, 1}, 1, {5, 0, 3, 6, 0}},      {{2026, 12, 2}, 2, {2, 0, 4, 5, 0}},
      {{2026, 12, 24}, 24, {5, 5, 7, 4, 1}},    {{2026, 12, 31}, 31, {7, 4, 1, 1, 1}},
      {{2027, 1, 1}, 32, {5, 6, 6, 0, 4}},      {{2027, 2, 28}, 90, {1, 6, 3, 7, 6}},
      {{2027, 3, 1}, 91, {0, 6, 1, 5, 7}},      {{2028, 2, 29}, 456, {5, 7, 1, 5, 7}},
      {{2028, 3, 1}, 457, {2, 7, 5, 1, 6}},     {{2030, 6, 15}, 1293, {0, 7, 6, 0, 6}},
      {{2099, 12, 31}, 26694, {0, 2, 0, 2, 3}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Name(row.date));
    EXPECT_EQ(DailyCode::Number(row.date), row.number);
    EXPECT_EQ(DailyCode::Code(row.number), row.code);
    EXPECT_EQ(DailyCode::Date(row.number), row.date);
  }
}

TEST(DailyCodeTest, NoDailyBeforeTheFirstOrOnAnImpossibleDate) {
  EXPECT_EQ(DailyCode::Number({2026, 11, 30}), std::nullopt);
  EXPECT_EQ(DailyCode::Number({1970, 1, 1}), std::nullopt);
  EXPECT_EQ(DailyCode::Number({2027, 2, 29}), std::nullopt);
  EXPECT_EQ(DailyCode::Number({2027, 0, 12}), std::nullopt);
}

// Ten years of dailies: every colour in every slot about as often, codes that change from day to day, and
// about as many different codes as ten years of draws from 8^5 would give.
TEST(DailyCodeTest, TenYearsOfCodesSpreadOverTheColours) {
  constexpr int kDays = 3650;
  std::vector<std::vector<std::int32_t>> codes;
  for (int number = 1; number <= kDays; ++number) codes.push_back(DailyCode::Code(number));

  for (std::size_t slot = 0; slot < DailyCode::kCodeLength; ++slot) {
    std::array<int, DailyCode::kNumColors> counts{};
    for (const auto& code : codes) {
      ASSERT_EQ(code.size(), static_cast<std::size_t>(DailyCode::kCodeLength));
      ASSERT_GE(code[slot], 0);
      ASSERT_LT(code[slot], DailyCode::kNumColors);
      ++counts[static_cast<std::size_t>(code[slot])];
    }
    // Chi-square with 7 degrees of freedom; 24.32 is exceeded by chance once in a thousand.
    const double expected = static_cast<double>(kDays) / DailyCode::kNumColors;
    double chiSquare = 0.0;
    for (const int count : counts) chiSquare += (count - expected) * (count - expected) / expected;
    EXPECT_LT(chiSquare, 24.32) << "slot " << slot;
  }

  int sameSlotNextDay = 0;
  for (std::size_t day = 1; day < codes.size(); ++day) {
    EXPECT_NE(codes[day], codes[day - 1]) << "Daily #" << day << " and #" << day + 1;
    for (std::size_t slot = 0; slot < DailyCode::kCodeLength; ++slot)
      sameSlotNextDay += codes[day][slot] == codes[day - 1][slot];
  }
  // Independent days keep a slot's colour one time in eight: 2281 of 18245, give or take 45.
  EXPECT_GT(sameSlotNextDay, 2100);
  EXPECT_LT(sameSlotNextDay, 2460);

  const std::set<std::vector<std::int32_t>> distinct(codes.begin(), codes.end());
  EXPECT_GT(distinct.size(), 3350u);  // about 3453 expected
}

TEST(LocalCalendarTest, TheDateSetForTestingIsTodayUntilCleared) {
  LocalCalendar::SetTodayForTesting(CalendarDate{2027, 5, 6});
  EXPECT_EQ(LocalCalendar::Today(), (CalendarDate{2027, 5, 6}));
  LocalCalendar::SetTodayForTesting(std::nullopt);
  EXPECT_TRUE(LocalCalendar::Today().IsValid());
}

}  // namespace
