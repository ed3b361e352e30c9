/*
 * Holds at most one pending start in memory; a newer request replaces an older one.
 */
#include "rules/daily_launch.h"

#include <utility>

namespace {

std::optional<DailyRecord::Start>& Pending() {
  static std::optional<DailyRecord::Start> pending;
  return pending;
}

}  // namespace

void DailyLaunch::Request(DailyRecord::Start start) {
  Pending() = std::move(start);
}

std::optional<DailyRecord::Start> DailyLaunch::Take() {
  std::optional<DailyRecord::Start> start = std::move(Pending());
  // A moved-from optional still has a value, so without this reset IsRequested() would stay true.
  Pending().reset();
  return start;
}

bool DailyLaunch::IsRequested() {
  return Pending().has_value();
}

void DailyLaunch::ClearForTesting() {
  Pending().reset();
}
