// HintCounters: what the hints leave in the preference store across games. Integers; a missing or damaged
// key reads as 0.
//   "HintsUsed"        every hint taken, counted when it is filled in (an abandoned game's hints count too)
//   "WinsWithoutHint"  won games that took no hint
// The milestone counters and their achievements (PlayStatistics) do not look at hints.
#pragma once

#include <string_view>

class HintCounters {
 public:
  static constexpr std::string_view kHintsUsed = "HintsUsed";
  static constexpr std::string_view kWinsWithoutHint = "WinsWithoutHint";

  static void CountHint();                      // "HintsUsed" + 1, store saved
  static void RecordEnd(bool won, int hints);   // a win with no hint: "WinsWithoutHint" + 1 (the caller saves)
  static int Read(std::string_view key);        // the stored count, 0 when missing or not a count
};
