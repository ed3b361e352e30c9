// The play aids on the board as the player meets them: the codes-left line after each row, the quiet mark
// on a guess that could not have been the code, the hint filled in by the button and by H (counted in the
// game, its save and "HintsUsed"), a hint for rows that changed meanwhile thrown away, a save whose pegs
// were damaged (shown and counted as they truly are), rows no code satisfies, and the settings at
// their limits, and the hint's worker thread below the frame loop's priority.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "localization/plural.h"
#include "rules/save_game.h"
#include "solver/code_space.h"
#include "solver/consistent_set.h"
#include "solver/guess_search.h"
#include "tests/aids/aids_world.h"

namespace {

using aids::HintSearch;
using game::test::AidsWorld;
using game::test::BoardSettingsRow;
using Tarvo::Solver::CodeSpace;
using Tarvo::Solver::Row;

std::vector<Row> SolverRows(AidsWorld& world) {
  const CodeSpace space(static_cast<int>(world.Code().code.size()), static_cast<int>(world.Code().ColorMap.size()));
  std::vector<Row> rows;
  for (int r = 0; r < world.Cycle().Turn; ++r) {
    const Trial& trial = world.Cycle().trial[static_cast<std::size_t>(r)];
    Row row{*space.Find(trial.TriedCode), {}};
    for (CluesState clue : trial.Clues) {
      row.clue.exact += clue == CluesState::correctColorSlot ? 1 : 0;
      row.clue.misplaced += clue == CluesState::correctColor ? 1 : 0;
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<int> BestGuessNow(AidsWorld& world) {
  const CodeSpace space(static_cast<int>(world.Code().code.size()), static_cast<int>(world.Code().ColorMap.size()));
  const std::vector<std::int32_t> colours = space.ColoursOf(*Tarvo::Solver::BestGuess(space, SolverRows(world)));
  return {colours.begin(), colours.end()};
}

bool HasMark(AidsWorld& world, int row) {
  engine::SceneObject* turn = world.TurnRow(row);
  for (int i = 0; turn && i < turn->ChildCount(); ++i)
    if (turn->GetChild(i)->Name() == aids::PlayAids::kMarkName) return true;
  return false;
}

// [SECTION] codes left and the marks

TEST(PlayAidsTest, EachRowShowsTheCodesLeftAndMarksAGuessThatCouldNotBeTheCode) {
  AidsWorld world;
  world.Open({4, 6, 10});
  world.SetCode({0, 1, 2, 3});
  world.Reveal();
  EXPECT_FALSE(world.CodesLeftShown());  // nothing to count before the first row

  // Row 1: exactly one 0, in slot 0 or not. Row 2 has no 0 at all: it contradicts row 1. Row 3 could be it.
  struct Step {
    std::vector<int> guess;
    bool couldBeCode;
  };
  const std::vector<Step> steps = {{{0, 0, 0, 0}, true}, {{4, 4, 4, 4}, false}, {{0, 5, 5, 5}, true},
                                   {{0, 2, 1, 3}, true}, {{1, 1, 1, 1}, false}};
  for (std::size_t r = 0; r < steps.size(); ++r) {
    world.Play(steps[r].guess);
    world.Step();
    ASSERT_TRUE(world.CodesLeftShown()) << r;
    const std::size_t left = world.PlainCodesLeft();
    EXPECT_EQ(world.Aids().CodesLeft(), left) << r;
    EXPECT_EQ(world.CodesLeftText(), std::to_string(left) + (left == 1 ? " code left" : " codes left")) << r;
    EXPECT_EQ(HasMark(world, static_cast<int>(r)), !steps[r].couldBeCode) << r;
    EXPECT_EQ(world.Cycle().Turn, static_cast<int>(r) + 1) << r;  // the guess was taken all the same
  }
  EXPECT_EQ(world.Aids().CouldBeCode(), (std::vector<bool>{true, false, true, true, false}));
  // The mark stands beside its row, right of the pegs.
  engine::SceneObject* turn = world.TurnRow(1);
  for (int i = 0; i < turn->ChildCount(); ++i) {
    if (turn->GetChild(i)->Name() != aids::PlayAids::kMarkName) continue;
    EXPECT_NEAR(turn->GetChild(i)->Position().y, turn->Position().y, 1e-4f);
    EXPECT_GT(turn->GetChild(i)->Position().x, world.Field().Owner().Position().x);
  }
}

TEST(PlayAidsTest, TheCountReadsRightInRussian) {
  AidsWorld world;
  world.Prefs().SetInt("SELECTED_LANGUAGE", static_cast<int>(Tarvo::Localization::Languages::rus));
  world.Open({4, 6, 10});
  world.SetCode({0, 1, 2, 3});
  world.Reveal();
  world.Play({0, 0, 1, 1});
  world.Step();
  const std::size_t left = world.PlainCodesLeft();
  const std::string expected = Tarvo::Localization::CountedText(
      "Остался [N] код|Осталось [N] кода|Осталось [N] кодов", Tarvo::Localization::Languages::rus,
      static_cast<long long>(left));
  EXPECT_EQ(world.CodesLeftText(), expected);
}

// [SECTION] the hint

TEST(PlayAidsTest, AHintReplacesTheGuessRowAndIsCountedInTheGameItsSaveAndTheTotal) {
  AidsWorld world;
  world.Open({4, 6, 10});
  world.SetCode({2, 4, 4, 1});
  world.Reveal();
  world.Play({0, 0, 1, 1});
  world.PlaceGuess({5, 5});  // two pins of the player's own, taken back by the hint
  EXPECT_FALSE(world.Field().canFinishTurn);

  world.Key(engine::Key::H);
  world.WaitForHint();
  const std::vector<int> best = BestGuessNow(world);
  EXPECT_EQ(world.Guess(), best);
  EXPECT_TRUE(world.Field().canFinishTurn);  // as if placed: the finish key may be pressed
  EXPECT_EQ(world.Cycle().Turn, 1);          // the player still submits
  EXPECT_EQ(world.Cycle().hintsUsed, 1);
  EXPECT_EQ(world.Prefs().GetInt("HintsUsed"), 1);
  EXPECT_EQ(SaveGame::FromJson(world.Prefs().GetString(SaveGame::kPreferenceKey))->hintsUsed, 1);

  world.Submit();
  EXPECT_EQ(world.Cycle().Turn, 2);
  EXPECT_EQ(world.Cycle().trial[1].TriedCode, (std::vector<std::int32_t>(best.begin(), best.end())));

  // The button does the same; it sits on the board, at least 44 dp each way (3 pixels a dp here).
  world.Step();
  ASSERT_TRUE(world.HintButton().Owner().ActiveInHierarchy());
  const engine::ui::UiRect rect = world.HintButton().GetComponent<engine::ui::RectLayout>()->ScreenRect();
  EXPECT_GE(rect.width, 44.0f * 3.0f);
  EXPECT_GE(rect.height, 44.0f * 3.0f);
  world.Tap({rect.x + 0.5f * rect.width, rect.y + 0.5f * rect.height});
  world.WaitForHint();
  EXPECT_EQ(world.Guess(), BestGuessNow(world));
  EXPECT_EQ(world.Cycle().hintsUsed, 2);
  EXPECT_EQ(world.Prefs().GetInt("HintsUsed"), 2);
}

TEST(PlayAidsTest, AWinCountsWithoutAHintOnlyWhenNoneWasTaken) {
  for (const bool takeHint : {false, true}) {
    AidsWorld world;
    world.Open({2, 3, 6});
    world.SetCode({1, 2});
    world.Reveal();
    world.Play({0, 0});
    if (takeHint) {
      world.Key(engine::Key::H);
      world.WaitForHint();
      world.Submit();
    }
    while (!world.Cycle().IsGameOver()) world.Play({1, 2});
    world.Step(130);
    EXPECT_EQ(world.Prefs().GetInt("TotalWins"), 1) << takeHint;  // the milestone counters do not care
    EXPECT_EQ(world.Prefs().GetInt("WinsWithoutHint"), takeHint ? 0 : 1) << takeHint;
    EXPECT_EQ(world.Prefs().GetInt("HintsUsed"), takeHint ? 1 : 0) << takeHint;
    EXPECT_FALSE(world.HintButton().Owner().ActiveInHierarchy());  // no hint once the game is over
    const std::optional<SaveGame> kept =
        SaveGame::FinishedFromJson(world.Prefs().GetString(SaveGame::kLastFinishedKey));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->hintsUsed, takeHint ? 1 : 0);
    EXPECT_EQ(kept->saveTurn, world.Cycle().Turn);
  }
}

TEST(PlayAidsTest, AHintContinuesWithItsSavedGameAndAnOldSaveHasNone) {
  AidsWorld world;
  world.Open({4, 6, 10});
  world.SetCode({2, 4, 4, 1});
  world.Reveal();
  world.Play({0, 0, 1, 1});
  world.Key(engine::Key::H);
  world.WaitForHint();
  world.Key(engine::Key::Escape);
  world.Prefs().SetInt("ContinueLast", 1);
  world.Runtime().LoadScene(kBoardSceneIndex);
  world.Step();
  EXPECT_EQ(world.Cycle().Turn, 1);
  EXPECT_EQ(world.Cycle().hintsUsed, 1);

  // The same save as an older version wrote it: no "hintsUsed".
  SaveGame old = *SaveGame::FromJson(world.Prefs().GetString(SaveGame::kPreferenceKey));
  old.hintsUsed = 0;
  ASSERT_EQ(old.ToJson().find("hintsUsed"), std::string::npos);
  world.Prefs().SetString(SaveGame::kPreferenceKey, old.ToJson());
  world.Runtime().LoadScene(kBoardSceneIndex);
  world.Step(2);
  EXPECT_EQ(world.Cycle().Turn, 1);
  EXPECT_EQ(world.Cycle().hintsUsed, 0);
  EXPECT_EQ(world.Aids().CodesLeft(), world.PlainCodesLeft());  // the restored rows are counted too
}

// The largest board's hardest position: the table's first guess and the clue that leaves the most codes.
std::vector<std::int32_t> HardestSecret(const CodeSpace& space, Tarvo::Solver::Code first) {
  std::vector<std::size_t> sizes(64, 0);
  for (Tarvo::Solver::Code code = 0; code < space.Size(); ++code) ++sizes[space.ScoreKey(first, code)];
  const auto worst = static_cast<std::uint32_t>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
  for (Tarvo::Solver::Code code = 0; code < space.Size(); ++code)
    if (space.ScoreKey(first, code) == worst && code != first) return space.ColoursOf(code);
  return {};
}

class StaleHintTest : public testing::TestWithParam<HintSearch::Mode> {};

// 5 × 8 after the first guess, with the clue that leaves the most codes: the longest search a hint makes.
void OpenAtTheHardestPosition(AidsWorld& world) {
  world.Open({5, 8, 12});
  const CodeSpace space(5, 8);
  const Tarvo::Solver::Code first = *Tarvo::Solver::BestGuess(space, {});
  world.SetCode(HardestSecret(space, first));
  world.Reveal();
  const std::vector<std::int32_t> opening = space.ColoursOf(first);
  world.Play({opening.begin(), opening.end()});
  world.Step();
}

TEST_P(StaleHintTest, AHintForRowsThatHaveChangedIsThrownAway) {
  HintSearch::SetPreferredMode(GetParam());
  AidsWorld world;
  OpenAtTheHardestPosition(world);

  world.PlaceGuess({7, 7, 7, 7, 7});
  world.TakeLog();
  world.Aids().RequestHint();  // as the button does; the answer is taken in a later frame
  ASSERT_TRUE(world.Aids().HintSearching());
  const std::uint64_t asked = world.Aids().BoardState();
  world.Cycle().AddTrialToBoard();  // the row changes before the answer is in
  world.Step(30);
  EXPECT_NE(world.Aids().BoardState(), asked);
  EXPECT_TRUE(world.Log().Contains("[PlayAids] The hint under way is for rows that have changed; it is dropped"));
  EXPECT_FALSE(world.Aids().HintSearching());
  EXPECT_EQ(world.Guess(), (std::vector<int>{-1, -1, -1, -1, -1}));  // nothing was filled in
  EXPECT_EQ(world.Cycle().hintsUsed, 0);

  // Asked again, it answers for the rows as they stand.
  world.Key(engine::Key::H);
  world.WaitForHint();
  EXPECT_EQ(world.Guess(), BestGuessNow(world));
  EXPECT_EQ(world.Cycle().hintsUsed, 1);
}

// The loop rests when nothing asks for a frame; a search under way must keep asking, or its answer would wait
// for the player's next touch.
TEST_P(StaleHintTest, WhileAHintIsSearchedTheLoopKeepsDrawingAndRestsAfter) {
  HintSearch::SetPreferredMode(GetParam());
  AidsWorld world;
  OpenAtTheHardestPosition(world);

  world.Key(engine::Key::H);
  int frames = 0;
  for (; frames < 20000 && world.Aids().HintSearching(); ++frames) {
    EXPECT_EQ(world.Runtime().SecondsToNextFrame(), 0.0) << "frame " << frames << " of the search";
    world.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(world.Aids().HintSearching());
  world.Step(120);  // the placed pins settle
  EXPECT_EQ(world.Guess(), BestGuessNow(world));
  EXPECT_GT(world.Runtime().SecondsToNextFrame(), 1.0);  // then nothing asks for frames
}

INSTANTIATE_TEST_SUITE_P(Modes, StaleHintTest, testing::Values(HintSearch::Mode::Thread, HintSearch::Mode::Slices),
                         [](const testing::TestParamInfo<HintSearch::Mode>& param) {
                           return param.param == HintSearch::Mode::Thread ? "Thread" : "Slices";
                         });

#ifdef __linux__
// The nice of each thread of this process (/proc/self/task/*/stat, the 19th field).
std::vector<int> ThreadNices() {
  std::vector<int> nices;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream file(task.path() / "stat");
    const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 19 && fields >> field; ++i)
      if (i == 19) nices.push_back(std::stoi(field));
  }
  return nices;
}

// The worker runs below the frame loop's priority, so that it never holds up a frame on a shared core.
TEST(HintSearchThread, TheWorkerRunsAtALowerPriorityThanTheFrameLoop) {
  HintSearch search(HintSearch::Mode::Thread);
  // After the first guess of 5 x 8, with the clue that leaves the most codes: the longest search a hint makes.
  const CodeSpace space(5, 8);
  const Tarvo::Solver::Code first = *Tarvo::Solver::BestGuess(space, {});
  std::vector<std::size_t> sizes(64, 0);
  for (Tarvo::Solver::Code code = 0; code < space.Size(); ++code) ++sizes[space.ScoreKey(first, code)];
  const auto worst = static_cast<std::uint32_t>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
  const int own = ThreadNices().front();
  bool lower = false;
  // The search may be over before a look finds its thread: started again until one does.
  for (int tries = 0; tries < 100 && !lower; ++tries) {
    search.Start(space, {Row{first, Tarvo::Solver::ClueOf(worst)}}, 1);
    ASSERT_EQ(search.CurrentMode(), HintSearch::Mode::Thread);
    while (!lower && !search.Poll()) {
      for (const int nice : ThreadNices()) lower = lower || nice > own;
    }
    search.Stop();
  }
  EXPECT_TRUE(lower) << "no thread of the process runs at a nice above the frame loop's " << own;
}
#endif

// [SECTION] bad input and limits

// A save whose clue pegs were damaged: rows of a 4-slot game against 2 3 4 5, their true pegs and what was
// stored instead. The board shows the true pegs and counts the codes they leave, with one line in the log.
struct DamagedSaveRow {
  const char* what;
  std::vector<std::vector<int>> stored;  // the pegs stored for rows 0 and 1 (the true ones where undamaged)
  int mended;
};

class DamagedSaveTest : public testing::TestWithParam<DamagedSaveRow> {};

const std::vector<std::vector<int>> kGuesses = {{0, 0, 1, 1}, {2, 4, 3, 0}};
const std::vector<std::vector<int>> kTruePegs = {{0, 0, 0, 0}, {2, 1, 1, 0}};

TEST_P(DamagedSaveTest, RestoresWithTheTruePegsAndCountsTheCodesTheyLeave) {
  AidsWorld world;
  SaveGame game;
  game.saveCode = {2, 3, 4, 5};
  game.saveTrial.resize(10);
  for (std::size_t r = 0; r < kGuesses.size(); ++r) {
    Trial& trial = game.saveTrial[r];
    trial.TriedCode = {kGuesses[r].begin(), kGuesses[r].end()};
    for (const int peg : GetParam().stored[r]) trial.Clues.push_back(static_cast<CluesState>(peg));
    trial.FillColorMap(8);
  }
  game.saveTurn = 2;
  game.numColors = 6;
  world.Prefs().SetString(SaveGame::kPreferenceKey, game.ToJson());
  world.Prefs().SetInt("ContinueLast", 1);
  world.Open({4, 6, 10});
  world.Step(2);

  ASSERT_EQ(world.Cycle().Turn, 2);
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(world.Shown(r).pegs, kTruePegs[static_cast<std::size_t>(r)]) << r;
    EXPECT_EQ(world.Cycle().trial[static_cast<std::size_t>(r)].Clues,
              Trial::CluesFor(world.Cycle().trial[static_cast<std::size_t>(r)].TriedCode, game.saveCode));
  }
  // The codes the true pegs leave, counted by the game's own scoring.
  const std::size_t left = world.PlainCodesLeft();
  EXPECT_GT(left, 1u);
  EXPECT_EQ(world.Aids().CodesLeft(), left);
  EXPECT_EQ(world.CodesLeftText(), std::to_string(left) + " codes left");
  EXPECT_EQ(world.Aids().CouldBeCode(), (std::vector<bool>{true, false}));
  EXPECT_TRUE(world.Aids().HintOffered());

  std::vector<std::string> mends;
  for (const auto& row : world.TakeLog())
    if (row.text.starts_with("[SaveGame]")) mends.push_back(row.text);
  if (GetParam().mended == 0) {
    EXPECT_EQ(mends, std::vector<std::string>{});
  } else {
    EXPECT_EQ(mends,
              (std::vector<std::string>{"[SaveGame] LastGame: the clue pegs of " + std::to_string(GetParam().mended) +
                                        " of its 2 rows do not follow from their guesses and the code; they "
                                        "are worked out again"}));
  }
  world.Reveal();
  world.Play({2, 3, 4, 5});
  EXPECT_TRUE(world.Cycle().IsGameOver());
}

INSTANTIATE_TEST_SUITE_P(Saves, DamagedSaveTest,
                         testing::Values(DamagedSaveRow{"Honest", kTruePegs, 0},
                                         DamagedSaveRow{"WrongOrder", {{0, 0, 0, 0}, {1, 2, 1, 0}}, 1},
                                         DamagedSaveRow{"TooManyPegs", {{0, 0, 0, 0}, {2, 2, 1, 1}}, 1},
                                         DamagedSaveRow{"AnotherRowsPegs", {{2, 1, 1, 0}, {2, 1, 1, 0}}, 1},
                                         // Once stored: no code at all agrees with these, "0 codes left".
                                         DamagedSaveRow{"NoCodeAgrees", {{0, 0, 0, 0}, {2, 2, 2, 2}}, 1},
                                         DamagedSaveRow{"Both", {{2, 0, 0, 0}, {0, 0, 0, 0}}, 2}),
                         [](const testing::TestParamInfo<DamagedSaveRow>& param) { return param.param.what; });

// Rows in play that no code satisfies can no longer come from a save (its pegs are worked out again), but
// the aids hold up when the rows say so: no codes, no hint.
TEST(PlayAidsTest, RowsNoCodeSatisfiesShowNoCodesAndOfferNoHint) {
  AidsWorld world;
  world.Open({4, 6, 10});
  world.SetCode({2, 3, 4, 5});
  world.Reveal();
  world.Play({0, 0, 1, 1});
  world.Step();
  ASSERT_TRUE(world.Aids().HintOffered());
  // A right colour in the right slot among only 0s and 1s, which the first row ruled out.
  Trial contradiction;
  contradiction.TriedCode = {0, 1, 0, 1};
  contradiction.Clues = {CluesState::correctColorSlot, CluesState::empty, CluesState::empty, CluesState::empty};
  contradiction.FillColorMap(8);
  world.Cycle().trial[1] = contradiction;
  world.Cycle().Turn = 2;
  world.Step(2);

  EXPECT_EQ(world.CodesLeftText(), "0 codes left");
  EXPECT_EQ(world.Aids().CouldBeCode(), (std::vector<bool>{true, false}));
  EXPECT_FALSE(world.Aids().HintOffered());
  EXPECT_FALSE(world.HintButton().Owner().ActiveInHierarchy());
  world.Key(engine::Key::H);
  world.Step(5);
  EXPECT_TRUE(world.Log().Contains("[PlayAids] No code agrees with the clues: there is no hint to give"));
  EXPECT_FALSE(world.Aids().HintSearching());
  EXPECT_EQ(world.Cycle().hintsUsed, 0);
}

class LimitsTest : public testing::TestWithParam<BoardSettingsRow> {};

TEST_P(LimitsTest, TheAidsWorkAtTheLimitsOfTheSettings) {
  const BoardSettingsRow settings = GetParam();
  AidsWorld world;
  world.Open(settings);
  std::vector<std::int32_t> code(static_cast<std::size_t>(settings.codeLength), settings.numColors - 1);
  world.SetCode(code);
  world.Reveal();
  world.Play(std::vector<int>(static_cast<std::size_t>(settings.codeLength), 0));
  world.Step();
  EXPECT_EQ(world.Aids().CodesLeft(), world.PlainCodesLeft());
  // Hints until the code is found: the solver finds it within the rows.
  while (!world.Cycle().IsGameOver()) {
    world.Key(engine::Key::H);
    world.WaitForHint();
    ASSERT_TRUE(world.Field().canFinishTurn);
    world.Submit();
    world.Step();
  }
  EXPECT_TRUE(world.Cycle().trial[static_cast<std::size_t>(world.Cycle().Turn - 1)].CorrectCode());
  EXPECT_EQ(world.Cycle().hintsUsed, world.Cycle().Turn - 1);
}

INSTANTIATE_TEST_SUITE_P(Settings, LimitsTest,
                         testing::Values(BoardSettingsRow{1, 2, 15}, BoardSettingsRow{1, 8, 15},
                                         BoardSettingsRow{5, 2, 15}, BoardSettingsRow{3, 4, 15}),
                         [](const testing::TestParamInfo<BoardSettingsRow>& param) {
                           return std::to_string(param.param.codeLength) + "x" +
                                  std::to_string(param.param.numColors) + "x" + std::to_string(param.param.numTrials);
                         });

}  // namespace
