// The built game started where it cannot work as usual: each trouble is said in one clear line on stderr, and a
// game with no display to open stops instead of running with no window. A data folder it cannot lock is no trouble
// that stops it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/game_process.h"
#include "tests/engine/services_sdk/sdk_test_support.h"

namespace {

struct GameRun {
  // True also when a signal ended the child; false if it never started or had to be killed here.
  bool exited = false;
  // Raw waitpid status, to be read through WIFEXITED and WEXITSTATUS.
  int status = -1;
  std::string stderrText;
};

GameRun StartGame(const std::filesystem::path& errors) {
  GameRun run;
  const pid_t pid = app::test::StartGame(errors);
  if (pid < 0) {
    ADD_FAILURE() << "cannot start " << VASKOR_APP;
    return run;
  }
  const std::optional<int> status = app::test::WaitForExit(pid);
  run.exited = status.has_value();
  run.status = status.value_or(-1);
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
  const char* inTheWay;               // a folder where this file of the data folder goes (it cannot be opened), or none
  std::vector<std::string> expected;  // each on exactly one stderr line
  const char* inLog;                  // said in player.log too, once; or nothing to look for there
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
  engine::test::EnvOverride leaks("ASAN_OPTIONS", "detect_leaks=0");
  const std::filesystem::path folder = home / "Tarvo" / "Vaskor";
  std::filesystem::create_directories(folder);
  if (c.inTheWay) std::filesystem::create_directories(folder / c.inTheWay);

  const GameRun run = StartGame(home / "stderr.txt");
  ASSERT_TRUE(run.exited) << "still running with no display:\n" << run.stderrText;
  ASSERT_TRUE(WIFEXITED(run.status)) << run.stderrText;
  EXPECT_NE(WEXITSTATUS(run.status), 0);
  for (const std::string& part : c.expected) EXPECT_EQ(LinesWith(run.stderrText, part), 1) << part << "\n" << run.stderrText;
  if (c.inTheWay) {
    EXPECT_TRUE(std::filesystem::is_directory(folder / c.inTheWay));  // left as it was
  }
  if (c.inLog) {
    EXPECT_EQ(LinesWith(engine::test::ReadText(folder / "player.log"), c.inLog), 1) << c.inLog;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppStartTest,
    testing::Values(StartCase{"NoDisplay", nullptr, {"[error] [Window] no display: DISPLAY :9999 cannot be opened"}, nullptr},
                    StartCase{"LogCannotBeOpened", "player.log",
                              {"[error] Log: could not open ", "[error] [Window] no display"}, nullptr},
                    // The game runs on without its lock (here until it finds no display), saying so once.
                    StartCase{"LockCannotBeTaken", "vaskor.lock",
                              {"[warning] Data folder: could not lock ", "[error] [Window] no display"},
                              "Data folder: could not lock "}),
    [](const testing::TestParamInfo<StartCase>& row) { return std::string(row.param.name); });

}  // namespace
