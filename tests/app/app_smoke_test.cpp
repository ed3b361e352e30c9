// The built game itself, started as a player starts it (on a display; skipped without one), on a fresh data folder:
// it opens the menu, writes its log to player.log, and on an orderly quit (the window manager's close, here SIGTERM,
// which SDL turns into a quit) saves the first run's defaults to preferences.sqlite3 and exits cleanly.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "tests/app/game_process.h"
#include "tests/engine/services_sdk/sdk_test_support.h"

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

  const pid_t pid = app::test::StartGame();
  ASSERT_GT(pid, 0) << "cannot start " << VASKOR_APP;
  // The menu is up once the achievement store of its scene has read the list.
  bool menuOpen = false;
  for (auto waited = 0ms; waited < 20s && !menuOpen; waited += 100ms) {
    std::this_thread::sleep_for(100ms);
    menuOpen = engine::test::ReadText(folder / "player.log").find("[AchievementManager] Reading achievement list") !=
               std::string::npos;
  }
  std::this_thread::sleep_for(500ms);  // a few frames of the menu
  kill(pid, SIGTERM);
  const std::optional<int> status = app::test::WaitForExit(pid);
  ASSERT_TRUE(menuOpen) << engine::test::ReadText(folder / "player.log");
  ASSERT_TRUE(status.has_value()) << "the game did not quit on SIGTERM";
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);

  const std::string log = engine::test::ReadText(folder / "player.log");
  EXPECT_NE(log.find("QVD Version"), std::string::npos) << log;
  app::test::ExpectFirstRunSaved(folder);
}

}  // namespace
