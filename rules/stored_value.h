// Reading the game's own counters and records back from the preference store, where an edited or damaged
// store may hold anything: a missing key reads as its fallback, a wrong type or a negative count as 0, and
// each distinct fault is written to the log once per run (the menu may read the same key every frame).
#pragma once

#include <string_view>

namespace stored {

int Count(std::string_view owner, std::string_view key);  // a count >= 0: 0 if missing, the wrong type or negative
void ReportOnce(std::string_view text);  // a warning, unless this exact text was already reported this run
void ForgetReportsForTesting();          // every fault is reported again

}  // namespace stored
