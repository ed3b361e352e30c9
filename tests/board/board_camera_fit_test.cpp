// BoardCameraFit on a real camera: the frame it is given shows whole on screens of several shapes, filling the
// screen's width or height (whichever binds) and centred in the other; the full board's frame on a 9:16 screen
// is the board's camera as it always stood; a resized window refits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board_camera_fit.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "tests/utility/test_world.h"

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kDistance = 28.0f;
// The full board's frame: the plate (4.48 each side, from -7.95 to 6.72) with its margins.
constexpr Vec2 kFullMin{-4.515f, -8.03f};
constexpr Vec2 kFullMax{4.515f, 8.03f};

class BoardCameraFitTest : public testing::Test {
 protected:
  void TearDown() override { engine::Screen::SetSize(540, 960); }

  // A camera 28 units in front of z = 0, as the board scene places it, with the fit given the frame.
  static engine::Camera& Open(game::test::TestWorld& world, Vec2 frameMin, Vec2 frameMax, int width, int height) {
    engine::Screen::SetSize(width, height);
    engine::SceneObject& object = world.Runtime().CreateObject("Main Camera");
    object.SetPosition({0.0f, 0.0f, -kDistance});
    auto& camera = object.AddComponent<engine::Camera>();
    camera.fieldOfView = 60.0f;
    auto& fit = object.AddComponent<BoardCameraFit>();
    fit.frameMin = frameMin;
    fit.frameMax = frameMax;
    world.Step();
    return camera;
  }
  static Vec2 ScreenOf(const engine::Camera& camera, Vec2 world) {
    const Vec3 at = camera.WorldToScreenPoint({world.x, world.y, 0.0f});
    return {at.x, at.y};
  }
};

TEST_F(BoardCameraFitTest, TheFrameShowsWholeFillingTheScreenOneWayAndCentredTheOther) {
  struct Row {
    std::string name;
    Vec2 frameMin, frameMax;
    int width, height;
    bool widthBinds;  // else the height does
  };
  const std::vector<Row> rows = {
      // 16.06 tall needs 9.034 across on 9:16: the height binds, by a hair.
      {"full board, 9:16", kFullMin, kFullMax, 540, 960, false},
      {"full board, 9:19.5", kFullMin, kFullMax, 540, 1170, true},
      {"full board, square window", kFullMin, kFullMax, 800, 800, false},
      // One slot, two colours, four rows: a narrow, short plate low on the board.
      {"narrow and short, 9:16", {-3.075f, -8.03f}, {3.075f, 0.55f}, 540, 960, true},
      {"eight colours, four rows, 9:16", kFullMin, {4.515f, 0.55f}, 1080, 1920, true},
      {"off the axis, landscape", {1.0f, 2.0f}, {3.0f, 3.0f}, 1280, 720, true},
      {"off the axis, tall, landscape", {1.0f, 2.0f}, {2.0f, 4.0f}, 1280, 720, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    game::test::TestWorld fresh;
    const engine::Camera& camera = Open(fresh, row.frameMin, row.frameMax, row.width, row.height);
    const Vec2 low = ScreenOf(camera, row.frameMin), high = ScreenOf(camera, row.frameMax);
    const Vec2 screen(static_cast<float>(row.width), static_cast<float>(row.height));
    // Whole on the screen.
    EXPECT_GE(low.x, -0.01f);
    EXPECT_GE(low.y, -0.01f);
    EXPECT_LE(high.x, screen.x + 0.01f);
    EXPECT_LE(high.y, screen.y + 0.01f);
    // One way it fills the screen, the other way the rest is split evenly.
    if (row.widthBinds) {
      EXPECT_NEAR(low.x, 0.0f, 0.05f);
      EXPECT_NEAR(high.x, screen.x, 0.05f);
      EXPECT_GT(low.y, 0.5f);
    } else {
      EXPECT_NEAR(low.y, 0.0f, 0.05f);
      EXPECT_NEAR(high.y, screen.y, 0.05f);
    }
    EXPECT_NEAR(low.x, screen.x - high.x, 0.05f);
    EXPECT_NEAR(low.y, screen.y - high.y, 0.05f);
    // It still looks along +z from the same distance: touches land on z = 0 where they did.
    EXPECT_FLOAT_EQ(camera.Owner().Position().z, -kDistance);
    EXPECT_EQ(camera.Owner().Rotation(), engine::QuatIdentity());
  }
}

TEST_F(BoardCameraFitTest, TheFullBoardOnA916ScreenKeepsTheBoardsCamera) {
  game::test::TestWorld world;
  const engine::Camera& camera = Open(world, kFullMin, kFullMax, 540, 960);
  EXPECT_EQ(camera.Owner().Position(), Vec3(0.0f, 0.0f, -kDistance));
  EXPECT_NEAR(camera.fieldOfView, 32.0f, 0.01f);  // 2 × 28 × tan 16° = 16.06 units tall at z = 0
  // What shows at z = 0: 9.03 × 16.06 units.
  const Vec3 low = camera.ScreenToWorldPoint({0.0f, 0.0f, kDistance});
  const Vec3 high = camera.ScreenToWorldPoint({540.0f, 960.0f, kDistance});
  EXPECT_NEAR(high.x - low.x, 9.03f, 0.01f);
  EXPECT_NEAR(high.y - low.y, 16.06f, 0.01f);
}

TEST_F(BoardCameraFitTest, ANarrowFrameZoomsInAndAResizedWindowRefits) {
  game::test::TestWorld world;
  engine::Camera& camera = Open(world, {-3.075f, -8.03f}, {3.075f, 0.55f}, 540, 960);
  const float narrow = camera.fieldOfView;
  EXPECT_LT(narrow, 32.0f / 1.4f) << "a plate two thirds as wide is shown about one and a half times as large";
  EXPECT_NEAR(camera.Owner().Position().y, -3.74f, 1e-4f);
  // The window turns: the height now binds, the camera still looks at the frame's centre.
  engine::Screen::SetSize(960, 540);
  world.Step();
  EXPECT_NEAR(ScreenOf(camera, {0.0f, 0.55f}).y, 540.0f, 0.05f);
  EXPECT_NEAR(ScreenOf(camera, {0.0f, -8.03f}).y, 0.0f, 0.05f);
  EXPECT_NEAR(ScreenOf(camera, {-3.075f, 0.0f}).x, 960.0f - ScreenOf(camera, {3.075f, 0.0f}).x, 0.05f);
  EXPECT_NEAR(camera.Owner().Position().y, -3.74f, 1e-4f);
}

}  // namespace
