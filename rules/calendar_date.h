// CalendarDate: a day of the Gregorian calendar as the device's local clock gives it (year, month 1..12,
// day 1..31), and LocalCalendar, the one place the game asks for today's date. The daily code and its record
// take the date as a value, so tests and the game can give any day; only LocalCalendar reads the clock.
#pragma once

#include <cstdint>
#include <optional>

struct CalendarDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..days in the month

  bool IsValid() const;                                  // a real day of the years 1..9999
  std::int64_t DayIndex() const;                         // days since 1970-01-01 (negative before); asserts IsValid()
  static CalendarDate FromDayIndex(std::int64_t index);  // the day DayIndex() days after 1970-01-01

  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

class LocalCalendar {
 public:
  static CalendarDate Today();  // the device's local date (or the date set for testing)
  static void SetTodayForTesting(std::optional<CalendarDate> date);  // nullopt: the device's clock again
};
