#include "rules/calendar_date.h"

#include <ctime>

#include "engine/core/assert.h"
#include "engine/core/log.h"

namespace {

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<CalendarDate> g_todayForTesting;

}  // namespace

bool CalendarDate::IsValid() const {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

// The civil-calendar day count in whole-number steps: the year is taken to begin on 1 March, so the leap
// day falls at its end, and 400-year eras of 146097 days repeat exactly.
std::int64_t CalendarDate::DayIndex() const {
  ENGINE_ASSERT(IsValid(), "CalendarDate::DayIndex needs a real date: check IsValid() first");
  const std::int64_t y = year - (month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yearOfEra = y - era * 400;                                                  // 0..399
  const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;  // 0..365
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

CalendarDate CalendarDate::FromDayIndex(std::int64_t index) {
  const std::int64_t z = index + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t dayOfEra = z - era * 146097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;  // 0 is March
  CalendarDate date;
  date.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  date.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

CalendarDate LocalCalendar::Today() {
  if (g_todayForTesting) return *g_todayForTesting;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local)) {
    // No clock: the first day of the epoch is a real date, before any daily, so no daily is offered.
    engine::log::Warning("[LocalCalendar] The device gives no local date; no daily today");
    return CalendarDate{};
  }
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void LocalCalendar::SetTodayForTesting(std::optional<CalendarDate> date) {
  g_todayForTesting = date;
}
