// The finish-turn key: its glow while armed, the press that submits once, and the movement of a press.
#include <gtest/gtest.h>

#include <vector>

#include "tests/board/board_world.h"

namespace {

using game::test::BoardWorld;

TEST(WorldClickBtnTest, GlowIsTheTwoSecondTriangleWaveThroughTheSrgbCurve) {
  struct Row {
    double seconds;
    float factor;
  };
  const std::vector<Row> rows = {{0.0, 0.0f}, {0.5, 0.735357f},  {1.0, 1.0f},       {1.5, 0.735357f},
                                 {2.0, 0.0f}, {2.25, 0.537098f}, {3.75, 0.537098f}, {0.001, 0.01292f}};
  for (const Row& row : rows) EXPECT_NEAR(WorldClickBtn::GlowFactor(row.seconds), row.factor, 1e-4f) << row.seconds;
}

TEST(WorldClickBtnTest, AnArmedKeyPulsesFromTheCurrentPhaseAndAnIdleOneStaysDark) {
  BoardWorld world;
  world.Open();
  world.Reveal();
  WorldClickBtn& key = world.FinishKey();
  EXPECT_EQ(key.GlowMaterial()->GetColor("_EmissionColor"), engine::Color::Black());
  world.PlaceGuess({0, 1, 2, 3, 4});
  for (int frame = 0; frame < 150; ++frame) {
    world.Step();
    ASSERT_TRUE(key.isActive);
    const float g = WorldClickBtn::GlowFactor(world.Runtime().GetClock().Time());
    const engine::Color expected = key.glowBase * g;
    const engine::Color shown = key.GlowMaterial()->GetColor("_EmissionColor");
    EXPECT_NEAR(shown.g, expected.g, 1e-5f) << "frame " << frame;
    EXPECT_NEAR(shown.a, expected.a, 1e-5f) << "frame " << frame;  // all four channels scale
  }
  // material() gave the key a copy of its own: no other renderer glows with it.
  EXPECT_EQ(key.GetComponent<engine::MeshRenderer>()->sharedMaterial, key.GlowMaterial());
  EXPECT_NE(key.GlowMaterial()->name.find("(Instance)"), std::string::npos);
}

TEST(WorldClickBtnTest, APressSubmitsOnceAndMovesInUntilItsRelease) {
  BoardWorld world;
  world.Open();
  world.SetCode({3, 0, 5, 5, 1});
  world.Reveal();
  WorldClickBtn& key = world.FinishKey();
  const engine::Vec3 rest = key.Owner().Position();

  key.Press();  // idle: only moves
  EXPECT_NEAR(key.Owner().Position().z, rest.z + 0.1f, 1e-6f);
  key.Release();
  EXPECT_EQ(world.Cycle().Turn, 0);
  EXPECT_NEAR(glm::distance(key.Owner().Position(), rest), 0.0f, 1e-6f);

  world.PlaceGuess({0, 1, 2, 3, 4});
  ASSERT_TRUE(key.isActive);
  key.Press();
  key.Press();  // a second press in the same frame
  EXPECT_EQ(world.Cycle().Turn, 1);
  EXPECT_FALSE(world.Field().canFinishTurn);
  world.Step();
  key.Press();  // and one in the frame after the submission
  EXPECT_EQ(world.Cycle().Turn, 1);
  key.Release();
  key.Release();
  key.Release();
  EXPECT_NEAR(glm::distance(key.Owner().Position(), rest), 0.0f, 1e-5f);
}

TEST(WorldClickBtnTest, ATapOnTheKeyPressesAndReleasesIt) {
  BoardWorld world;
  world.Open();
  world.Reveal();
  world.PlaceGuess({0, 1, 2, 3, 4});
  WorldClickBtn& key = world.FinishKey();
  const float rest = key.Owner().Position().z;
  world.Down(world.ScreenOf(key.Owner()));
  EXPECT_EQ(world.Cycle().Turn, 1);
  EXPECT_NEAR(key.Owner().Position().z, rest + 0.1f, 1e-6f);
  world.Up(world.ScreenOf(key.Owner()));
  EXPECT_NEAR(key.Owner().Position().z, rest, 1e-6f);
}

}  // namespace
