// Bounds arithmetic and the world bounds of colliders under scale, rotation and parents.
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"

namespace engine {
namespace {

// Checks each axis on its own with an absolute tolerance of 1e-5. The checks are EXPECTs, so one
// bad axis does not hide the others, and the label tells which value was compared.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

TEST(Bounds, ContainsIsInclusiveOnEveryFace) {
  // The second vector holds half sizes, so this box spans x 0 to 2, y 1.5 to 2.5 and z 1 to 5.
  const Bounds box{{1, 2, 3}, {1, 0.5f, 2}};
  struct Row {
    Vec3 point;
    bool inside;
  };
  const Row rows[] = {
      {{1, 2, 3}, true},        {{0, 1.5f, 1}, true},  // min corner
      {{2, 2.5f, 5}, true},                            // max corner
      {{2.0001f, 2, 3}, false}, {{1, 1.4999f, 3}, false}, {{1, 2, 5.0001f}, false}, {{-0.0001f, 2, 3}, false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(box.Contains(row.point), row.inside) << row.point.x << "," << row.point.y << "," << row.point.z;
}

TEST(Bounds, IntersectsWhenOverlappingOrTouching) {
  const Bounds a{{0, 0, 0}, {1, 1, 1}};
  // The other box starts at x = 1.5 - 0.5 = 1, exactly where this one ends, so a shared plane
  // counts as an intersection.
  EXPECT_TRUE(a.Intersects({{1.5f, 0, 0}, {0.5f, 0.5f, 0.5f}}));        // touching face
  EXPECT_TRUE(a.Intersects({{0.2f, 0.2f, 0.2f}, {0.1f, 0.1f, 0.1f}}));  // inside
  EXPECT_TRUE(a.Intersects({{-1.9f, 1.9f, 0}, {1, 1, 1}}));             // overlapping corner
  // Here y starts at 2.01 - 1 = 1.01, just above the top face at 1.
  EXPECT_FALSE(a.Intersects({{0, 2.01f, 0}, {0.5f, 1, 0.5f}}));
  // The z span is -4.9 to -1.1 and ends short of -1. Overlap on x and y does not make up for a gap
  // on one axis.
  EXPECT_FALSE(a.Intersects({{0, 0, -3}, {5, 5, 1.9f}}));  // apart along z only
}

TEST(Bounds, FromMinMaxAndEncapsulate) {
  Bounds box = Bounds::FromMinMax({2, -1, 4}, {0, 1, 0});  // corners in any order
  ExpectNear(box.center, {1, 0, 2}, "centre");
  ExpectNear(box.extents, {1, 1, 2}, "extents");
  // Only x has to grow, from 0..2 to 0..5, because y = 0 and z = 0 already lie within the box.
  box.Encapsulate({5, 0, 0});
  ExpectNear(box.Min(), {0, -1, 0}, "min");
  ExpectNear(box.Max(), {5, 1, 4}, "max");
  box.Encapsulate({1, 0, 1});  // already inside: unchanged
  ExpectNear(box.Size(), {5, 2, 4}, "size");
}

class ColliderBounds : public ::testing::Test {
 protected:
  Runtime runtime;
};

TEST_F(ColliderBounds, SphereUsesTheLargestScaleComponent) {
  SceneObject& object = runtime.CreateObject("Pin");
  object.SetPosition({1, 2, 3});
  object.SetLocalScale({1, -3, 2});  // a negative scale still counts by its size
  auto& sphere = object.AddComponent<SphereCollider>();
  sphere.center = {0, 1, 0};
  sphere.radius = 0.5f;

  // The largest scale by size is 3, so the radius is 0.5 * 3 = 1.5. The centre keeps the sign of
  // the scale: 2 + 1 * -3 = -1 on y.
  EXPECT_FLOAT_EQ(sphere.WorldRadius(), 1.5f);
  const Bounds bounds = sphere.WorldBounds();
  ExpectNear(bounds.center, {1, -1, 3}, "centre follows the scaled offset");
  ExpectNear(bounds.extents, {1.5f, 1.5f, 1.5f}, "round on every axis");

  // Under a scaled parent the lossy scale multiplies.
  SceneObject& parent = runtime.CreateObject("Board");
  parent.SetLocalScale({2, 2, 2});
  // With false the object keeps its local scale, so the y scale becomes 2 * -3 = -6 and the radius
  // 0.5 * 6 = 3.
  object.SetParent(&parent, false);
  EXPECT_FLOAT_EQ(sphere.WorldRadius(), 3.0f);
}

TEST_F(ColliderBounds, RotatedBoxGetsTheBoxAroundItsCorners) {
  SceneObject& object = runtime.CreateObject("Slot");
  object.SetPosition({0, 0, 10});
  auto& box = object.AddComponent<BoxCollider>();
  box.size = {2, 2, 2};

  // The half sides are 1, so the corners turned about y reach sqrt(2) along x and z, while y stays
  // at 1.
  object.SetRotation(AngleAxis(45, {0, 1, 0}));
  ExpectNear(box.WorldBounds().center, {0, 0, 10}, "centre");
  ExpectNear(box.WorldBounds().extents, {std::sqrt(2.0f), 1, std::sqrt(2.0f)}, "45 degrees about y");

  object.SetRotation(AngleAxis(90, {0, 0, 1}));
  // The half sizes are now 2, 0.5 and 0.25. The quarter turn carries local x onto world y, which
  // takes the offset (1, 0, 0) to (0, 1, 0).
  box.size = {4, 1, 0.5f};
  box.center = {1, 0, 0};
  ExpectNear(box.WorldBounds().center, {0, 1, 10}, "the centre offset turns too");
  ExpectNear(box.WorldBounds().extents, {0.5f, 2, 0.25f}, "90 degrees about z swaps x and y");

  // A parent's scale and turn apply before the box's own.
  SceneObject& parent = runtime.CreateObject("Area");
  parent.SetLocalScale({1, 3, 1});
  // The box's long side already points along y, so the parent's factor of 3 stretches the half
  // length of 2 to 6 and leaves the other two alone.
  object.SetParent(&parent, false);
  ExpectNear(box.WorldBounds().extents, {0.5f * 1, 2 * 3, 0.25f}, "scaled along world y after the turn");
}

}  // namespace
}  // namespace engine
