#include "engine/platform/analytics/analytics_service.h"

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string_view>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"

namespace engine::analytics {
namespace {

// Appends and fsyncs, so that a kill after a save point keeps every event up to it. A write that fails half-way
// is cut back off: the events are kept for the next flush, which must not find half a line before them.
// Returns why it failed, or nothing.
std::string AppendDurably(const std::filesystem::path& file, std::string_view text) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return std::string("open: ") + std::strerror(errno);
  struct stat before {};
  // The size before the append is the point a failed write is cut back to.
  const bool sized = ::fstat(fd, &before) == 0;
  std::string problem;
  std::string_view rest = text;
  while (problem.empty() && !rest.empty()) {
    const ssize_t written = ::write(fd, rest.data(), rest.size());
    // A signal interrupted the call before anything was written, so the same bytes are tried
    // again.
    if (written < 0 && errno == EINTR) continue;
    if (written < 0)
      problem = std::string("write: ") + std::strerror(errno);
    else
      rest.remove_prefix(static_cast<std::size_t>(written));
  }
  if (problem.empty() && ::fsync(fd) != 0) problem = std::string("fsync: ") + std::strerror(errno);
  // If a file of 1000 bytes takes 300 of 500 new ones and then fails, it returns to 1000. Without
  // this the retry would repeat those 300 bytes.
  if (!problem.empty() && sized && ::ftruncate(fd, before.st_size) != 0) problem += "; could not cut it back";
  if (::close(fd) != 0 && problem.empty()) problem = std::string("close: ") + std::strerror(errno);
  return problem;
}


std::string NowUtcMilliseconds() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  // The date and time take 19 characters; the milliseconds are appended from there, padded to
  // three digits, so 7 becomes ".007Z".
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
  return text;
}

std::string Describe(std::string_view name, const std::vector<Parameter>& parameters) {
  std::string text = "[Analytics] " + std::string(name) + ":";
  for (const Parameter& parameter : parameters) {
    text += " " + parameter.Name() + "=";
    text += parameter.IsText() ? "\"" + parameter.Text() + "\"" : std::to_string(parameter.Integer());
  }
  return text;
}

}  // namespace

AnalyticsService& AnalyticsService::Instance() {
  static AnalyticsService service;
  return service;
}

// Destroying a thread that is still joinable ends the process, so the checks are joined first.
AnalyticsService::~AnalyticsService() { WaitForChecks(); }

std::filesystem::path AnalyticsService::DefaultFile() { return DataFolder() / kFileName; }

// [SECTION] dependency check

void AnalyticsService::CheckAndFixDependenciesAsync(Completion completion) {
  Probe probe;
  {
    std::lock_guard lock(_mutex);
    probe = _probe;
  }
  // The folder is found here, on the caller's thread, and made if it is missing: a worker that looked it up later
  // could find the data folder's override already gone (a test ending) and make the player's own folder instead.
  std::filesystem::path folder;
  if (!probe) folder = DataFolder();
  auto check = [probe = std::move(probe), folder = std::move(folder), completion = std::move(completion)] {
    const DependencyStatus status = probe ? probe() : CheckFolder(folder);
    if (completion) completion(status);
  };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  check();  // a page without threads checks at once: the completion may come before this returns, as it may here
#else
  std::lock_guard lock(_mutex);
  _checks.emplace_back(std::move(check));
#endif
}

void AnalyticsService::WaitForChecks() {
  std::vector<std::thread> running;
  {
    std::lock_guard lock(_mutex);
    // The threads are taken out and joined without the lock. A completion that logs an event needs
    // the same mutex, and joining while holding it would deadlock.
    running.swap(_checks);
  }
  for (std::thread& check : running) check.join();
}

void AnalyticsService::SetProbe(Probe probe) {
  std::lock_guard lock(_mutex);
  _probe = std::move(probe);
}

DependencyStatus AnalyticsService::CheckFolder(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return DependencyStatus::UnavailableMissing;
  const std::filesystem::path probeFile = folder / "analytics.check";
  const bool writable = static_cast<bool>(std::ofstream(probeFile, std::ios::binary | std::ios::trunc));
  std::filesystem::remove(probeFile, error);
  return writable ? DependencyStatus::Available : DependencyStatus::UnavailablePermission;
}

// [SECTION] events

void AnalyticsService::LogEvent(std::string_view name, std::vector<Parameter> parameters) {
  // The ordered type keeps keys in the order they are added, so name comes first in each line.
  nlohmann::ordered_json json;
  json["name"] = name;
  json["time"] = NowUtcMilliseconds();
  // Set explicitly so that an event without parameters writes [] and not null.
  json["parameters"] = nlohmann::ordered_json::array();
  for (const Parameter& parameter : parameters) {
    nlohmann::ordered_json entry;
    entry["name"] = parameter.Name();
    entry["kind"] = parameter.KindName();
    if (parameter.IsText()) {
      entry["value"] = parameter.Text();
    } else {
      entry["value"] = parameter.Integer();
    }
    json["parameters"].push_back(std::move(entry));
  }
  // Texts come from the game and its language files: invalid UTF-8 is replaced rather than refused.
  std::string line = json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  log::Info(Describe(name, parameters));
  std::lock_guard lock(_mutex);
  _lines.push_back(std::move(line));
}

bool AnalyticsService::Flush() {
  std::vector<std::string> lines;
  {
    std::lock_guard lock(_mutex);
    if (_lines.empty()) return true;
    // Swapping empties the buffer at once; events logged during the write gather for the next
    // flush.
    lines.swap(_lines);
  }
  const std::filesystem::path file = DefaultFile();
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  const std::string problem = AppendDurably(file, text);
  if (!problem.empty()) {
    log::Warning("[Analytics] Could not write " + file.string() + " (" + problem + "); " +
                 std::to_string(lines.size()) + " events kept for the next flush");
    std::lock_guard lock(_mutex);
    // Failed lines go back in front to keep the order of events: if A and B failed while C was
    // logged, the buffer becomes A, B, C.
    _lines.insert(_lines.begin(), lines.begin(), lines.end());
    return false;
  }
  PersistDataFile(file);
  return true;
}

// Lines a running Flush has already taken are not counted, though they return if it fails.
std::size_t AnalyticsService::BufferedEventCount() const {
  std::lock_guard lock(_mutex);
  return _lines.size();
}

}  // namespace engine::analytics
