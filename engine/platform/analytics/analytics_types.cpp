/*
 * Gives dependency statuses their printable names and holds the process' single application
 * handle.
 */
#include "engine/platform/analytics/analytics_types.h"

#include "engine/platform/analytics/analytics_app.h"

namespace engine::analytics {

std::string_view DependencyStatusName(DependencyStatus status) {
  // There is no default case, so compilers can warn when a new status lacks a name. A value
  // outside the enumerators falls through to the final return.
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

App* App::GetInstance() {
  // Created on the first call; later calls return the same address.
  static App instance;
  return &instance;
}

}  // namespace engine::analytics
