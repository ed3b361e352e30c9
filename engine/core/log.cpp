/*
 * Sends each message as one prefixed line to stderr and an optional file, then passes the bare
 * text to the registered sinks. The settings, file and sink map sit in one shared State behind a
 * mutex. Capture is itself a sink: it collects lines under its own mutex until its destructor
 * unregisters it.
 */
#include "engine/core/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

namespace engine::log {
namespace {

struct State {
  std::mutex mutex;
  int file = -1;                // appended to with write(2): each line reaches the file whole or not at all
  std::string filePath;
  bool writeFailing = false;    // said once on stderr until a line gets through again
  bool toStderr = true;
  int nextSinkId = 1;
  std::map<int, Sink> sinks;
};

State& GetState() {
  static State state;
  return state;
}

}  // namespace

const char* LevelName(Level level) {
  switch (level) {
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
  }
  return "info";
}

void Write(Level level, std::string_view text) {
  State& state = GetState();
  std::map<int, Sink> sinks;
  {
    std::lock_guard lock(state.mutex);
    const int length = static_cast<int>(text.size());
    if (state.toStderr) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), length, text.data());
    if (state.file >= 0) {
      // Prefix, text and newline are joined first so that one write call carries the entire line.
      std::string line = std::string("[") + LevelName(level) + "] ";
      line.append(text);
      line += '\n';
      const ssize_t written = ::write(state.file, line.data(), line.size());
      if (written != static_cast<ssize_t>(line.size())) {
        // Failure, failure, success, failure gives two reports. They go to stderr even when
        // SetStderr(false) has silenced ordinary lines.
        if (!state.writeFailing)
          std::fprintf(stderr, "[error] Log: could not write %s (%s); later lines are tried again\n",
                       state.filePath.c_str(), written < 0 ? std::strerror(errno) : "short write");
        state.writeFailing = true;
      } else {
        state.writeFailing = false;
      }
    }
    sinks = state.sinks;  // sinks run outside the lock so that a sink may log or remove itself
  }
  // Walks the copy in order of registration: a sink removed during this loop still gets this
  // message, and one added gets only later ones.
  for (auto& [id, sink] : sinks) sink(level, text);
}

bool OpenFile(const std::string& path) {
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  if (state.file >= 0) ::close(state.file);
  // On failure this stores -1, which makes Write skip the file.
  state.file = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  // Saved because the string assignment below may allocate and change errno.
  const int error = errno;
  state.filePath = path;
  state.writeFailing = false;
  errno = error;  // the caller may say why
  return state.file >= 0;
}

void CloseFile() {
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  if (state.file >= 0) ::close(state.file);
  state.file = -1;
}

void SetStderr(bool enabled) {
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  state.toStderr = enabled;
}

int AddSink(Sink sink) {
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  // Ids are not reused after removal, so a stale id cannot remove a newer sink.
  const int id = state.nextSinkId++;
  state.sinks.emplace(id, std::move(sink));
  return id;
}

void RemoveSink(int id) {
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  state.sinks.erase(id);
}

Capture::Capture() {
  _sinkId = AddSink([this](Level level, std::string_view text) {
    std::lock_guard lock(_mutex);
    _lines.push_back({level, std::string(text)});
  });
}

Capture::~Capture() { RemoveSink(_sinkId); }

std::vector<Capture::Line> Capture::Lines() const {
  std::lock_guard lock(_mutex);
  return _lines;
}

std::vector<std::string> Capture::Texts(Level level) const {
  std::lock_guard lock(_mutex);
  std::vector<std::string> texts;
  for (const Line& line : _lines)
    if (line.level == level) texts.push_back(line.text);
  return texts;
}

// Takes no lock here: Count locks the same non-recursive mutex.
bool Capture::Contains(std::string_view text) const { return Count(text) > 0; }

// Compares whole texts: a logged "disk full" does not count for "disk".
int Capture::Count(std::string_view text) const {
  std::lock_guard lock(_mutex);
  int count = 0;
  for (const Line& line : _lines)
    if (line.text == text) ++count;
  return count;
}

void Capture::Clear() {
  std::lock_guard lock(_mutex);
  _lines.clear();
}

}  // namespace engine::log
