// The size the desktop window opens at: the stored one, the default where it cannot be a window's, and within the
// screen either way.
#include <gtest/gtest.h>

#include "engine/platform/preference_store.h"
#include "engine/sdl/window_size.h"

namespace engine::sdl {
namespace {

// Checks the choice of opening size as a table of stored sides, screen and expected size, then the
// reading of those sides from a preference store. Each side says separately whether it is present
// and whether it holds a number, so a missing side and an unreadable one can be told apart.
// Nothing stored gives the default quietly, while a half-stored or unusable pair gives the default
// with a reason.
TEST(WindowSize, TheStoredSizeWithinTheScreenOrTheDefaultWithAReason) {
  const StoredSide none{};
  const auto side = [](int value) { return StoredSide{true, value}; };
  const StoredSide notANumber{true, std::nullopt};
  struct Row {
    const char* what;
    StoredSide width, height;
    glm::ivec2 screen;
    glm::ivec2 size;
    bool problem;
  };
  // Fitting keeps the shape: 2400 x 1600 on 1920 x 1040 is scaled by 1040 / 1600 = 0.65 to 1560 x
  // 1040. The default on a 728 high screen comes to 409.5 wide, and the half is dropped.
  const Row rows[] = {
      {"nothing stored", none, none, {2560, 1400}, {540, 960}, false},
      {"a size stored", side(1280), side(720), {2560, 1400}, {1280, 720}, false},
      {"the screen unknown", side(3000), side(2000), {0, 0}, {3000, 2000}, false},
      {"larger than the screen now", side(2400), side(1600), {1920, 1040}, {1560, 1040}, false},
      {"the default taller than the screen", none, none, {1366, 728}, {409, 728}, false},
      {"one side missing", side(1280), none, {2560, 1400}, {540, 960}, true},
      {"not a number", notANumber, side(720), {2560, 1400}, {540, 960}, true},
      {"too small", side(1280), side(12), {2560, 1400}, {540, 960}, true},
      {"negative", side(-800), side(600), {2560, 1400}, {540, 960}, true},
  };
  for (const Row& row : rows) {
    const WindowSizeChoice choice = ChooseWindowSize(row.width, row.height, {540, 960}, row.screen);
    EXPECT_EQ(choice.size, row.size) << row.what;
    EXPECT_EQ(!choice.problem.empty(), row.problem) << row.what << ": " << choice.problem;
  }
  EXPECT_EQ(ChooseWindowSize(side(1280), side(12), {540, 960}, {0, 0}).problem,
            "the stored window size (1280 x 12) is not a window's size: opening at 540 x 960");
}

TEST(WindowSize, ReadsWhatTheStoreHolds) {
  PreferenceStore store;
  store.SetInt(kWindowWidthKey, 1000);
  // Text under a key read as a number: the side counts as present but has no value.
  store.SetString(kWindowHeightKey, "tall");
  const StoredSide width = ReadStoredSide(store, kWindowWidthKey), height = ReadStoredSide(store, kWindowHeightKey);
  EXPECT_TRUE(width.present);
  EXPECT_EQ(width.value, 1000);
  EXPECT_TRUE(height.present);
  EXPECT_FALSE(height.value.has_value());
  EXPECT_FALSE(ReadStoredSide(store, "Nothing").present);
}

}  // namespace
}  // namespace engine::sdl
