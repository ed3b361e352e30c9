/*
 * Converts between dates and daily numbers by counting days from the first daily, and derives a
 * number's colours by stepping and mixing a 64-bit state. Nothing is kept between calls, so they
 * may come in any order.
 */
#include "rules/daily_code.h"

#include <climits>

#include "engine/core/assert.h"

static_assert((DailyCode::kNumColors & (DailyCode::kNumColors - 1)) == 0,
              "z % kNumColors is unbiased only for a power of two: draw by rejection before changing the count");

std::optional<int> DailyCode::Number(CalendarDate date) {
  if (!date.IsValid()) return std::nullopt;
  // The + 1 makes the first day 1 rather than 0: 3 December 2026 gives 2 + 1 = 3, while 30
  // November gives 0 and is refused below.
  const std::int64_t number = date.DayIndex() - kFirstDay.DayIndex() + 1;
  if (number < 1 || number > INT_MAX) return std::nullopt;
  return static_cast<int>(number);
}

CalendarDate DailyCode::Date(int number) {
  ENGINE_ASSERT(number >= 1, "DailyCode::Date: dailies are numbered from 1");
  return CalendarDate::FromDayIndex(kFirstDay.DayIndex() + number - 1);
}

std::vector<std::int32_t> DailyCode::Code(int number) {
  std::uint64_t state = kSeed + static_cast<std::uint64_t>(static_cast<std::int64_t>(number));
  std::vector<std::int32_t> code;
  code.reserve(kCodeLength);
  for (int slot = 0; slot < kCodeLength; ++slot) {
    state += 0x9E3779B97F4A7C15ull;
    code.push_back(static_cast<std::int32_t>(Mix(state) % kNumColors));
  }
  return code;
}

std::uint64_t DailyCode::Mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
