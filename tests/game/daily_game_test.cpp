// The daily through the board scene as built: the menu's word (DailyLaunch) makes the board play the day's code
// at the daily's settings whatever the menu's sliders say; its rows are saved under its own keys and come back
// after a restart; its end is recorded once, in the daily record and the counters, and never touches "LastGame"
// or "ContinueLast"; Play again after it is a normal game; its shared result tells the rows' pegs and nothing of
// the code.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/device/clipboard.h"
#include "rules/calendar_date.h"
#include "rules/daily_code.h"
#include "rules/daily_launch.h"
#include "rules/daily_record.h"
#include "rules/game_statistics.h"
#include "rules/save_game.h"
#include "tests/board/board_world.h"

namespace {

using game::test::BoardSettingsRow;
using game::test::BoardWorld;
using game::test::ShownRow;

constexpr CalendarDate kToday{2026, 12, 24};  // Daily #24
constexpr int kNumber = 24;
constexpr const char* kLoading = "LOADING SEVED GAME";
// A normal game saved earlier and the continue marker: a daily must leave both exactly as they are. The save is
// no game at all, so a board that tried to continue it would delete it.
constexpr const char* kOtherSave = "a normal game's save";

engine::Vec2 Centre(const engine::SceneObject& object) {
  return object.GetComponent<engine::ui::RectLayout>()->ScreenRect().Center();
}

std::vector<int> Code() {
  const std::vector<std::int32_t> code = DailyCode::Code(kNumber);
  return {code.begin(), code.end()};
}

// A guess that misses: every slot one colour further on.
std::vector<int> Miss(int shift) {
  std::vector<int> guess = Code();
  for (int& colour : guess) colour = (colour + shift) % DailyCode::kNumColors;
  return guess;
}

class DailyGameTest : public ::testing::Test {
 protected:
  DailyGameTest() {
    LocalCalendar::SetTodayForTesting(kToday);
    DailyLaunch::ClearForTesting();
  }
  ~DailyGameTest() override {
    DailyLaunch::ClearForTesting();
    LocalCalendar::SetTodayForTesting(std::nullopt);
  }

  // What the menu's daily entry does: begin the day's daily and hand it to the board, then open the board.
  static void OpenDaily(BoardWorld& world, BoardSettingsRow menuSettings = {3, 4, 6}) {
    std::optional<DailyRecord::Start> start = DailyRecord::Begin(LocalCalendar::Today());
    ASSERT_TRUE(start.has_value());
    DailyLaunch::Request(std::move(*start));
    world.Open(menuSettings);
  }
  static void StoreOtherGame(BoardWorld& world) {
    world.Prefs().SetString(SaveGame::kPreferenceKey, kOtherSave);
    world.Prefs().SetInt("ContinueLast", 1);
  }
  static void ExpectOtherGameUntouched(BoardWorld& world) {
    EXPECT_EQ(world.Prefs().GetString(SaveGame::kPreferenceKey), kOtherSave);
    EXPECT_EQ(world.Prefs().TryGetInt("ContinueLast"), 1);
  }
};

TEST_F(DailyGameTest, ADailyIsPlayedAtItsOwnSettingsSavedUnderItsOwnKeysAndRecordedOnce) {
  BoardWorld world;
  StoreOtherGame(world);
  OpenDaily(world, {3, 4, 6});  // the menu's sliders say 3 slots, 4 colours, 6 rows
  EXPECT_FALSE(world.Log().Contains(kLoading));
  EXPECT_EQ(world.Code().code, DailyCode::Code(kNumber));
  EXPECT_EQ(world.Code().ColorMap.size(), 8u);
  EXPECT_EQ(world.Cycle().trial.size(), 10u);
  EXPECT_EQ(world.Cycle().DailyNumber(), kNumber);
  world.Reveal();
  EXPECT_EQ(world.ShownCode(), Code());

  world.Play(Miss(1));
  world.Play(Miss(2));
  const std::optional<SaveGame> saved = SaveGame::FromJson(world.Prefs().GetString(DailyRecord::kGameKey), "DailyGame");
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->saveTurn, 2);
  EXPECT_EQ(world.Prefs().TryGetInt(DailyRecord::kGameDayKey), kNumber);
  ExpectOtherGameUntouched(world);

