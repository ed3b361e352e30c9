// DailyCode: the secret of the day's shared game, the same on every device because it is computed from the
// date alone with whole-number arithmetic of our own (no shared random generator, no library distribution).
//
// Daily #1 is 1 December 2026; day n after it is Daily #(n + 1). The code of Daily #N:
//   state = kSeed + N (mod 2^64)
//   for each slot, left to right: state += 0x9E3779B97F4A7C15; z = Mix(state); colour = z % 8
// where Mix is the 64-bit finaliser of SplitMix64:
//   z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9; z = (z ^ (z >> 27)) * 0x94D049BB133111EB; z ^ (z >> 31)
// all in unsigned 64-bit arithmetic. Eight divides 2^64, so every colour is equally likely. Changing any of
// this changes every player's daily: the table in tests/rules/daily_code_test.cpp holds it fixed.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "rules/calendar_date.h"

class DailyCode {
 public:
  static constexpr CalendarDate kFirstDay{2026, 12, 1};          // Daily #1
  static constexpr int kCodeLength = 5;                          // slots, whatever the menu's settings
  static constexpr int kNumColors = 8;                           // colours in play
  static constexpr int kNumTrials = 10;                          // rows of the board
  static constexpr std::uint64_t kSeed = 0x5641534B4F520000ull;  // the daily's own starting state

  static std::optional<int> Number(CalendarDate date);  // the daily of that date; nullopt: not a date, or before #1
  static CalendarDate Date(int number);                 // the date of Daily #number (number >= 1)
  static std::vector<std::int32_t> Code(int number);    // its secret: kCodeLength colours in 0..kNumColors-1
  static std::uint64_t Mix(std::uint64_t z);            // the SplitMix64 finaliser above
};
