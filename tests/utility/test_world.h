// TestWorld: what every game test owns: a fresh runtime, an in-memory preference store made current, a
// temporary data folder that DataFolder() returns, and a capture of the log lines. Tests of classes with
// class-wide state reset that state in their own fixtures.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/preference_store.h"
#include "tests/engine/platform/temp_folder.h"

namespace game::test {

inline constexpr double kStep = 1.0 / 60.0;

using TempFolder = engine::test::TempFolder;  // tests/engine/platform/temp_folder.h

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << stream.rdbuf();
  return std::move(bytes).str();
}

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One logged line as a comparable row.
struct LogRow {
  engine::log::Level level;
  std::string text;
  friend bool operator==(const LogRow&, const LogRow&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const LogRow& row) {
  return out << engine::log::LevelName(row.level) << ": " << row.text;
}

class TestWorld {
 public:
  TestWorld() {
    engine::SetDataFolderOverride(_dataFolder.Path());
    engine::SetCurrentPrefs(&_prefs);
  }
  ~TestWorld() {
    _runtime.reset();  // destruction steps may still save into the store and the data folder
    engine::SetCurrentPrefs(nullptr);
    engine::ClearDataFolderOverride();
  }
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  engine::Runtime& Runtime() { return *_runtime; }
  engine::PreferenceStore& Prefs() { return _prefs; }
  const TempFolder& DataFolder() const { return _dataFolder; }
  engine::log::Capture& Log() { return _log; }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) _runtime->Step(kStep);
  }

  // The lines logged since the last call (or since the start), as rows.
  std::vector<LogRow> TakeLog() {
    std::vector<LogRow> rows;
    for (const auto& line : _log.Lines()) rows.push_back({line.level, line.text});
    _log.Clear();
    return rows;
  }

 private:
  TempFolder _dataFolder;
  engine::PreferenceStore _prefs;  // in memory only
  engine::log::Capture _log;
  std::unique_ptr<engine::Runtime> _runtime = std::make_unique<engine::Runtime>();
};

}  // namespace game::test