  world.Play(Code());
  world.Step(130);  // the message and the end buttons show
  EXPECT_EQ(world.Message(), "You cracked it!\nMoves: 3");
  EXPECT_EQ(DailyRecord::Find(kNumber), (DailyRecord::Day{kNumber, true, 3}));
  EXPECT_FALSE(world.Prefs().HasKey(DailyRecord::kGameKey));
  EXPECT_FALSE(world.Prefs().HasKey(DailyRecord::kGameDayKey));
  ExpectOtherGameUntouched(world);
  // A daily counts like any game in the panel and the milestone counters.
  EXPECT_EQ(world.Prefs().TryGetInt("StatsPlayed"), 1);
  EXPECT_EQ(world.Prefs().TryGetInt("StatsWonIn3"), 1);
  EXPECT_EQ(world.Prefs().TryGetInt("StatsLastRows"), 3);
  EXPECT_EQ(world.Prefs().TryGetInt("TotalPlayed"), 1);
  EXPECT_EQ(world.Prefs().TryGetInt("TotalWins"), 1);
  // The day is done: the menu's entry begins nothing more today.
  EXPECT_FALSE(DailyRecord::Begin(LocalCalendar::Today()).has_value());
}

TEST_F(DailyGameTest, PlayAgainAfterADailyIsANewNormalGameAtTheMenusSettings) {
  BoardWorld world;
  StoreOtherGame(world);
  OpenDaily(world, {3, 4, 6});
  world.Reveal();
  world.Play(Code());
  world.Step(130);
  world.TakeLog();

  world.Tap(Centre(*world.Overlay().ButtonArea->GetChild(0)));  // Play again
  world.Step(2);
  EXPECT_FALSE(world.Cycle().DailyNumber().has_value());
  EXPECT_EQ(world.Code().code.size(), 3u);
  EXPECT_EQ(world.Code().ColorMap.size(), 4u);
  EXPECT_EQ(world.Cycle().trial.size(), 6u);
  EXPECT_EQ(world.Cycle().Turn, 0);
  // A new game, not the saved normal one: it stays saved (the new game's first guess replaces it).
  EXPECT_FALSE(world.Log().Contains(kLoading));
  EXPECT_EQ(world.Prefs().GetString(SaveGame::kPreferenceKey), kOtherSave);
  EXPECT_FALSE(world.Prefs().HasKey("ContinueLast"));
  world.Reveal();
  world.Play({0, 1, 2});
  EXPECT_EQ(SaveGame::FromJson(world.Prefs().GetString(SaveGame::kPreferenceKey))->saveTurn, 1);
  EXPECT_FALSE(world.Prefs().HasKey(DailyRecord::kGameKey));
}

