// The built game itself, started as a player starts it (on a display; skipped without one), on a fresh data folder:
// it opens the menu, writes its log to player.log, and on an orderly quit (the window manager's close, here SIGTERM,
// which SDL turns into a quit) saves the first run's defaults to preferences.sqlite3 and exits cleanly.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/preference_store.h"
#include "tests/engine/services_sdk/sdk_test_support.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

TEST(AppSmokeTest, StartsOnTheMenuLogsToItsDataFolderAndSavesOnQuit) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr)
    GTEST_SKIP() << "no display (set DISPLAY, e.g. Xvfb, or SDL_VIDEODRIVER=offscreen)";
  engine::test::ScratchFolder home;
  engine::test::EnvOverride dataHome("XDG_DATA_HOME", home.Path().c_str());
  engine::test::EnvOverride audio("SDL_AUDIODRIVER", "dummy");
  engine::test::EnvOverride locale("SDL_PREFERRED_LOCALES", "en_GB");
  // In a sanitizer build the GL driver's own leaks (in a module it unloads, so no suppression can name it) would
  // turn the exit code; the game's code is leak-checked in-process by app_flow_tests.
  engine::test::EnvOverride leaks("ASAN_OPTIONS", "detect_leaks=0");
  const std::filesystem::path folder = home / "Tarvo" / "Vaskor";

  pid_t pid = 0;
  char* argv[] = {const_cast<char*>(VASKOR_APP), nullptr};
  ASSERT_EQ(posix_spawn(&pid, VASKOR_APP, nullptr, nullptr, argv, environ), 0);
  // The menu is up once the achievement store of its scene has read the list.
  bool menuOpen = false;
  for (auto waited = 0ms; waited < 20s && !menuOpen; waited += 100ms) {
    std::this_thread::sleep_for(100ms);
    menuOpen = engine::test::ReadText(folder / "player.log").find("[AchievementManager] Reading achievement list") !=
               std::string::npos;
  }
  std::this_thread::sleep_for(500ms);  // a few frames of the menu
  kill(pid, SIGTERM);
  int status = -1;
  bool exited = false;
  for (auto waited = 0ms; waited < 20s && !exited; waited += 50ms) {
    exited = waitpid(pid, &status, WNOHANG) == pid;
    if (!exited) std::this_thread::sleep_for(50ms);
  }
  if (!exited) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(menuOpen) << engine::test::ReadText(folder / "player.log");
  ASSERT_TRUE(exited) << "the game did not quit on SIGTERM";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  const std::string log = engine::test::ReadText(folder / "player.log");
  EXPECT_NE(log.find("QVD Version"), std::string::npos) << log;
  engine::PreferenceStore saved(folder / "preferences.sqlite3");
  for (auto [key, value] : {std::pair{"UseSound", 1},
                            {"UseMusic", 1},
                            {"CodeLength", 5},
                            {"NumTrials", 12},
                            {"NumColors", 8},
                            {"SELECTED_LANGUAGE", 0}})
    EXPECT_EQ(saved.TryGetInt(key), value) << key;
}

}  // namespace
