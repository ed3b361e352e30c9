// The look back after a game, opened from the end overlay: one line per row with its pins, pegs, codes
// before and after, bits and the mark, then the solver's game for the same secret; readable in every
// language; and what it shows with no finished game kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aids/game_review.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text_label.h"
#include "rules/save_game.h"
#include "solver/code_space.h"
#include "solver/game_analysis.h"
#include "tests/aids/aids_world.h"

namespace {

using game::test::AidsWorld;

engine::SceneObject* Child(engine::SceneObject& parent, const std::string& name) {
  for (int i = 0; i < parent.ChildCount(); ++i)
    if (parent.GetChild(i)->Name() == name && !parent.GetChild(i)->IsMarkedForRemoval()) return parent.GetChild(i);
  return nullptr;
}

std::string LabelOf(engine::SceneObject& line, const std::string& name) {
  engine::SceneObject* child = Child(line, name);
  return child ? child->GetComponent<engine::ui::RichTextLabel>()->Text() : "";
}

// The content's lines as shown: their names in order.
std::vector<engine::SceneObject*> Lines(AidsWorld& world) {
  std::vector<engine::SceneObject*> lines;
  engine::SceneObject& content = *world.LookBack().content;
  for (int i = 0; i < content.ChildCount(); ++i)
    if (!content.GetChild(i)->IsMarkedForRemoval()) lines.push_back(content.GetChild(i));
  return lines;
}

void OpenFromTheEndOverlay(AidsWorld& world) {
  world.Step(130);  // the end buttons show
  engine::SceneObject* button = Child(*world.Overlay().ButtonArea, "Look Back Button");
  ASSERT_NE(button, nullptr);
  const engine::ui::UiRect rect = button->GetComponent<engine::ui::RectLayout>()->ScreenRect();
  EXPECT_GE(rect.height, 44.0f * 3.0f);
  EXPECT_GE(rect.width, 44.0f * 3.0f);
  world.Tap({rect.x + 0.5f * rect.width, rect.y + 0.5f * rect.height});
  ASSERT_TRUE(world.LookBack().IsOpen());
  world.WaitFor([&] { return world.LookBack().SolverDone(); });
  world.Step();
}

TEST(LookBackTest, ShowsEveryRowAndTheSolversGameForTheSameSecret) {
  AidsWorld world;
  world.Open({4, 6, 10});
  world.SetCode({2, 4, 4, 1});
  world.Reveal();
  const std::vector<std::vector<int>> guesses = {{0, 0, 1, 1}, {3, 3, 3, 3}, {1, 2, 4, 4}, {2, 4, 4, 1}};
  for (const auto& guess : guesses) world.Play(guess);
  ASSERT_TRUE(world.Cycle().IsGameOver());
  OpenFromTheEndOverlay(world);

  const aids::GameReview& review = *world.LookBack().Review();
  ASSERT_EQ(review.player.size(), guesses.size());
  EXPECT_TRUE(review.won);
  // Each row's codes before are the last one's after; the first sees every code, the winning row leaves one.
  EXPECT_EQ(review.player[0].codesBefore, 1296u);
  for (std::size_t r = 1; r < review.player.size(); ++r)
    EXPECT_EQ(review.player[r].codesBefore, review.player[r - 1].codesAfter) << r;
  EXPECT_EQ(review.player.back().codesAfter, 1u);
  // 3 3 3 3 earned no peg after 0 0 1 1 earned one white: it agreed with row 1, so no mark; the bits add up.
  double bits = 0.0;
  for (const auto& line : review.player) bits += line.bits;
  EXPECT_NEAR(bits, std::log2(1296.0), 1e-9);

  // The solver's game: the same secret, found in its last row, as SolverGame plays it.
  const Tarvo::Solver::CodeSpace space(4, 6);
  const std::vector<Tarvo::Solver::Row> solver =
      Tarvo::Solver::SolverGame(space, *space.Find(std::vector<std::int32_t>{2, 4, 4, 1}), 10);
  const std::vector<aids::ReviewLine>& shown = world.LookBack().SolverShown();
  ASSERT_EQ(shown.size(), solver.size());
  EXPECT_EQ(shown.back().guess, (std::vector<std::int32_t>{2, 4, 4, 1}));
  EXPECT_EQ(shown, aids::SolverLines(review));

  // On screen: heading, column heads, the player's lines, heading, column heads, the solver's, the legend.
  const std::vector<engine::SceneObject*> lines = Lines(world);
  ASSERT_EQ(lines.size(), 2 + guesses.size() + 2 + solver.size() + 1);
  engine::SceneObject& second = *lines[3];
  EXPECT_EQ(second.Name(), "Line 2");
  EXPECT_EQ(LabelOf(second, "Codes"),
            std::to_string(review.player[1].codesBefore) + " \u2192 " + std::to_string(review.player[1].codesAfter));
  EXPECT_EQ(LabelOf(second, "Bits"), aids::FormatBits(review.player[1].bits, Tarvo::Localization::Languages::en));
  // Pins in their colours, dark pegs first.
  EXPECT_EQ(Child(second, "Pin 0")->GetComponent<engine::ui::Image>()->color, world.Code().ValidColors[3]);
  engine::SceneObject& third = *lines[4];
  EXPECT_EQ(Child(third, "Peg 0")->GetComponent<engine::ui::Image>()->color, world.LookBack().pegDark);
  // The Back button closes it over the end overlay.
  world.LookBack().Close();
  EXPECT_FALSE(world.LookBack().IsOpen());
  EXPECT_TRUE(world.Overlay().ButtonArea->ActiveInHierarchy());
}

TEST(LookBackTest, MarksTheRowsThatCouldNotHaveBeenTheCodeAndFitsInEveryLanguage) {
  AidsWorld world;
  world.Open({5, 8, 15});
  world.SetCode({3, 0, 5, 5, 1});
  world.Reveal();
  // Row 2 repeats a colour row 1 ruled out (7 earned nothing): it could not be the code.
  const std::vector<std::vector<int>> guesses = {
      {7, 7, 6, 6, 2}, {7, 0, 5, 5, 1}, {3, 0, 5, 5, 4}, {3, 0, 5, 5, 1}};
  for (const auto& guess : guesses) world.Play(guess);
  OpenFromTheEndOverlay(world);
  const aids::GameReview& review = *world.LookBack().Review();
  ASSERT_EQ(review.player.size(), 4u);
  EXPECT_TRUE(review.player[0].couldBeCode);
  EXPECT_FALSE(review.player[1].couldBeCode);
  const std::vector<engine::SceneObject*> lines = Lines(world);
  EXPECT_EQ(Child(*lines[2], "Mark"), nullptr);
  EXPECT_NE(Child(*lines[3], "Mark"), nullptr);

  for (int language = 0; language < Tarvo::Localization::kLanguageCount; ++language) {
    Tarvo::Localization::TextManager::SetSelectedLanguage(static_cast<Tarvo::Localization::Languages>(language));
    world.LookBack().Open();
    world.WaitFor([&] { return world.LookBack().SolverDone(); });
    world.Step(2);
    for (auto* label : world.Runtime().FindObjectsOfType<engine::ui::TextLabel>(false)) {
      if (!label->Owner().ActiveInHierarchy()) continue;
      EXPECT_NE(label->Text(), "Undefined") << label->Owner().Name() << " in language " << language;
      EXPECT_TRUE(label->TextFits()) << label->Owner().Name() << " in language " << language << ": " << label->Text();
    }
  }
}

TEST(LookBackTest, PinsCarryTheirSymbolsWhileTheyAreOn) {
  AidsWorld world;
  world.Open({3, 4, 8});
  world.SetCode({0, 1, 2});
  world.Reveal();
  world.Play({3, 2, 0});
  world.Play({0, 1, 2});
  world.Step(130);
  for (const bool on : {false, true}) {
    world.Prefs().SetInt("PinSymbols", on ? 1 : 0);
    world.LookBack().Open();
    world.Step();
    engine::SceneObject& first = *Lines(world)[2];
    for (int slot = 0; slot < 3; ++slot) {
      engine::SceneObject* symbol = Child(*Child(first, "Pin " + std::to_string(slot)), "Symbol");
      EXPECT_EQ(symbol != nullptr, on) << slot;
      if (symbol) {
        EXPECT_NE(symbol->GetComponent<engine::ui::Image>()->sprite, nullptr);
      }
    }
  }
}

TEST(LookBackTest, WithNoFinishedGameKeptItSaysSo) {
  AidsWorld world;
  world.Open({4, 6, 10});
  world.Step();
  EXPECT_FALSE(world.LookBack().Open());
  EXPECT_TRUE(world.LookBack().IsOpen());
  world.Step();
  const std::vector<engine::SceneObject*> lines = Lines(world);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(LabelOf(*lines[0], "Text"), "No finished game to look back on yet.");

  // A damaged record: the same, and a line in the log.
  world.Prefs().SetString(SaveGame::kLastFinishedKey, "{\"saveCode\":[9");
  EXPECT_FALSE(world.LookBack().Open());
  EXPECT_TRUE(world.Log().Contains(
      "[SaveGame] LastFinishedGame is unreadable: not JSON; there is no game to continue"));
}

TEST(LookBackTest, ARowThatIsNoGuessOfTheBoardIsLeftOutWithALine) {
  engine::log::Capture log;
  SaveGame game;
  game.saveCode = {0, 1, 2, 3};
  game.numColors = 6;
  game.saveTrial.resize(10);
  const std::vector<std::vector<std::int32_t>> guesses = {{0, 0, 1, 1}, {7, 1, 2, 3}, {0, 1, 2, 3}};
  for (std::size_t r = 0; r < guesses.size(); ++r) {
    game.saveTrial[r].TriedCode = guesses[r];
    game.saveTrial[r].Clues = Trial::CluesFor(guesses[r], game.saveCode);
  }
  game.saveTurn = 3;
  const std::optional<aids::GameReview> review = aids::ReviewOf(game);
  ASSERT_TRUE(review.has_value());
  ASSERT_EQ(review->player.size(), 2u);
  EXPECT_EQ(review->player[1].guess, (std::vector<std::int32_t>{0, 1, 2, 3}));
  EXPECT_TRUE(review->won);
  EXPECT_EQ(
      log.Texts(engine::log::Level::Warning),
      std::vector<std::string>{"[GameReview] Row 1 of the finished game holds no guess of its board; it is left out"});
}

}  // namespace
