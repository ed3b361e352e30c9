// The board's set-up and code reveal through the real scene: rows trimmed to the code length and copied for
// the trials, the code row coloured under the closed cover, and the ways out of the scene (Escape, the end
// buttons).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "rules/save_game.h"
#include "tests/board/board_world.h"

namespace {

using game::test::BoardSettingsRow;
using game::test::BoardWorld;

struct LayoutCase {
  int codeLength;
  int trials;
};

class BoardLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(BoardLayoutTest, RowsAreTrimmedToTheCodeLengthAndCopiedForEveryTrial) {
  const LayoutCase& c = GetParam();
  BoardWorld world;
  world.Open({c.codeLength, 8, c.trials});
  GameFieldController& field = world.Field();
  auto boardRows = [&] {
    int rows = 0;
    for (int i = 0; i < field.Owner().ChildCount(); ++i)
      rows += field.Owner().GetChild(i)->Name().starts_with("Board Row") ? 1 : 0;
    return rows;
  };
  // The first frame's removals are flushed at its end; the copies wait for the end of the second frame.
  EXPECT_EQ(field.guessRow->ChildCount(), c.codeLength);
  EXPECT_EQ(boardRows(), 2);
  world.Step();
  EXPECT_EQ(boardRows(), std::max(c.trials, 2));

  EXPECT_EQ(field.guessRow->ChildCount(), c.codeLength);
  EXPECT_EQ(field.ControlArea->ChildCount(), c.codeLength + 8);
  for (int i = 0; i < c.codeLength; ++i) EXPECT_EQ(field.ControlArea->GetChild(i)->Layer(), 9);
  EXPECT_EQ(field.ControlArea->GetChild(c.codeLength)->Name(), "Palette Pin 0");

