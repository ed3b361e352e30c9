// Raycasts through the runtime's PhysicsSystem: layer masks, nearest of several, distance limits,
// shapes under scale, rotation and parents, activity, and colliders that come and go with the frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/fresh.h"
#include "engine/core/object_template.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/sphere_collider.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr double kStep = 1.0 / 60;
// Stands for no distance limit in the casts below.
constexpr float kInf = physics::kInfinity;

// The object has no parent here, so the position is in world space. Unscaled, the sphere is first
// met at the position minus the radius: z = 5 with the default 0.5 gives a distance of 4.5.
SceneObject& Sphere(Runtime& rt, const std::string& name, Vec3 position, float radius = 0.5f, int layer = 0) {
  SceneObject& object = rt.CreateObject(name);
  object.SetPosition(position);
  object.SetLayer(layer);
  object.AddComponent<SphereCollider>().radius = radius;
  return object;
}

// The position is local to the parent when there is one, and otherwise the same as the world
// position. The size is the full edge length, so an unscaled box reaches half of it to each side.
SceneObject& Box(Runtime& rt, const std::string& name, Vec3 position, Vec3 size, SceneObject* parent = nullptr) {
  SceneObject& object = rt.CreateObject(name, parent);
  object.SetLocalPosition(position);
  object.AddComponent<BoxCollider>().size = size;
  return object;
}

// One cast in a scene made for it: which object is hit first, how far, and where.
struct CastCase {
  const char* name;
  std::function<void(Runtime&)> scene;
  Ray ray;
  // Measured in world units along the ray, with the limit itself included. The sphere at z = 10 is
  // met at 9.5, so a limit of 9.5 finds it and 9.0 does not, although 9.0 is close to its surface.
  float maxDistance;
  // Bit n lets layer n through, so 512, which is 1 << 9, admits layer 9 alone. Layer 31 uses the
  // sign bit, which makes its mask a negative int, so the mask has to be tested by bits and not by
  // its sign.
  int layerMask;
  // A miss is an empty string rather than null, because the test builds a std::string from this
  // pointer. The expected distance is not read for a miss.
  const char* expectedObject;  // "" for no hit
  float expectedDistance;
};

void PrintTo(const CastCase& c, std::ostream* os) {
  *os << c.name;
}

class CastTable : public ::testing::TestWithParam<CastCase> {};

TEST_P(CastTable, NearestHit) {
  const CastCase& c = GetParam();
  Runtime runtime;
  c.scene(runtime);
  // The cast comes after one whole frame, so that each row is judged on a scene that has already
  // been through the loop.
  runtime.Step(kStep);

  // The hit starts with a null collider, and the check for a miss relies on that to show that the
  // call wrote nothing.
  RaycastHit hit;
  const bool found = runtime.GetSystem<PhysicsSystem>().Raycast(c.ray, c.maxDistance, c.layerMask, hit);
  const std::string expected = c.expectedObject;
  // This has to be an ASSERT: if a hit was expected and none came, going on would read the owner
  // through a null collider.
  ASSERT_EQ(found, !expected.empty());
  if (!found) {
    EXPECT_EQ(hit.collider, nullptr) << "a miss leaves the hit untouched";
    return;
  }
  EXPECT_EQ(hit.collider->Owner().Name(), expected);
  EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-4f);
  // Distances are in world units even if the direction is not of length 1, so the point is rebuilt
  // from the normalised direction. Using the raw one would put it four times too far in the row
  // whose direction has length 4.
  const Vec3 unit = glm::normalize(c.ray.direction);
  EXPECT_NEAR(glm::distance(hit.point, c.ray.origin + unit * hit.distance), 0.0f, 1e-4f);

  // The free function reaches the same system.
  RaycastHit viaFree;
  // This form is given no runtime, yet must find the same collider. It writes to a fresh hit so
  // that the first result cannot stand in for its own.
  ASSERT_TRUE(physics::Raycast(c.ray, c.maxDistance, c.layerMask, viaFree));
  EXPECT_EQ(viaFree.collider, hit.collider);
}

