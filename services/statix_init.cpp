#include "services/statix_init.h"

#include <string>

#include "engine/core/log.h"
#include "engine/platform/analytics/analytics_service.h"

void StatixInit::OnFirstFrame() {
  // The completion may run on another thread: it touches only `app` and the log, both safe there.
  engine::analytics::CheckAndFixDependenciesAsync([](engine::analytics::DependencyStatus status) {
    if (status == engine::analytics::DependencyStatus::Available) {
      app.store(engine::analytics::App::GetInstance());
    } else {
      engine::log::Error("Could not resolve all Statix dependencies: " +
                         std::string(engine::analytics::DependencyStatusName(status)));
    }
  });
}
