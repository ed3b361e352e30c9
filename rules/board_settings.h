// The three settings the board is laid out for, as the main menu stores them ("CodeLength", "NumColors",
// "NumTrials"). Every reader of these keys goes through here: a missing key reads as the menu's default and
// a stored value outside the menu's slider range is clamped into it, with a warning, so that an edited or
// damaged store can never make the board index past its five slots, fifteen rows or eight colours.
#pragma once

#include <string_view>

class BoardSettings {
 public:
  struct Range {
    std::string_view key;  // the preference key
    int min;               // the menu slider's ends
    int max;
    int fallback;  // the menu's default, written on the first run
    constexpr bool Contains(int value) const { return value >= min && value <= max; }
  };

  static constexpr Range kCodeLength{"CodeLength", 1, 5, 5};  // slots of the code and of every guess
  static constexpr Range kNumColors{"NumColors", 2, 8, 8};    // colours in play
  static constexpr Range kNumTrials{"NumTrials", 4, 15, 12};  // rows of the board

  static int CodeLength();              // "CodeLength", 1..5
  static int NumColors();               // "NumColors", 2..8
  static int NumTrials();               // "NumTrials", 4..15
  static int Read(const Range& range);  // the stored value of range.key, defaulted and clamped
};
