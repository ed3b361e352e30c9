// Whole games through the real board scene: wins (also on the last row), a loss, the end sequence in game
// time, the end-of-game handling that runs once, and what a first win leaves in the store and the files.
#include <gtest/gtest.h>

#include <cstddef>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "achievements/achievement_file.h"
#include "engine/animation/animator.h"
#include "engine/platform/analytics/analytics_service.h"
#include "tests/utility/test_world.h"
#include "rules/save_game.h"
#include "tests/board/board_world.h"

namespace {

using game::test::BoardSettingsRow;
using game::test::BoardWorld;
using game::test::ShownRow;

int Count(BoardWorld& world, std::string_view prefix) {
  int lines = 0;
  for (const auto& line : world.Log().Lines()) lines += line.text.starts_with(prefix) ? 1 : 0;
  return lines;
}

std::string EndReport(int rounds, int codeLength, int colours, bool won) {
  return "[Analytics] level_end: language=\"en\" use_sound=0 use_music=0 selected_Rounds=\"" + std::to_string(rounds) +
         "\" selected_Codelength=\"" + std::to_string(codeLength) + "\" selected_Pins=\"" + std::to_string(colours) +
         "\" won=\"" + (won ? "true" : "false") + "\"";
}

struct GameCase {
  const char* name;
  BoardSettingsRow settings;
  std::vector<std::int32_t> code;
  std::vector<std::vector<int>> guesses;  // the last one wins, unless the game is lost
  bool won;
  std::string message;
};

class WholeGameTest : public testing::TestWithParam<GameCase> {};

TEST_P(WholeGameTest, EndsOnceWithItsMessageReportAndCounters) {
  const GameCase& c = GetParam();
  BoardWorld world;
  world.Open(c.settings);
  world.SetCode(c.code);
  world.Reveal();

  for (std::size_t turn = 0; turn < c.guesses.size(); ++turn) {
    world.Play(c.guesses[turn]);
    const bool last = turn + 1 == c.guesses.size();
    // Every guess that does not end the game is saved; the one that ends it removes the save.
    EXPECT_EQ(world.Prefs().HasKey(SaveGame::kPreferenceKey), !last) << "after guess " << turn;
    EXPECT_EQ(world.Cycle().IsGameOver(), last) << "after guess " << turn;
  }

  const int turns = static_cast<int>(c.guesses.size());
  EXPECT_EQ(world.Cycle().Turn, turns);
  EXPECT_EQ(world.TurnRowCount(), turns);
  EXPECT_EQ(world.Shown(turns - 1).pins, c.guesses.back());
  EXPECT_FALSE(world.Overlay().MessageArea->ActiveSelf());  // the end sequence shows it a second later
  world.Step(130);
  EXPECT_TRUE(world.Overlay().MessageArea->ActiveSelf());
  EXPECT_TRUE(world.Overlay().ButtonArea->ActiveSelf());
  EXPECT_EQ(world.Message(), c.message);

  EXPECT_TRUE(
      world.Log().Contains(EndReport(c.settings.numTrials, c.settings.codeLength, c.settings.numColors, c.won)));
  EXPECT_EQ(Count(world, "[Analytics] level_end"), 1);
  EXPECT_EQ(world.Prefs().GetInt("TotalPlayed"), 1);
  EXPECT_EQ(world.Prefs().HasKey("TotalWins"), c.won);
  EXPECT_EQ(world.Prefs().HasKey("ConsecutiveWins"), c.won);
}

INSTANTIATE_TEST_SUITE_P(Games, WholeGameTest,
                         testing::Values(GameCase{"WinWithTheFirstGuess",
                                                  {5, 8, 12},
                                                  {3, 0, 5, 5, 1},
                                                  {{3, 0, 5, 5, 1}},
                                                  true,
                                                  "You cracked it!\nMoves: 1"},
                                         GameCase{"WinOnTheLastRowIsAWin",
                                                  {5, 8, 4},
                                                  {3, 0, 5, 5, 1},
                                                  {{0, 1, 2, 3, 4}, {5, 5, 6, 6, 7}, {3, 1, 5, 2, 2}, {3, 0, 5, 5, 1}},
                                                  true,
                                                  "You cracked it!\nMoves: 4"},
                                         GameCase{"ThreeSlotsThreeGuesses",
                                                  {3, 5, 6},
                                                  {2, 0, 4},
                                                  {{0, 1, 2}, {2, 2, 4}, {2, 0, 4}},
                                                  true,
                                                  "You cracked it!\nMoves: 3"},
                                         GameCase{"LostOnTheLastRow",
                                                  {4, 6, 4},
                                                  {2, 4, 4, 1},
                                                  {{0, 1, 2, 3}, {4, 4, 5, 5}, {1, 4, 4, 2}, {2, 2, 1, 1}},
                                                  false,
                                                  "Out of rows!\nHere's the code – have another go."}),
                         [](const testing::TestParamInfo<GameCase>& param) { return std::string(param.param.name); });

TEST(GameCycleTest, TheTurnRowsShowTheGuessesAndTheirPegs) {
  BoardWorld world;
  world.Open();
  world.SetCode({3, 0, 5, 5, 1});
  world.Reveal();
  const std::vector<std::vector<int>> guesses = {{3, 1, 5, 2, 2}, {5, 5, 3, 0, 1}, {2, 2, 4, 6, 7}};
  for (const auto& guess : guesses) world.Play(guess);
  const std::vector<ShownRow> expected = {
      {{3, 1, 5, 2, 2}, {2, 2, 1, 0, 0}}, {{5, 5, 3, 0, 1}, {2, 1, 1, 1, 1}}, {{2, 2, 4, 6, 7}, {0, 0, 0, 0, 0}}};
  for (std::size_t row = 0; row < expected.size(); ++row) {
    EXPECT_EQ(world.Shown(static_cast<int>(row)), expected[row]) << "row " << row;
    EXPECT_FLOAT_EQ(world.TurnRow(static_cast<int>(row))->LocalPosition().z, -0.01f * static_cast<float>(row));
  }
  // The placed pins went with their guess: every slot is empty for the next one.
  EXPECT_EQ(world.Guess(), (std::vector<int>{-1, -1, -1, -1, -1}));
  EXPECT_FALSE(world.Field().canFinishTurn);
}

TEST(GameCycleTest, AGuessThatGoesOnIsSavedAndShowsNothing) {
  BoardWorld world;
  world.Open();
  world.SetCode({3, 0, 5, 5, 1});
  world.Reveal();
  world.Play({3, 1, 5, 2, 2});
  world.Step(150);

  SaveGame expected;
  expected.saveCode = {3, 0, 5, 5, 1};
  expected.saveTrial = world.Cycle().trial;
  expected.saveTurn = 1;
  expected.numColors = 8;
  EXPECT_EQ(world.Prefs().GetString(SaveGame::kPreferenceKey), expected.ToJson());
  EXPECT_FALSE(world.Overlay().MessageArea->ActiveSelf());
  EXPECT_FALSE(world.Overlay().ButtonArea->ActiveSelf());
  EXPECT_EQ(Count(world, "[Analytics] level_end"), 0);
  EXPECT_FALSE(world.Prefs().HasKey("TotalPlayed"));
}

// Frames from the press that wins to the message and to the end buttons.
struct EndTimes {
  int message = -1;
  int buttons = -1;
  bool opening = false;  // the cover was opening by the frame after the press
  friend bool operator==(const EndTimes&, const EndTimes&) = default;
};

EndTimes RunEndSequence(int pauseFrom, int pauseFrames) {
  BoardWorld world;
  world.Open();
  world.SetCode({3, 0, 5, 5, 1});
  world.Reveal();
  world.PlaceGuess({3, 0, 5, 5, 1});
  world.Step();
  EndTimes times;
  world.Runtime().GetInput().PointerDown(0, world.ScreenOf(world.FinishKey().Owner()));
  world.Step();  // frame 0: the press submits the winning guess
  EXPECT_TRUE(world.Cycle().IsGameOver());
  for (int frame = 1; frame <= 400 && times.buttons < 0; ++frame) {
    if (frame == 1) world.Runtime().GetInput().PointerUp(0, world.ScreenOf(world.FinishKey().Owner()));
    if (frame == pauseFrom) world.Runtime().GetClock().SetTimeScale(0.0f);  // an advert covers the game
    if (frame == pauseFrom + pauseFrames) world.Runtime().GetClock().SetTimeScale(1.0f);
    world.Step();
    if (frame == 1) times.opening = world.Field().animator->GetCurrentAnimatorStateInfo(0).IsName("Opening");
    if (times.message < 0 && world.Overlay().MessageArea->ActiveSelf()) times.message = frame;
    if (times.buttons < 0 && world.Overlay().ButtonArea->ActiveSelf()) times.buttons = frame;
  }
  return times;
}

TEST(GameCycleTest, TheEndSequenceWaitsInGameTimeAndStandsStillWhileTheGameIsPaused) {
  // Each wait is a second of game time (60 frames): the message after one, the buttons after two.
  EXPECT_EQ(RunEndSequence(-1, 0), (EndTimes{60, 120, true}));
  // An advert that pauses the game for 90 frames halfway through the first wait holds both back.
  EXPECT_EQ(RunEndSequence(30, 90), (EndTimes{150, 210, true}));
  // A pause during the second wait holds only the buttons.
  EXPECT_EQ(RunEndSequence(90, 45), (EndTimes{60, 165, true}));
}

// A kill between save points loses at most the events since the last one: each turn's save and the game's end
// put the events logged so far in analytics.jsonl, with no quit to flush them.
TEST(GameCycleTest, EachTurnsSaveAndTheGamesEndPutTheEventsInTheirFile) {
  using engine::analytics::AnalyticsService;
  BoardWorld world;
  world.Open();
  world.SetCode({3, 0, 5, 5, 1});
  world.Reveal();
  engine::analytics::LogEvent("turn_marker", {});
  const auto names = [] {
    std::vector<std::string> found;
    std::istringstream lines(game::test::ReadFile(AnalyticsService::DefaultFile()));
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) found.push_back(nlohmann::json::parse(line)["name"].get<std::string>());
    return found;
  };
  world.Play({3, 1, 5, 2, 2});
  const std::vector<std::string> afterTurn = names();
  ASSERT_FALSE(afterTurn.empty());
  EXPECT_EQ(afterTurn.back(), "turn_marker");
  EXPECT_EQ(AnalyticsService::Instance().BufferedEventCount(), 0u);
  world.Play({3, 0, 5, 5, 1});
  EXPECT_EQ(names().back(), "level_end");
  EXPECT_EQ(AnalyticsService::Instance().BufferedEventCount(), 0u);
}

