// The built game (VASKOR_APP) as a process, for the tests that start it: started with its stderr in a file, waited
// for with a limit, and the first run's settings its orderly quit saves.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <utility>

#include "engine/platform/preference_store.h"

extern char** environ;

namespace app::test {

// Started in this process' environment; its stderr into errors when given. -1 if it could not be started.
inline pid_t StartGame(const std::filesystem::path& errors = {}) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!errors.empty())
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  char* argv[] = {const_cast<char*>(VASKOR_APP), nullptr};
  const int started = posix_spawn(&pid, VASKOR_APP, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  return started == 0 ? pid : -1;
}

// Its wait status once it ended within limit; nullopt, and killed, if it had not.
inline std::optional<int> WaitForExit(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  using namespace std::chrono_literals;
  int status = 0;
  for (auto waited = 0ms; waited < limit; waited += 20ms) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(20ms);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return std::nullopt;
}

// What a first run on an English system leaves in the store of its data folder after an orderly quit.
inline void ExpectFirstRunSaved(const std::filesystem::path& folder) {
  engine::PreferenceStore saved(folder / "preferences.sqlite3");
  for (auto [key, value] : {std::pair{"UseSound", 1},
                            {"UseMusic", 1},
                            {"CodeLength", 5},
                            {"NumTrials", 12},
                            {"NumColors", 8},
                            {"SELECTED_LANGUAGE", 0}})
    EXPECT_EQ(saved.TryGetInt(key), value) << key;
}

}  // namespace app::test
