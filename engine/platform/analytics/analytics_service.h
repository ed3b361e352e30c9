// AnalyticsService: this platform's analytics service, a stand-in written from what the game expects of one.
// Events are kept in memory and written, one JSON object a line, to "analytics.jsonl" in the data folder by
// Flush(), which the game calls at its save points (after a turn's save, at a game's end) and the app on quit;
// the lines are appended and fsynced. Logging an event never touches a file, so it never
// holds up the frame. Each event is also written to the log. Example line:
//   {"name":"level_start","time":"2026-01-31T18:02:11.250Z","parameters":[{"name":"language","kind":"string",
//    "value":"de"},{"name":"use_sound","kind":"int","value":1}]}
//
// The dependency check runs on a worker thread of the service and calls its completion there. It finds whether
// the data folder takes a file (the folder is found, and made if needed, when the check is asked for); tests may
// replace what it finds with a probe.
// One service for the process; its destructor waits for a check still running.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/platform/analytics/analytics_types.h"

namespace engine::analytics {

class AnalyticsService {
 public:
  static constexpr std::string_view kFileName = "analytics.jsonl";   // its name in the data folder
  using Completion = std::function<void(DependencyStatus)>;
  using Probe = std::function<DependencyStatus()>;

  static AnalyticsService& Instance();   // the process' service

  AnalyticsService() = default;
  ~AnalyticsService();                   // waits for running checks; does not flush
  AnalyticsService(const AnalyticsService&) = delete;
  AnalyticsService& operator=(const AnalyticsService&) = delete;

  void CheckAndFixDependenciesAsync(Completion completion);   // returns at once; completion on a worker thread
  void WaitForChecks();                                       // until every check started so far has completed
  void SetProbe(Probe probe);                                 // what a check finds (tests); empty: the real check

  void LogEvent(std::string_view name, std::vector<Parameter> parameters);   // kept in memory and logged
  bool Flush();                          // appends the kept events to the file; false (kept) if it failed, logged
  std::size_t BufferedEventCount() const;   // logged, not yet flushed
  static std::filesystem::path DefaultFile();   // DataFolder() / kFileName

 private:
  static DependencyStatus CheckFolder(const std::filesystem::path& folder);  // whether it is there and takes a file

  mutable std::mutex _mutex;
  std::vector<std::string> _lines;       // JSON lines waiting for Flush
  std::vector<std::thread> _checks;
  Probe _probe;
};

// The SDK's calls as the game makes them, on the process' service.
inline void CheckAndFixDependenciesAsync(AnalyticsService::Completion completion) {   // see the class
  AnalyticsService::Instance().CheckAndFixDependenciesAsync(std::move(completion));
}
inline void LogEvent(std::string_view name, std::vector<Parameter> parameters) {     // see the class
  AnalyticsService::Instance().LogEvent(name, std::move(parameters));
}
inline bool Flush() { return AnalyticsService::Instance().Flush(); }                  // see the class

}  // namespace engine::analytics
