#include "engine/core/log.h"

#include <cstdio>
#include <map>

namespace engine::log {
namespace {

struct State {
  std::mutex mutex;
  std::FILE* file = nullptr;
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
    if (state.file) {
      std::fprintf(state.file, "[%s] %.*s\n", LevelName(level), length, text.data());
      std::fflush(state.file);
    }
    sinks = state.sinks;  // sinks run outside the lock so that a sink may log or remove itself
  }
  for (auto& [id, sink] : sinks) sink(level, text);
}

bool OpenFile(const std::string& path) {
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  if (state.file) std::fclose(state.file);
  state.file = std::fopen(path.c_str(), "a");
  return state.file != nullptr;
}

void CloseFile() {
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  if (state.file) std::fclose(state.file);
  state.file = nullptr;
}

void SetStderr(bool enabled) {
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  state.toStderr = enabled;
}

int AddSink(Sink sink) {
  State& state = GetState();
  std::lock_guard lock(state.mutex);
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

bool Capture::Contains(std::string_view text) const { return Count(text) > 0; }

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
