// The built game started where it cannot work as usual: each trouble is said in one clear line on stderr, and a
// game with no display to open stops instead of running with no window.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/services_sdk/sdk_test_support.h"

// Runs the built binary as a child process and judges it from outside, by how it ends and what it
// writes to stderr. The test first sets up the environment and a scratch data folder, because the
// child takes both as they stand when StartGame spawns it. StartGame polls until the child ends or
// time runs out, then hands back the wait status and the captured text, in which LinesWith counts
// the expected messages.
extern char** environ;

namespace {

using namespace std::chrono_literals;

struct GameRun {
  // True also when a signal ended the child; false if it never started or had to be killed here.
  bool exited = false;
  // Raw waitpid status, to be read through WIFEXITED and WEXITSTATUS.
  int status = -1;
  std::string stderrText;
};

GameRun StartGame(const std::filesystem::path& errors) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  char* argv[] = {const_cast<char*>(VASKOR_APP), nullptr};
  GameRun run;
  if (posix_spawn(&pid, VASKOR_APP, &actions, nullptr, argv, environ) != 0) {
    ADD_FAILURE() << "cannot start " << VASKOR_APP;
    return run;
  }
  posix_spawn_file_actions_destroy(&actions);
  for (auto waited = 0ms; waited < 20s && !run.exited; waited += 50ms) {
    // With WNOHANG, waitpid returns 0 while the child still runs, so only its own pid means it has
    // ended.
    run.exited = waitpid(pid, &run.status, WNOHANG) == pid;
    if (!run.exited) std::this_thread::sleep_for(50ms);
  }
  if (!run.exited) {
    kill(pid, SIGKILL);
    // Reaps the killed child; exited stays false, so the caller can tell a timeout from an exit.
    waitpid(pid, &run.status, 0);
  }
  run.stderrText = engine::test::ReadText(errors);
  return run;
}

// Counts lines, not occurrences: "x x\nx" holds "x" on 2 lines. A last line without a newline
// counts too.
int LinesWith(const std::string& text, const std::string& part) {
  int count = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    count += line.find(part) != std::string::npos ? 1 : 0;
    // Without this break, npos + 1 would wrap to 0 and the scan would start over forever.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return count;
}

struct StartCase {
  const char* name;
  bool logIsAFolder;           // player.log cannot be opened
  std::vector<std::string> expected;  // each on exactly one stderr line
};

class AppStartTest : public testing::TestWithParam<StartCase> {};

TEST_P(AppStartTest, SaysEachTroubleOnceAndStopsWithoutADisplay) {
  const StartCase& c = GetParam();
  engine::test::ScratchFolder home;
  engine::test::EnvOverride dataHome("XDG_DATA_HOME", home.Path().c_str());
  engine::test::EnvOverride audio("SDL_AUDIODRIVER", "dummy");
  engine::test::EnvOverride display("DISPLAY", ":9999");  // no such X server
  engine::test::EnvOverride wayland("WAYLAND_DISPLAY", "vaskor-no-such-display");
  engine::test::EnvOverride driver("SDL_VIDEODRIVER", nullptr);
  // In an AddressSanitizer build, a leak report could itself cause the non-zero exit checked
  // below.
  engine::test::EnvOverride leaks("ASAN_OPTIONS", "detect_leaks=0");
  const std::filesystem::path folder = home / "Tarvo" / "Vaskor";
  std::filesystem::create_directories(folder);
  // A folder at that path makes opening it for writing fail, even for root.
  if (c.logIsAFolder) std::filesystem::create_directories(folder / "player.log");

  const GameRun run = StartGame(home / "stderr.txt");
  ASSERT_TRUE(run.exited) << "still running with no display:\n" << run.stderrText;
  ASSERT_TRUE(WIFEXITED(run.status)) << run.stderrText;
  EXPECT_NE(WEXITSTATUS(run.status), 0);
  for (const std::string& part : c.expected) EXPECT_EQ(LinesWith(run.stderrText, part), 1) << part << "\n" << run.stderrText;
  EXPECT_EQ(std::filesystem::is_directory(folder / "player.log"), c.logIsAFolder);  // left as it was
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppStartTest,
    testing::Values(StartCase{"NoDisplay", false, {"[error] [Window] no display: DISPLAY :9999 cannot be opened"}},
                    StartCase{"LogCannotBeOpened", true,
                              {"[error] Log: could not open ", "[error] [Window] no display"}}),
    [](const testing::TestParamInfo<StartCase>& row) { return std::string(row.param.name); });

}  // namespace
