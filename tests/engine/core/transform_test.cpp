// Transforms: local and world values through parents, reparenting that keeps world or local values.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/runtime.h"

namespace engine {
namespace {

::testing::AssertionResult Near(Vec3 a, Vec3 b, float eps = 1e-4f) {
  if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") != (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

::testing::AssertionResult Near(Quat a, Quat b, float eps = 1e-4f) {
  // A quaternion and its negation describe the same rotation, so the sign of the dot product is
  // dropped. For unit quaternions the dot is the cosine of half the angle between them, so an eps
  // of 1e-4 accepts a difference of roughly 1.6 degrees.
  if (std::abs(glm::dot(a, b)) > 1.0f - eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ";
}

class TransformTest : public ::testing::Test {
 protected:
  // The fixture gives the parent a move, a turn and a scale at once, so a test that mixes up their
  // order gets a wrong number. The child is left at the parent's origin.
  TransformTest() : parent(runtime.CreateObject("Parent")), child(runtime.CreateObject("Child", &parent)) {
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalRotation(AngleAxis(90, {0, 0, 1}));
    parent.SetLocalScale({2, 2, 2});
  }
  // Members are initialised in the order declared here: the runtime must exist before it creates
  // the two objects, and the parent before the child that is attached to it.
  Runtime runtime;
  SceneObject& parent;
  SceneObject& child;
};

TEST_F(TransformTest, WorldValuesComposeThroughTheParent) {
  child.SetLocalPosition({1, 0, 0});
  // Scaled by 2, turned 90° about z (x → y), moved by the parent's position.
  EXPECT_TRUE(Near(child.Position(), {1, 4, 3}));
  EXPECT_TRUE(Near(child.LossyScale(), {2, 2, 2}));
  EXPECT_TRUE(Near(child.Rotation(), AngleAxis(90, {0, 0, 1})));
  EXPECT_TRUE(Near(child.InverseTransformPoint(child.Position()), {0, 0, 0}));
  EXPECT_TRUE(Near(parent.TransformPoint({1, 0, 0}), child.Position()));
}

TEST_F(TransformTest, ChangingTheParentMovesTheCachedChild) {
  child.SetLocalPosition({1, 0, 0});
  (void)child.Position();  // caches the world matrix
  // The parent keeps its turn and scale, so (1, 0, 0) becomes (2, 0, 0) and then (0, 2, 0). A
  // stale cached matrix would still give (1, 4, 3).
  parent.SetLocalPosition({0, 0, 0});
  EXPECT_TRUE(Near(child.Position(), {0, 2, 0}));
}

TEST_F(TransformTest, SettingWorldValuesUnderAParent) {
  child.SetPosition({5, 5, 5});
  // The parent is turned by 90 degrees, so a world rotation of identity needs a local one of -90
  // degrees to cancel it.
  child.SetRotation(QuatIdentity());
  EXPECT_TRUE(Near(child.Position(), {5, 5, 5}));
  EXPECT_TRUE(Near(child.Rotation(), QuatIdentity()));
  EXPECT_TRUE(Near(child.LocalRotation(), AngleAxis(-90, {0, 0, 1})));
}

struct ReparentCase {
  bool keepWorld;
  Vec3 expectedWorld;
  Vec3 expectedLocal;
};

class Reparent : public TransformTest, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(Reparent, KeepsWorldOrLocalValuesAsAsked) {
  SceneObject& other = runtime.CreateObject("Other");
  other.SetLocalPosition({10, 0, 0});
  child.SetLocalPosition({1, 0, 0});  // world (1, 4, 3)
  // With keepWorld the local position is recomputed: (1, 4, 3) - (10, 0, 0) = (-9, 4, 3). Without
  // it the local (1, 0, 0) stays and the world position becomes (11, 0, 0). The new parent has no
  // turn or scale, so those two also show which values were kept.
  child.SetParent(&other, GetParam().keepWorld);
  EXPECT_EQ(child.Parent(), &other);
  EXPECT_EQ(parent.ChildCount(), 0);
  EXPECT_TRUE(Near(child.Position(), GetParam().expectedWorld));
  EXPECT_TRUE(Near(child.LocalPosition(), GetParam().expectedLocal));
  if (GetParam().keepWorld) {
    EXPECT_TRUE(Near(child.Rotation(), AngleAxis(90, {0, 0, 1})));
    EXPECT_TRUE(Near(child.LossyScale(), {2, 2, 2}));
  } else {
    EXPECT_TRUE(Near(child.Rotation(), QuatIdentity()));
    EXPECT_TRUE(Near(child.LossyScale(), {1, 1, 1}));
  }
}

INSTANTIATE_TEST_SUITE_P(Transform, Reparent,
                         ::testing::Values(ReparentCase{true, {1, 4, 3}, {-9, 4, 3}},
                                           ReparentCase{false, {11, 0, 0}, {1, 0, 0}}));

TEST_F(TransformTest, ChildrenByIndexFollowReparenting) {
  SceneObject& a = runtime.CreateObject("A", &parent);
  SceneObject& b = runtime.CreateObject("B", &parent);
  EXPECT_EQ(parent.GetChild(0), &child);
  EXPECT_EQ(parent.GetChild(2), &b);
  EXPECT_EQ(b.SiblingIndex(), 2);
  // Setting the parent it already has still reorders the list: Child, A, B becomes A, B, Child.
  child.SetParent(&parent);  // to the end
  EXPECT_EQ(parent.GetChild(0), &a);
  EXPECT_EQ(parent.GetChild(2), &child);
  // The call without a second argument keeps world values: the child sat at the parent's origin,
  // so it stays at (1, 2, 3) instead of falling back to its local zero.
  child.SetParent(nullptr);
  EXPECT_EQ(parent.ChildCount(), 2);
  EXPECT_EQ(child.Parent(), nullptr);
  EXPECT_TRUE(Near(child.Position(), {1, 2, 3}));
}

TEST_F(TransformTest, RotateInSelfAndWorldSpace) {
  child.Rotate({1, 0, 0}, 90, Space::Self);
  EXPECT_TRUE(Near(child.LocalRotation(), AngleAxis(90, {1, 0, 0})));
  child.SetLocalRotation(QuatIdentity());
  // A world-space turn is applied after the parent's, so it stands on the left of the product. The
  // local rotation was reset first to keep the self-space turn out of this result.
  child.Rotate({1, 0, 0}, 90, Space::World);
  EXPECT_TRUE(Near(child.Rotation(), AngleAxis(90, {1, 0, 0}) * AngleAxis(90, {0, 0, 1})));
  // A world-space move ignores the parent's scale of 2: z goes from 3 to 4, not to 5.
  child.Translate({0, 0, 1}, Space::World);
  EXPECT_TRUE(Near(child.Position(), {1, 2, 4}));
}

}  // namespace
}  // namespace engine