TEST_F(DailyGameTest, ADailyLeftMidwayContinuesAfterARestartInItsNextRow) {
  std::vector<ShownRow> shown;
  std::string dailyGame;
  {
    BoardWorld world;
    OpenDaily(world);
    world.Reveal();
    world.Play(Miss(1));
    world.Play(Miss(3));
    for (int row = 0; row < 2; ++row) shown.push_back(world.Shown(row));
    world.Key(engine::Key::Escape);
    EXPECT_EQ(world.menuLoads, 1);
    dailyGame = world.Prefs().GetString(DailyRecord::kGameKey);
  }
  // The next run: the store still holds the daily in progress, and the next day has begun meanwhile.
  LocalCalendar::SetTodayForTesting(CalendarDate{2026, 12, 25});
  BoardWorld world;
  world.Prefs().SetString(DailyRecord::kGameKey, dailyGame);
  world.Prefs().SetInt(DailyRecord::kGameDayKey, kNumber);
  OpenDaily(world, {5, 8, 12});
  EXPECT_EQ(world.Cycle().DailyNumber(), kNumber);  // started before midnight: still that day's
  EXPECT_EQ(world.Cycle().Turn, 2);
  for (int row = 0; row < 2; ++row) EXPECT_EQ(world.Shown(row), shown[static_cast<std::size_t>(row)]) << row;
  world.Reveal();
  world.Play(Code());
  EXPECT_EQ(world.Cycle().Turn, 3);
  EXPECT_EQ(DailyRecord::Find(kNumber), (DailyRecord::Day{kNumber, true, 3}));
  // The 25th is still to play.
  const std::optional<DailyRecord::Start> next = DailyRecord::Begin(LocalCalendar::Today());
  ASSERT_TRUE(next.has_value());
  EXPECT_EQ(next->number, 25);
}

TEST_F(DailyGameTest, ALostDailyIsKeptAndTheClockMovedBackGivesNoSecondTry) {
  BoardWorld world;
  OpenDaily(world);
  world.Reveal();
  for (int row = 0; row < DailyCode::kNumTrials; ++row) world.Play(Miss(1 + row % 7));
  EXPECT_TRUE(world.Cycle().IsGameOver());
  EXPECT_EQ(DailyRecord::Find(kNumber), (DailyRecord::Day{kNumber, false, 10}));
  EXPECT_EQ(world.Prefs().TryGetInt("StatsLastRows"), 0);

  LocalCalendar::SetTodayForTesting(CalendarDate{2026, 12, 30});  // forward
  LocalCalendar::SetTodayForTesting(kToday);                      // and back to the day played
  EXPECT_FALSE(DailyRecord::Begin(LocalCalendar::Today()).has_value());
  EXPECT_EQ(DailyRecord::MenuEntry(LocalCalendar::Today()).state, DailyRecord::State::Lost);
}

TEST_F(DailyGameTest, TheSharedResultTellsTheGameAndThePegsButNoColour) {
  BoardWorld world;
  OpenDaily(world);
  world.Reveal();
  world.Play(Miss(1));
  world.Play(Code());
  world.Step(130);
  world.Tap(Centre(*world.Overlay().ButtonArea->GetChild(2)));  // Share result
  const std::string shared = engine::GetClipboardText();
  EXPECT_EQ(shared, world.Overlay().ResultText());
  const std::string right = "\u25CF";
  std::string allRight;
  for (int i = 0; i < 5; ++i) allRight += right;
  const std::string lines = "Vaskor Daily #24\nCracked in 2/10\n";
  ASSERT_GE(shared.size(), lines.size());
  EXPECT_EQ(shared.substr(0, lines.size()), lines);
  EXPECT_EQ(shared.substr(shared.size() - allRight.size()), allRight);  // the winning row
  EXPECT_EQ(std::count(shared.begin(), shared.end(), '\n'), 3);         // two rows: nothing else
  EXPECT_EQ(shared.find("http"), std::string::npos);                    // text only
}

TEST_F(DailyGameTest, ANormalGamesSharedResultNamesItsSettingsInThePlayersLanguage) {
  BoardWorld normal;
  normal.Open({4, 6, 8});
  Tarvo::Localization::TextManager::SetSelectedLanguage(Tarvo::Localization::Languages::de);
  normal.SetCode({0, 1, 2, 3});
  normal.Reveal();
  normal.Play({0, 1, 3, 2});
  normal.Play({0, 1, 2, 3});
  normal.Step(130);
  EXPECT_EQ(normal.Overlay().ResultText(),
            "Vaskor \u00B7 4 Stellen, 6 Farben, 8 Versuche\nGeknackt in 2/8\n\u25CF\u25CF\u25CB\u25CB\n"
            "\u25CF\u25CF\u25CF\u25CF");
}

}  // namespace