  std::vector<float> depths;
  engine::SceneObject& board = field.Owner();
  for (int i = 0; i < board.ChildCount(); ++i) {
    engine::SceneObject* row = board.GetChild(i);
    if (!row->Name().starts_with("Board Row")) continue;
    depths.push_back(row->LocalPosition().z);
    EXPECT_EQ(row->GetChild(0)->ChildCount(), c.codeLength) << "pin holes of " << row->Name();
    EXPECT_EQ(row->GetChild(1)->ChildCount(), c.codeLength) << "peg holes of " << row->Name();
  }
  ASSERT_EQ(depths.size(), static_cast<std::size_t>(std::max(c.trials, 2)));
  for (std::size_t r = 0; r < depths.size(); ++r) EXPECT_NEAR(depths[r], -0.01f * static_cast<float>(r), 1e-6f);
  EXPECT_EQ(world.Field().TheCode->ChildCount(), 5);  // the code row keeps all five, hidden beyond the length
}

INSTANTIATE_TEST_SUITE_P(Lengths, BoardLayoutTest,
                         testing::Values(LayoutCase{1, 15}, LayoutCase{3, 4}, LayoutCase{5, 12}),
                         [](const testing::TestParamInfo<LayoutCase>& param) {
                           return "Code" + std::to_string(param.param.codeLength) + "Rows" +
                                  std::to_string(param.param.trials);
                         });

// One frame of the start as the player sees it: which code slots show, and whether the cover is closing.
struct RevealFrame {
  std::vector<int> shown;  // colour per code slot, -1 hidden
  bool closing;            // the cover's closing clip has not played through
};

TEST(CodeRevealTest, TheCodeIsColouredUnderTheClosedCoverAndStaysHiddenBeyondItsLength) {
  BoardWorld world;
  world.Open({3, 8, 12});
  world.SetCode({6, 2, 6});
  std::vector<RevealFrame> frames;
  while (!world.Field().IsFinishedStartUp() && frames.size() < 200) {
    const engine::Animator::StateInfo cover = world.Field().animator->GetCurrentAnimatorStateInfo(0);
    frames.push_back({world.ShownCode(), !(cover.IsName("Closing") && cover.normalizedTime > 1.0f)});
    world.Step();
  }
  ASSERT_LT(frames.size(), 200u);
  std::size_t closed = 0;
  while (closed < frames.size() && frames[closed].closing) ++closed;
  // 0.7 s of closing (at 60 frames a second), then the first reveal takes 0.1 s per slot, each wait ending on
  // the first frame at or past it (0.1f lies a hair above 6 frames of 1/60 s, so it may take a seventh).
  EXPECT_NEAR(static_cast<double>(closed), 0.7 * 60.0, 2.0);
  EXPECT_GE(frames.size() - closed, 3u * 6u);
  EXPECT_LE(frames.size() - closed, 3u * 7u + 1u);
  for (std::size_t f = 0; f < closed; ++f)
    ASSERT_EQ(frames[f].shown, (std::vector<int>{-1, -1, -1, -1, -1})) << "frame " << f << " while closing";
  EXPECT_EQ(world.ShownCode(), (std::vector<int>{6, 2, 6, -1, -1}));

  world.Play({6, 2, 6});  // a win opens the cover over the row coloured at the start
  world.Step(130);
  EXPECT_TRUE(world.Field().animator->GetCurrentAnimatorStateInfo(0).IsName("Opening"));
  EXPECT_EQ(world.ShownCode(), (std::vector<int>{6, 2, 6, -1, -1}));
}

TEST(BoardExitTest, EscapeMidGameGoesToTheMenuAndSavesNothingNew) {
  BoardWorld world;
  world.Open();
  world.SetCode({3, 0, 5, 5, 1});
  world.Reveal();
  world.Play({0, 1, 2, 3, 4});
  world.PlaceGuess({3, 0});
  const std::string saved = world.Prefs().GetString(SaveGame::kPreferenceKey);
  world.Key(engine::Key::Escape);
  EXPECT_EQ(world.menuLoads, 1);
  EXPECT_EQ(world.Runtime().ActiveScene(), 0);
  EXPECT_EQ(GameFieldController::Instance(), nullptr);
  EXPECT_EQ(world.Prefs().GetString(SaveGame::kPreferenceKey), saved);
  EXPECT_FALSE(world.Prefs().HasKey("TotalPlayed"));
}

TEST(BoardExitTest, PlayAgainStartsAnEmptyBoardWithANewCode) {
  BoardWorld world;
  world.Open({4, 6, 8});
  world.SetCode({1, 2, 3, 4});
  world.Reveal();
  world.Play({0, 0, 0, 0});
  world.Play({1, 2, 3, 4});
  world.Step(130);
  const engine::Ref<CodeGenerator> oldCode(world.Code());
  const engine::Ref<GameCycle> oldCycle(world.Cycle());

  engine::SceneObject& playAgain = *world.Overlay().ButtonArea->GetChild(0);
  const engine::Vec2 at = playAgain.GetComponent<engine::ui::RectLayout>()->ScreenRect().Center();
  world.Down(at);
  world.Runtime().GetInput().PointerUp(0, at);
  world.Runtime().Step(game::test::kStep);  // the click: the code and the turns are cleared, the board reloads next
  ASSERT_TRUE(oldCode.IsLive());
  EXPECT_EQ(oldCode->code, (std::vector<std::int32_t>{-1, -1, -1, -1}));
  EXPECT_EQ(oldCycle->Turn, 0);
  world.Step();

  EXPECT_FALSE(oldCycle.IsLive());
  EXPECT_EQ(world.Runtime().ActiveScene(), kBoardSceneIndex);
  EXPECT_EQ(world.Cycle().Turn, 0);
  EXPECT_EQ(world.Cycle().trial.size(), 8u);
  EXPECT_EQ(world.TurnRowCount(), 0);
  for (std::int32_t colour : world.Code().code) EXPECT_TRUE(colour >= 0 && colour < 6);
  EXPECT_FALSE(world.Overlay().MessageArea->ActiveSelf());
  EXPECT_EQ(world.menuLoads, 0);
}

TEST(BoardExitTest, MainMenuButtonLeadsToTheMenu) {
  BoardWorld world;
  world.Open();
  world.SetCode({3, 0, 5, 5, 1});
  world.Reveal();
  world.Play({3, 0, 5, 5, 1});
  world.Step(130);
  engine::SceneObject& menu = *world.Overlay().ButtonArea->GetChild(1);
  world.Tap(menu.GetComponent<engine::ui::RectLayout>()->ScreenRect().Center());
  EXPECT_EQ(world.menuLoads, 1);
}

}  // namespace
