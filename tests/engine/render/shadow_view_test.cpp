// The key light's shadow view: it covers the receivers, orders depth from the light, and stays put on
// whole texels so that shadows do not swim.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/render/shadow_view.h"

namespace engine {
namespace {

const Vec3 kLight = glm::normalize(Vec3(0.45f, -1.0f, 0.55f));
const MeshBounds kBoard{{-3.0f, -0.35f, -8.0f}, {3.0f, 0.0f, 8.0f}};
const MeshBounds kPins{{-2.5f, 0.0f, -7.0f}, {2.5f, 0.75f, 7.0f}};

Vec3 ToMap(const ShadowView& view, Vec3 world) {
  return Vec3(view.textureMatrix * Vec4(world, 1.0f));
}

TEST(ShadowView, CoversEveryReceiverCornerInsideTheMap) {
  MeshBounds casters = kPins;
  casters.Encapsulate(kBoard);
  const ShadowView view = ShadowView::Fit(kLight, kBoard, casters, 2048);
  ASSERT_TRUE(view.valid);
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 world((corner & 1) ? kBoard.max.x : kBoard.min.x, (corner & 2) ? kBoard.max.y : kBoard.min.y,
                     (corner & 4) ? kBoard.max.z : kBoard.min.z);
    const Vec3 map = ToMap(view, world);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_GT(map[axis], 0.0f) << "corner " << corner;
      EXPECT_LT(map[axis], 1.0f) << "corner " << corner;
    }
  }
}

TEST(ShadowView, APointAndWhereItsShadowFallsShareAMapTexel) {
  const ShadowView view = ShadowView::Fit(kLight, kBoard, kPins, 2048);
  const Vec3 head(1.0f, 0.75f, 2.0f);
  const Vec3 shadow = head + kLight * (0.75f / -kLight.y);  // down the light onto y = 0
  const Vec3 a = ToMap(view, head);
  const Vec3 b = ToMap(view, shadow);
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_LT(a.z, b.z);  // nearer the light is smaller depth
  EXPECT_NEAR((b.z - a.z) * view.depthRange, glm::distance(head, shadow), 1e-3f);
}

TEST(ShadowView, StaysOnWholeTexelsAndKeepsItsFitWhileThingsMoveALittle) {
  const int size = 1024;
  const ShadowView before = ShadowView::Fit(kLight, kBoard, kPins, size);
  // The world origin is the light-space origin, so whole texels land on whole map coordinates.
  const Vec3 origin = ToMap(before, Vec3(0.0f)) * static_cast<float>(size);
  EXPECT_NEAR(origin.x, std::round(origin.x), 1e-2f);
  EXPECT_NEAR(origin.y, std::round(origin.y), 1e-2f);

  MeshBounds lifted = kPins;
  lifted.max += Vec3(0.3f, 1.5f, 0.3f);  // a pin held up and dragged
  MeshBounds board = kBoard;
  board.min.x += 0.2f;  // a receiver gone from the edge
  for (const auto& [casters, receivers] : {std::pair{lifted, kBoard}, std::pair{kPins, board}}) {
    const ShadowView after = ShadowView::Fit(kLight, receivers, casters, size, &before);
    EXPECT_EQ(after.viewProjection, before.viewProjection) << "every shadow already drawn stays valid";
  }
}

TEST(ShadowView, RefitsWhenThingsLeaveTheLastFitOrItIsMuchTooLarge) {
  const ShadowView before = ShadowView::Fit(kLight, kBoard, kPins, 1024);
  MeshBounds wider = kBoard;
  wider.max.x += 2.0f;
  MeshBounds higher = kPins;
  higher.max.y += 6.0f;
  MeshBounds smaller{{-0.5f, -0.35f, -0.5f}, {0.5f, 0.0f, 0.5f}};
  const struct {
    const char* what;
    MeshBounds receivers, casters;
  } cases[] = {{"a receiver outside", wider, kPins}, {"a caster above", kBoard, higher},
               {"a far smaller board", smaller, smaller}};
  for (const auto& c : cases) {
    const ShadowView after = ShadowView::Fit(kLight, c.receivers, c.casters, 1024, &before);
    EXPECT_NE(after.viewProjection, before.viewProjection) << c.what;
    EXPECT_EQ(after.viewProjection, ShadowView::Fit(kLight, c.receivers, c.casters, 1024).viewProjection) << c.what;
  }
}

TEST(ShadowView, NothingToFitGivesNoView) {
  EXPECT_FALSE(ShadowView::Fit(kLight, MeshBounds{}, kPins, 2048).valid);
  EXPECT_FALSE(ShadowView::Fit(kLight, kBoard, MeshBounds{}, 2048).valid);
  EXPECT_FALSE(ShadowView::Fit(Vec3(0.0f), kBoard, kPins, 2048).valid);
  EXPECT_TRUE(ShadowView::Fit({0, -1, 0}, kBoard, kPins, 2048).valid);  // straight down needs another up axis
}

}  // namespace
}  // namespace engine
