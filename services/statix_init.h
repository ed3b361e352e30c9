// StatixInit: starts the analytics service. On its first frame it asks the service to check and repair what it
// needs; the answer comes later, on the service's worker thread, and only stores the application handle in `app`
// (or logs the failure). Events are sent whether or not that has happened (statix_events.h).
#pragma once

#include <atomic>

#include "engine/core/component.h"
#include "engine/platform/analytics/analytics_app.h"

class StatixInit : public engine::ComponentOf<StatixInit> {
 public:
  // The service's default application handle once the check succeeded, else null. Written by the worker thread,
  // hence atomic; nothing in the game reads it.
  static inline std::atomic<engine::analytics::App*> app{nullptr};

 protected:
  void OnFirstFrame() override;
};
