// Shared by the tests of the platform services and of the game code that uses them: a throw-away data folder, a
// preference store in it, the log captured, and taps injected at screen points.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/preference_store.h"
#include "engine/render/screen.h"

namespace engine::test {

inline constexpr double kStep = 1.0 / 60.0;

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vaskor-svc-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    _path = pattern;
  }
  ~ScratchFolder() {
    std::error_code error;
    std::filesystem::remove_all(_path, error);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return _path; }
  std::filesystem::path operator/(std::string_view name) const { return _path / name; }

 private:
  std::filesystem::path _path;
};

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

inline void WriteText(const std::filesystem::path& file, std::string_view text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Sets (or, with nullptr, unsets) an environment variable for the life of the object.
class EnvOverride {
 public:
  EnvOverride(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~EnvOverride() {
    if (_old) ::setenv(_name, _old->c_str(), 1);
    else ::unsetenv(_name);
  }
  EnvOverride(const EnvOverride&) = delete;
  EnvOverride& operator=(const EnvOverride&) = delete;

 private:
  const char* _name;
  std::optional<std::string> _old;
};

// One "device": a data folder that outlives runs of the app, the preference store opened from it, the log.
class DeviceSandbox {
 public:
  DeviceSandbox() {
    SetDataFolderOverride(_folder.Path());
    log::SetStderr(false);
    Screen::SetSize(540, 960);
    Screen::SetDpi(160.0f);
    Reopen();
  }
  ~DeviceSandbox() {
    SetCurrentPrefs(nullptr);
    ClearDataFolderOverride();
    log::SetStderr(true);
  }
  DeviceSandbox(const DeviceSandbox&) = delete;
  DeviceSandbox& operator=(const DeviceSandbox&) = delete;

  // A new run of the app: what was saved is read back, what was not is lost.
  void Reopen() {
    SetCurrentPrefs(nullptr);
    _prefs = std::make_unique<PreferenceStore>(_folder / "preferences.sqlite3");
    SetCurrentPrefs(_prefs.get());
  }
  PreferenceStore& Prefs() { return *_prefs; }
  const ScratchFolder& Folder() const { return _folder; }
  log::Capture& Log() { return _log; }

  // Log lines whose text starts with prefix, in order.
  std::vector<std::string> LinesStartingWith(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const auto& line : _log.Lines())
      if (line.text.starts_with(prefix)) found.push_back(line.text);
    return found;
  }

 private:
  ScratchFolder _folder;
  std::unique_ptr<PreferenceStore> _prefs;
  log::Capture _log;
};

// A finger down and up at one point: Began in the next frame, Ended in the one after.
inline void Tap(Runtime& runtime, glm::vec2 point, int fingerId = 1) {
  runtime.GetInput().PointerDown(fingerId, point);
  runtime.GetInput().PointerUp(fingerId, point);
}

inline void RunFrames(Runtime& runtime, int frames) {
  for (int i = 0; i < frames; ++i) runtime.Step(kStep);
}

}  // namespace engine::test