const Ray kAlongZ{{0, 0, 0}, {0, 0, 1}};

INSTANTIATE_TEST_SUITE_P(
    Physics, CastTable,
    ::testing::Values(
        CastCase{"NearestOfSeveral",
                 [](Runtime& rt) {
                   // The nearest sphere is made second of the three, so neither taking the first
                   // one made nor the last one made would pass.
                   Sphere(rt, "Far", {0, 0, 15});
                   Sphere(rt, "Near", {0, 0, 5});
                   Sphere(rt, "Middle", {0, 0, 10});
                 },
                 kAlongZ, kInf, physics::kAllLayers, "Near", 4.5f},
        CastCase{"MaskedOutLayerIsSkipped",
                 [](Runtime& rt) {
                   // The pin on layer 0 is nearer, at 4.5, and would win if the mask were applied
                   // only after the nearest hit had been chosen.
                   Sphere(rt, "Slot", {0, 0, 10}, 0.5f, 9);
                   Sphere(rt, "Pin", {0, 0, 5}, 0.5f, 0);
                 },
                 kAlongZ, kInf, 512, "Slot", 9.5f},
        CastCase{"OnlyTheMaskedInLayer",
                 [](Runtime& rt) {
                   Sphere(rt, "Slot", {0, 0, 10}, 0.5f, 9);
                   Sphere(rt, "Pin", {0, 0, 5}, 0.5f, 0);
                 },
                 kAlongZ, kInf, 1 << 0, "Pin", 4.5f},
        CastCase{"TopLayerBitOfANegativeMask",
                 [](Runtime& rt) { Sphere(rt, "Top", {0, 0, 5}, 0.5f, 31); },
                 kAlongZ, kInf, static_cast<int>(0x80000000u), "Top", 4.5f},
        CastCase{"DefaultMaskLeavesOutIgnoreRaycast",
                 [](Runtime& rt) {
                   // The nearer sphere would be hit at 4.5. The default mask passes over it, which
                   // leaves the one behind at 10 - 0.5 = 9.5.
                   Sphere(rt, "Ignored", {0, 0, 5}, 0.5f, physics::kIgnoreRaycastLayer);
                   Sphere(rt, "Behind", {0, 0, 10});
                 },
                 kAlongZ, kInf, physics::kDefaultRaycastLayers, "Behind", 9.5f},
        CastCase{"MaxDistanceExcludesAFarHit",
                 [](Runtime& rt) { Sphere(rt, "Far", {0, 0, 10}); }, kAlongZ, 9.0f, physics::kAllLayers, "", 0},
        CastCase{"MaxDistanceIsInclusive",
                 [](Runtime& rt) { Sphere(rt, "Far", {0, 0, 10}); }, kAlongZ, 9.5f, physics::kAllLayers, "Far", 9.5f},
        CastCase{"MaxDistanceLimitsABoxToo",
                 [](Runtime& rt) { Box(rt, "Box", {0, 0, 10}, {1, 1, 1}); }, kAlongZ, 9.0f, physics::kAllLayers, "",
                 0},
        CastCase{"NearHitWithinTheLimitBeatsAFarOne",
                 [](Runtime& rt) {
                   // The far sphere is made first and lies at 9.5, beyond the limit of 5.
                   // Rejecting it must not end the search before the near one is tried.
                   Sphere(rt, "Far", {0, 0, 10});
                   Sphere(rt, "Near", {0, 0, 3});
                 },
                 kAlongZ, 5.0f, physics::kAllLayers, "Near", 2.5f},
        CastCase{"RayMissesToTheSide",
                 [](Runtime& rt) {
                   // The ball's edge stays 0.6 - 0.5 = 0.1 away from the ray. The box has no
                   // height and lies flat at y = 0.51, parallel to the ray, so this also covers a
                   // direction with a zero component against a box of zero thickness.
                   Sphere(rt, "Ball", {0.6f, 0, 5});
                   Box(rt, "Box", {0, 0.51f, 8}, {1, 0, 1});
                 },
                 kAlongZ, kInf, physics::kAllLayers, "", 0},
        CastCase{"RayPointingAway",
                 [](Runtime& rt) {
                   // The line extended backwards would cross both shapes, so hits at negative
                   // distances have to be rejected.
                   Sphere(rt, "Ball", {0, 0, -5});
                   Box(rt, "Box", {0, 0, -8}, {1, 1, 1});
                 },
                 kAlongZ, kInf, physics::kAllLayers, "", 0},
        CastCase{"InactiveAndDisabledCollidersAreIgnored",
                 [](Runtime& rt) {
                   // Three ways of being switched off are covered: the object itself, its parent,
                   // and the collider alone. Each of these spheres is nearer than the live one, so
                   // overlooking any of them would change the result. The hidden parent sits at
                   // the origin, so joining it does not move its child.
                   Sphere(rt, "Inactive", {0, 0, 2}).SetActive(false);
                   SceneObject& parent = rt.CreateObject("Hidden");
                   parent.SetActive(false);
                   Sphere(rt, "UnderInactive", {0, 0, 3}).SetParent(&parent);
                   Sphere(rt, "Disabled", {0, 0, 4}).GetComponent<Collider>()->SetEnabled(false);
                   Sphere(rt, "Live", {0, 0, 6});
                 },
                 kAlongZ, kInf, physics::kAllLayers, "Live", 5.5f},
        CastCase{"SphereScaledOnOneAxisGrowsEverywhere",
                 [](Runtime& rt) { Sphere(rt, "Squashed", {0, 0, 10}).SetLocalScale({1, 3, 1}); },
                 Ray{{1.2f, 0, 0}, {0, 0, 1}}, kInf, physics::kAllLayers, "Squashed", 9.1f},
        CastCase{"SphereCentreOffsetIsScaled",
                 [](Runtime& rt) {
                   SceneObject& pin = Sphere(rt, "Pin", {0, 0, 10});
                   pin.SetLocalScale({2, 2, 2});
                   // The scale of 2 applies to the offset and the radius alike: the centre moves
                   // to z = 10 + 2 * 1 = 12 and the radius grows to 1, which gives 11.
                   pin.GetComponent<SphereCollider>()->center = {0, 0, 1};
                 },
                 kAlongZ, kInf, physics::kAllLayers, "Pin", 11.0f},
        CastCase{"RotatedBoxIsTestedAsTurned",
                 [](Runtime& rt) {
                   // A bar along x turned upright: hit above the centre, missed beside it.
                   Box(rt, "Bar", {0, 0, 10}, {4, 0.2f, 0.2f}).SetRotation(AngleAxis(90, {0, 0, 1}));
                 },
                 Ray{{0, 1.5f, 0}, {0, 0, 1}}, kInf, physics::kAllLayers, "Bar", 9.9f},
        CastCase{"RotatedBoxMissedWhereItWasBeforeTurning",
                 [](Runtime& rt) {
                   // Before the turn the bar reached x = 2 and this ray at x = 1.5 would have hit
                   // it. Turned upright it is only 0.1 wide on each side.
                   Box(rt, "Bar", {0, 0, 10}, {4, 0.2f, 0.2f}).SetRotation(AngleAxis(90, {0, 0, 1}));
                 },
                 Ray{{1.5f, 0, 0}, {0, 0, 1}}, kInf, physics::kAllLayers, "", 0},
        CastCase{"BoxScaledUnevenly",
                 [](Runtime& rt) { Box(rt, "Deep", {0, 0, 10}, {1, 1, 1}).SetLocalScale({1, 1, 4}); }, kAlongZ, kInf,
                 physics::kAllLayers, "Deep", 8.0f},
        CastCase{"BoxCentreOffset",
                 [](Runtime& rt) { Box(rt, "Box", {0, 0, 10}, {1, 1, 1}).GetComponent<BoxCollider>()->center = {0, 0, -1}; },
                 kAlongZ, kInf, physics::kAllLayers, "Box", 8.5f},
        CastCase{"BoxUnderATurnedScaledParent",
                 [](Runtime& rt) {
                   // Turned 45 degrees about y and doubled: an edge points at the ray, sqrt(2) in front.
                   SceneObject& parent = rt.CreateObject("Area");
                   parent.SetPosition({0, 0, 10});
                   parent.SetRotation(AngleAxis(45, {0, 1, 0}));
                   parent.SetLocalScale({2, 2, 2});
                   // The position is local, so the box is centred on the parent at z = 10.
                   // Doubled, its half side is 1 and the edge facing the ray is sqrt(2) nearer, at
                   // about 8.586. The ray meets two faces at once there.
                   Box(rt, "Slot", {0, 0, 0}, {1, 1, 1}, &parent);
                 },
                 kAlongZ, kInf, physics::kAllLayers, "Slot", 10.0f - std::sqrt(2.0f)},
        CastCase{"SphereUnderAMovedParent",
                 [](Runtime& rt) {
                   SceneObject& parent = rt.CreateObject("Row");
                   parent.SetPosition({0, -1, 20});
                   parent.SetLocalScale({0.5f, 0.5f, 0.5f});
                   SceneObject& pin = Sphere(rt, "Pin", {0, 0, 0});
                   // With false the pin keeps its local scale of 1 and so takes on the parent's
                   // 0.5. Keeping the world scale would leave the radius at 0.5 and the hit at
                   // 14.5. The local position is set afterwards, so that it counts from the
                   // parent.
                   pin.SetParent(&parent, false);
                   pin.SetLocalPosition({0, 2, -10});  // world (0, 0, 15), radius 0.25
                 },
                 kAlongZ, kInf, physics::kAllLayers, "Pin", 14.75f},
        CastCase{"StartingInsideASphereHitsAtZero",
                 [](Runtime& rt) {
                   // The origin is inside this sphere, whose far side is at z = 2.5. The small
                   // sphere ahead is met at 0.9, so reporting the exit point instead of zero would
                   // make it win.
                   Sphere(rt, "Around", {0, 0, 0.5f}, 2.0f);
                   Sphere(rt, "Ahead", {0, 0, 1}, 0.1f);
                 },
                 kAlongZ, kInf, physics::kAllLayers, "Around", 0.0f},
        CastCase{"StartingInsideABoxHitsAtZero",
                 [](Runtime& rt) { Box(rt, "Around", {0, 0, 0}, {1, 1, 1}).SetRotation(AngleAxis(30, {1, 1, 0})); },
                 kAlongZ, kInf, physics::kAllLayers, "Around", 0.0f},
        CastCase{"DirectionNeedNotBeUnitLength",
                 [](Runtime& rt) {
                   // The limit of 12 is in world units: the ball at 9.5 is within it and the box
                   // at 19.5 is not. Counted in lengths of the direction, the ball would be
                   // reported at 9.5 / 4 = 2.375.
                   Sphere(rt, "Ball", {0, 0, 10});
                   Box(rt, "Box", {0, 0, 20}, {1, 1, 1});
                 },
                 Ray{{0, 0, 0}, {0, 0, 4}}, 12.0f, physics::kAllLayers, "Ball", 9.5f},
        CastCase{"EqualDistancesGoToTheFirstMade",
                 [](Runtime& rt) {
                   // Both surfaces are met at exactly 9.5. A later collider may replace the best
                   // hit only if it is strictly nearer, so changing that comparison or the order
                   // of the colliders would change the winner.
                   Box(rt, "First", {0, 0, 10}, {1, 1, 1});
                   Sphere(rt, "Second", {0, 0, 10});
                 },
                 kAlongZ, kInf, physics::kAllLayers, "First", 9.5f},
        CastCase{"SlantedRayHitsTheBoxFace",
                 [](Runtime& rt) { Box(rt, "Box", {3, 0, 4}, {1, 1, 1}); },
                 Ray{{0, 0, 0}, {0.6f, 0, 0.8f}}, kInf, physics::kAllLayers, "Box", 4.375f}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(RaycastAll, EveryHitNearestFirstWithinTheMaskAndDistance) {
  Runtime runtime;
  // The objects are made out of order by distance, so the result has to be sorted: A at 2.5, B at
  // 5.5 and C at 8.5. Boxes and spheres share one list.
  Sphere(runtime, "C", {0, 0, 9});
  Sphere(runtime, "A", {0, 0, 3});
  Sphere(runtime, "Masked", {0, 0, 4}, 0.5f, 9);
  Box(runtime, "B", {0, 0, 6}, {1, 1, 1});
  Sphere(runtime, "TooFar", {0, 0, 30});
  runtime.Step(kStep);

  std::vector<std::string> names;
  // The mask has all bits set but the ninth, which removes the sphere that would be hit at 3.5.
  // The limit of 20 removes the one at 29.5.
  for (const RaycastHit& hit : physics::RaycastAll(kAlongZ, 20.0f, ~(1 << 9)))
    names.push_back(hit.collider->Owner().Name());
  EXPECT_THAT(names, ElementsAre("A", "B", "C"));
  // This ray runs beside all the objects. A miss gives an empty list, and the distance and mask
  // are left at their defaults.
  EXPECT_TRUE(physics::RaycastAll({{5, 5, 0}, {0, 0, 1}}).empty());
}

// A caster that records, in given phases of each frame, what a ray along z hits.
class Caster : public ComponentOf<Caster> {
 public:
  // Must be set before the first frame, because each record is written through it unchecked. The
  // action below may stay empty.
  std::vector<std::string>* rows = nullptr;
  std::function<void(int frame)> beforeCast;  // the test's action for that frame, before the cast

 protected:
  // The action runs before the cast, so the same frame already shows whether a removal took
  // effect. The sequence is started anew each frame and gives one more record at its end.
  void OnFrame() override {
    ++*_frame;
    if (beforeCast) beforeCast(*_frame);
    Record("frame");
    StartSequence(AtEndOfFrame());
  }

 private:
  Sequence AtEndOfFrame() {
    // The function is suspended here until the frame ends, so the second cast sees the state left
    // after the other work of that frame.
    co_await EndOfFrame{};
    Record("end");
  }
  void Record(const char* phase) {
    RaycastHit hit;
    const bool found = physics::Raycast(kAlongZ, kInf, physics::kAllLayers, hit);
    // A dash stands for no hit, which keeps a row for each cast and so keeps the rows aligned with
    // the frames.
    rows->push_back(std::to_string(*_frame) + " " + phase + ": " + (found ? hit.collider->Owner().Name() : "-"));
  }
  Fresh<int> _frame{0};
};

TEST(RaycastRemoval, ARemovedColliderIsHitUntilTheFlushAndNeverAfter) {
  struct Case {
    const char* name;
    std::function<void(Runtime&, SceneObject& target)> remove;  // done in frame 2, before the cast
    std::vector<std::string> expected;
  };
  // The first three removals are deferred: the target is still hit by both casts of frame 2 and is
  // gone by frame 3. The immediate one already shows in the first cast of frame 2. Removing the
  // parent must take the target along, although the target itself is never named.
  const std::vector<Case> cases = {
      {"ObjectRemoved",
       [](Runtime& rt, SceneObject& target) { rt.Destroy(target); },
       {"1 frame: Target", "1 end: Target", "2 frame: Target", "2 end: Target", "3 frame: Behind", "3 end: Behind"}},
      {"ParentRemoved",
       [](Runtime& rt, SceneObject& target) { rt.Destroy(*target.Parent()); },
       {"1 frame: Target", "1 end: Target", "2 frame: Target", "2 end: Target", "3 frame: Behind", "3 end: Behind"}},
      {"ColliderRemoved",
       [](Runtime& rt, SceneObject& target) { rt.Destroy(*target.GetComponent<Collider>()); },
       {"1 frame: Target", "1 end: Target", "2 frame: Target", "2 end: Target", "3 frame: Behind", "3 end: Behind"}},
      {"ColliderRemovedImmediately",
       [](Runtime& rt, SceneObject& target) { rt.DestroyImmediate(*target.GetComponent<Collider>()); },
       {"1 frame: Target", "1 end: Target", "2 frame: Behind", "2 end: Behind", "3 frame: Behind", "3 end: Behind"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the runtime so that it outlives the caster, which keeps a pointer to it.
    std::vector<std::string> rows;
    Runtime runtime;
    SceneObject& holder = runtime.CreateObject("Holder");
    SceneObject& target = Sphere(runtime, "Target", {0, 0, 5});
    target.SetParent(&holder);
    // With something behind the target, a removed target shows as a different name and not just as
    // a miss, which proves that the cast itself still works.
    Sphere(runtime, "Behind", {0, 0, 10});
    auto& caster = runtime.CreateObject("Caster").AddComponent<Caster>();
    caster.rows = &rows;
    caster.beforeCast = [&](int frame) {
      // The target is touched in frame 2 alone, while it still exists. The captured reference must
      // not be used in later frames.
      if (frame == 2) c.remove(runtime, target);
    };
    for (int frame = 0; frame < 3; ++frame) runtime.Step(kStep);
    EXPECT_THAT(rows, ElementsAreArray(c.expected));
    // Only the sphere behind is left in the count, so the removed collider has left the system and
    // is not merely skipped by casts.
    EXPECT_EQ(runtime.GetSystem<PhysicsSystem>().ColliderCount(), 1u);
  }
}

TEST(RaycastRegistry, TemplateCollidersJoinOnlyThroughTheirCopies) {
  Runtime runtime;
  ObjectTemplate pin("Pin");
  pin.Root().AddComponent<SphereCollider>().radius = 2.0f;
  pin.AddChild(pin.Root(), "Head").AddComponent<BoxCollider>();
  // FindSystem can answer null, while GetSystem returns a reference, so only the first can show
  // that building the template brought no physics system into being.
  EXPECT_EQ(runtime.FindSystem<PhysicsSystem>(), nullptr) << "a template's collider runs no creation step";

  SceneObject& copy = runtime.Instantiate(pin, Vec3(0, 0, 10), QuatIdentity());
  runtime.Step(kStep);
  // The copy brings two colliders, one on its root and one on the child named Head. The template's
  // own pair is not counted.
  EXPECT_EQ(runtime.GetSystem<PhysicsSystem>().ColliderCount(), 2u);
  RaycastHit hit;
  ASSERT_TRUE(physics::Raycast(kAlongZ, hit));
  // Comparing addresses shows that the hit belongs to the copy's root and not to the template. Its
  // surface is at 10 - 2 = 8.
  EXPECT_EQ(&hit.collider->Owner(), &copy);
  EXPECT_FLOAT_EQ(hit.distance, 8.0f) << "the copy keeps the template's radius";

  // A scene load takes the colliders of the old scene with it.
  runtime.RegisterScene(1, "Empty", [](Runtime&) {});
  // The count is checked after the next Step. The new scene creates nothing, so any collider still
  // counted would be left over from the old one.
  runtime.LoadScene(1);
  runtime.Step(kStep);
  EXPECT_EQ(runtime.GetSystem<PhysicsSystem>().ColliderCount(), 0u);
  EXPECT_FALSE(physics::Raycast(kAlongZ, hit));
}

}  // namespace
}  // namespace engine