TEST(GameCycleTest, AGuessAfterTheGameEndedChangesNothing) {
  BoardWorld world;
  world.Open({5, 8, 12});
  world.SetCode({3, 0, 5, 5, 1});
  world.Reveal();
  world.Play({3, 0, 5, 5, 1});
  world.Step(130);

  // The overlay covers the palette; the keyboard still fills the slots.
  for (engine::Key key :
       {engine::Key::Num1, engine::Key::Num2, engine::Key::Num3, engine::Key::Num4, engine::Key::Num5})
    world.Key(key);
  EXPECT_EQ(world.Guess(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(world.Field().canFinishTurn);
  world.Step();
  EXPECT_FALSE(world.FinishKey().isActive);
  EXPECT_EQ(world.FinishKey().GlowMaterial()->GetColor("_EmissionColor"), engine::Color::Black());

  world.Key(engine::Key::Return);   // the idle key only moves
  world.Cycle().AddTrialToBoard();  // and a call straight from code is refused
  world.Step(130);
  EXPECT_EQ(world.Cycle().Turn, 1);
  EXPECT_EQ(world.TurnRowCount(), 1);
  EXPECT_EQ(Count(world, "[Analytics] level_end"), 1);
  EXPECT_EQ(world.Prefs().GetInt("TotalPlayed"), 1);
  EXPECT_FALSE(world.Prefs().HasKey(SaveGame::kPreferenceKey));
  EXPECT_EQ(world.Guess(), (std::vector<int>{0, 1, 2, 3, 4}));  // nothing read them
  EXPECT_EQ(Count(world, "[GameCycle] The game has ended; the guess is not taken"), 1);
}

TEST(GameCycleTest, AFirstWinCountsAndWritesTheAchievementFile) {
  BoardWorld world;
  world.Open();
  world.SetCode({1, 1, 2, 2, 3});
  world.Reveal();
  world.Play({1, 2, 1, 2, 1});
  world.Play({1, 1, 2, 2, 3});

  EXPECT_EQ(world.Prefs().GetInt("TotalPlayed"), 1);
  EXPECT_EQ(world.Prefs().GetInt("TotalWins"), 1);
  EXPECT_EQ(world.Prefs().GetInt("ConsecutiveWins"), 1);
  const std::string bytes = game::test::ReadFile(Tarvo::Utility::AchievementFile::Path());
  const auto decoded = Tarvo::Utility::AchievementFile::Decode(std::as_bytes(std::span(bytes.data(), bytes.size())));
  EXPECT_TRUE(decoded.complete);
  const Tarvo::Utility::AchievementRecords expected = {{"beginner", {1, 1}}, {"win1", {1, 1}}};
  EXPECT_EQ(decoded.records, expected);
}

TEST(GameCycleTest, WithoutEmptyColorsTheNextGuessStartsAsACopyOfTheLast) {
  BoardWorld world;
  world.Open();
  world.SetCode({3, 0, 5, 5, 1});
  world.Cycle().emptyColors = false;
  world.Reveal();
  world.Play({3, 1, 5, 2, 2});
  EXPECT_EQ(world.Guess(), (std::vector<int>{3, 1, 5, 2, 2}));
  world.Drag(world.ScreenOf(world.PalettePin(0)), world.ScreenOf(world.Slot(1)));
  world.Submit();
  EXPECT_EQ(world.Shown(1).pins, (std::vector<int>{3, 0, 5, 2, 2}));
}

}  // namespace
