// How much of the last image a frame may keep: nothing changed keeps it all, a change of one object
// redraws the pixels it covered and covers (and, for a caster, where its shadow fell and falls), a change
// of the camera, the light or the lighting redraws everything.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/redraw_plan.h"
#include "engine/render/render_settings.h"
#include "engine/render/scene_fingerprint.h"
#include "engine/render/screen.h"
#include "engine/render/shadow_view.h"

namespace engine {
namespace {

// Side of the square shadow map in texels. State gives it both to the shadow fit and to the frame
// state, and the two must agree for texel rectangles to match the shadow view.
constexpr int kMapSize = 1024;

// A board lying in the xy plane at z = 0 seen from z = -10, lit from above, the left and the camera's side;
// two pins stand on it.
class RedrawPlanTest : public testing::Test {
 protected:
  RedrawPlanTest() {
    // Must match the 540 by 960 viewport that State passes on, or projected points and planned
    // rectangles would not share one pixel grid.
    Screen::SetSize(540, 960);
    SceneObject& cameraObject = runtime.CreateObject("Camera");
    cameraObject.SetPosition({0, 0, -10});
    camera = &cameraObject.AddComponent<Camera>();
    SceneObject& lightObject = runtime.CreateObject("Light");
    const Vec3 d = kLightDirection;  // the light's forward axis (+z) turned onto it
    // Pitch comes from the height of the direction and yaw from its x and z. Here d is about
    // (0.40, -0.60, 0.70), which gives a pitch of about 36.7 degrees and a yaw of about 29.7.
    lightObject.SetRotation(EulerDegrees({glm::degrees(std::asin(-d.y)), glm::degrees(std::atan2(d.x, d.z)), 0.0f}));
    light = &lightObject.AddComponent<Light>();
    settings = &runtime.GetSystem<RenderSettings>();
    // The box is 0.4 deep and centred at z 0.2, which puts its near face at z = 0, the plane that
    // ShadowOf projects onto.
    board = &Add("Board", meshes::Box({6.0f, 10.0f, 0.4f}), {0, 0, 0.2f});
    pin = &Add("Pin", meshes::Sphere(0.3f), {1.0f, -2.0f, -0.3f});
    other = &Add("Other", meshes::Sphere(0.3f), {-1.5f, 3.0f, -0.3f});
  }
  // Each object gets a material created for it alone, so recolouring one pin counts as a change of
  // that pin and not of the board or the other pin.
  MeshRenderer& Add(const char* name, MeshRef mesh, Vec3 position) {
    SceneObject& object = runtime.CreateObject(name);
    object.SetPosition(position);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.sharedMaterial = Material::Create("Standard");
    return renderer;
  }
  // Takes a snapshot of the scene as it is now. The list is gathered first because the shadow view
  // is fitted to its receiver and caster bounds. Each call overwrites the list and shadow members,
  // and the tests rely on a state taken earlier still describing the earlier scene.
  FrameState State() {
    list.Gather(runtime);
    shadow = ShadowView::Fit(light->Direction(), list.ReceiverBounds(), list.CasterBounds(), kMapSize);
    return MakeFrameState(list, SettingFingerprint(camera, light, settings, {0, 0, 540, 960}), camera->ViewProjection(),
                          {0, 0, 540, 960}, &shadow, kMapSize, 4);
  }
  // The single pixel a world point lands on, as a rectangle whose right and bottom ends are
  // exclusive: screen position (270.6, 480.2) becomes {270, 480, 271, 481}.
  PixelRect At(Vec3 world) const {
    const Vec3 screen = camera->WorldToScreenPoint(world);
    const int x = static_cast<int>(screen.x), y = static_cast<int>(screen.y);
    return {x, y, x + 1, y + 1};
  }
  // Where a point's shadow falls on the board's face (z = 0), down the light.
  Vec3 ShadowOf(Vec3 point) const { return point + kLightDirection * (-point.z / kLightDirection.z); }

  static inline const Vec3 kLightDirection = glm::normalize(Vec3(0.4f, -0.6f, 0.7f));
  // Owns the scene objects, so the raw component pointers below are valid only as long as it
  // lives.
  Runtime runtime;
  DrawList list;
  ShadowView shadow;
  Camera* camera = nullptr;
  Light* light = nullptr;
  RenderSettings* settings = nullptr;
  MeshRenderer* board = nullptr;
  MeshRenderer* pin = nullptr;
  MeshRenderer* other = nullptr;
};

// A rectangle lies inside another exactly when cutting it to the other leaves it unchanged.
bool Inside(const PixelRect& point, const PixelRect& rect) {
  return point.Intersected(rect) == point;
}

TEST_F(RedrawPlanTest, EachChangeRedrawsAPartOrTheWholeAndNothingElseRedrawsAnything) {
  FrameState before = State();
  EXPECT_EQ(PlanRedraw(before, State()).kind, RedrawPlan::Kind::kNothing);
  runtime.CreateObject("Empty");  // draws nothing
  runtime.Step(1.0 / 60.0);       // time passing
  EXPECT_EQ(PlanRedraw(before, State()).kind, RedrawPlan::Kind::kNothing);

  using Kind = RedrawPlan::Kind;
  struct Change {
    const char* what;
    std::function<void()> apply;
    Kind kind;
  };
  // These run in order on one scene and are never undone, so later entries build on earlier ones:
  // "shown" needs "hidden" before it. The board is a single object like the pin, yet its colour
  // change is expected to redraw everything.
  const Change changes[] = {
      {"a pin moves",
       [&] {
         pin->Owner().Translate({0.1f, 0, 0});
       },
       Kind::kPart},
      {"a pin turns",
       [&] {
         pin->Owner().Rotate({0, 1, 0}, 10.0f);
       },
       Kind::kPart},
      {"its colour", [&] { pin->sharedMaterial->SetColor("_Color", Color(1, 0, 0)); }, Kind::kPart},
      {"its glow", [&] { pin->material()->SetColor("_EmissionColor", Color(0, 1, 0)); }, Kind::kPart},
      {"another mesh", [&] { pin->mesh = meshes::Peg(); }, Kind::kPart},
      {"its shadow", [&] { pin->castShadows = !pin->castShadows; }, Kind::kPart},
      {"hidden", [&] { pin->Owner().SetActive(false); }, Kind::kPart},
      {"shown", [&] { pin->Owner().SetActive(true); }, Kind::kPart},
      {"the board's colour", [&] { board->sharedMaterial->SetColor("_Color", Color(0, 0, 1)); }, Kind::kWhole},
      {"the camera moves",
       [&] {
         camera->Owner().Translate({0, 0, 1});
       },
       Kind::kWhole},
      {"the camera zooms", [&] { camera->fieldOfView = 40.0f; }, Kind::kWhole},
      {"the background", [&] { camera->backgroundColor = Color(1, 1, 1); }, Kind::kWhole},
      {"the light turns",
       [&] {
         light->Owner().Rotate({1, 0, 0}, 15.0f);
       },
       Kind::kWhole},
      {"the light dims", [&] { light->intensity = 0.5f; }, Kind::kWhole},
      {"the ambient", [&] { settings->ambientSkyColor = Color(1, 0, 0); }, Kind::kWhole},
  };
  for (const Change& change : changes) {
    // Taken anew for each entry, so the plan sees only that entry's change and not the ones before
    // it.
    before = State();
    change.apply();
    EXPECT_EQ(PlanRedraw(before, State()).kind, change.kind) << change.what;
  }
}

TEST_F(RedrawPlanTest, AMovedCasterRedrawsItselfAndItsShadowBeforeAndAfterButNotTheRest) {
  // At one unit off the board the shadow lands about (0.57, -0.86) away from the pin, at (1.57,
  // -2.86). In the pin's usual place, 0.3 off, it would be only about (0.17, -0.26) away and could
  // hardly be told from the pin itself.
  pin->Owner().SetPosition({1.0f, -2.0f, -1.0f});  // held up off the board
  const FrameState before = State();
  const Vec3 from = pin->Owner().Position();
  const Vec3 to = from + Vec3(0.4f, 0.6f, 0.0f);
  pin->Owner().SetPosition(to);
  const RedrawPlan plan = PlanRedraw(before, State());
  ASSERT_EQ(plan.kind, RedrawPlan::Kind::kPart);
  // A moved caster changes the shadow map too, so some of its texels have to be redrawn as well.
  EXPECT_FALSE(plan.texels.IsEmpty());
  // The old places must be redrawn to uncover what was behind the pin and under its shadow, the
  // new ones to show them there.
  for (const Vec3 point : {from, to, ShadowOf(from), ShadowOf(to)})
    EXPECT_TRUE(Inside(At(point), plan.pixels)) << point.x << ", " << point.y << ", " << point.z;
  EXPECT_FALSE(Inside(At(other->Owner().Position()), plan.pixels)) << "the pin that stayed";
  EXPECT_LT(plan.pixels.Area(), 540L * 960L / 10) << "a small part of the screen";
}

TEST_F(RedrawPlanTest, FarApartCastersRedrawTheirShadowsButNotTheBoardBetweenThem) {
  pin->Owner().SetPosition({1.5f, -3.5f, -1.0f});  // both held up off the board, far apart
  other->Owner().SetPosition({-1.5f, 3.0f, -1.0f});
  // Taken after both pins are lifted, so only the short moves that follow count as changes.
  const FrameState before = State();
  pin->Owner().Translate({0.2f, 0.3f, 0.0f});
  other->Owner().Translate({-0.2f, -0.3f, 0.0f});
  const RedrawPlan plan = PlanRedraw(before, State());
  ASSERT_EQ(plan.kind, RedrawPlan::Kind::kPart);
  // True when one of the plan's separate rectangles contains the point. That is stricter than
  // testing plan.pixels, the single rectangle around them all.
  auto held = [&](Vec3 point) {
    return std::any_of(plan.rects.begin(), plan.rects.end(), [&](const PixelRect& r) { return Inside(At(point), r); });
  };
  for (const MeshRenderer* caster : {pin, other}) {
    const Vec3 at = caster->Owner().Position();
    EXPECT_TRUE(held(ShadowOf(at))) << "the shadow of " << caster->Owner().Name();
    EXPECT_TRUE(held(at)) << caster->Owner().Name();
  }
  // The pins end at (1.7, -3.2) and (-1.7, 2.7), so the point halfway is (0, -0.25, -1), and its
  // shadow falls near (0.57, -1.11) on the board.
  const Vec3 between = ShadowOf((pin->Owner().Position() + other->Owner().Position()) * 0.5f);
  EXPECT_FALSE(held(between)) << "the board between the two shadows";
  EXPECT_TRUE(Inside(At(between), plan.pixels)) << "the one rectangle around it all holds it";
}

TEST_F(RedrawPlanTest, ATurnedItemRedrawsWhatItsOwnBoxCoversNotTheWorldBoxAroundIt) {
  // A long bar held up off the board, tipped away from the camera: the world box around it reaches from its
  // near end to above its far end, so its corner near the camera and high up lies outside what the bar covers.
  MeshRenderer& bar = Add("Bar", meshes::Box({0.2f, 3.0f, 0.2f}), {0.5f, 1.0f, -1.0f});
  bar.Owner().SetRotation(AngleAxis(45.0f, {1, 0, 0}));
  // Without a shadow the plan holds only the bar's own pixels, so the corner check below cannot be
  // upset by where a shadow falls.
  bar.castShadows = false;
  FrameState before = State();
  bar.Owner().Translate({0.05f, 0.0f, 0.0f});
  RedrawPlan plan = PlanRedraw(before, State());
  ASSERT_EQ(plan.kind, RedrawPlan::Kind::kPart);
  const Mat4& world = bar.Owner().LocalToWorld();
  // The bar is convex, so if all its turned corners are inside the rectangle, the whole bar is.
  for (const Vertex& vertex : bar.mesh->Vertices()) {
    const Vec3 point = Vec3(world * Vec4(vertex.position, 1.0f));
    EXPECT_TRUE(Inside(At(point), plan.pixels)) << point.x << ", " << point.y << ", " << point.z;
  }
  // Turned by 45 degrees, the bar reaches (1.5 + 0.1) * 0.707, about 1.13, from its centre in both
  // y and z. The world box therefore has a corner at y 2.13, z -2.13, while the bar's upper end is
  // at the far side and its near end is low.
  const MeshBounds box = bar.mesh->Bounds().Transformed(world);
  EXPECT_FALSE(Inside(At({box.max.x, box.max.y, box.min.z}), plan.pixels)) << "the world box's near top corner";

  // Lying along the light, casting: it covers a few texels of the shadow map, the world box around it many.
  const Vec3 along = glm::normalize(kLightDirection);
  // The axis that turns +y, the bar's long side, onto the light. It can be normalized only because
  // the light is not vertical, when the cross product would be zero. The angle is acos(-0.60),
  // about 127 degrees.
  const Vec3 axis = glm::cross(Vec3(0, 1, 0), along);
  bar.Owner().SetRotation(AngleAxis(glm::degrees(std::acos(along.y)), glm::normalize(axis)));
  bar.castShadows = true;
  // The bar has been turned and made a caster since the last snapshot. Without a new one those
  // changes would be part of the plan too.
  before = State();
  bar.Owner().Translate({0.05f, 0.0f, 0.0f});
  const FrameState now = State();
  plan = PlanRedraw(before, now);
  ASSERT_EQ(plan.kind, RedrawPlan::Kind::kPart);
  // The plan covers the bar's texels both before and after the move, and must still come to less
  // than a quarter of what the world box covers after it alone.
  EXPECT_LT(4 * plan.texels.Area(), now.TexelRect(bar.mesh->Bounds().Transformed(bar.Owner().LocalToWorld())).Area());
}

TEST_F(RedrawPlanTest, WhatCastsNoShadowRedrawsOnlyItself) {
  pin->castShadows = false;
  // Lifted so that the point where a shadow would fall, about (1.97, -2.86) after the move, lies
  // well away from the pin's own pixels.
  pin->Owner().SetPosition({1.0f, -2.0f, -1.0f});
  const FrameState before = State();
  pin->Owner().Translate({0.4f, 0.0f, 0.0f});
  const RedrawPlan plan = PlanRedraw(before, State());
  ASSERT_EQ(plan.kind, RedrawPlan::Kind::kPart);
  EXPECT_TRUE(plan.texels.IsEmpty());
  EXPECT_FALSE(Inside(At(ShadowOf(pin->Owner().Position())), plan.pixels));
}

TEST_F(RedrawPlanTest, ChangesAllOverTheScreenRedrawTheWhole) {
  const FrameState before = State();
  // The board reaches 3 units sideways and 5 up and down from its centre, so the pins go to
  // opposite corners of it.
  pin->Owner().SetPosition({-2.5f, -4.5f, -0.3f});
  other->Owner().SetPosition({2.5f, 4.5f, -0.3f});  // together they span the board
  EXPECT_EQ(PlanRedraw(before, State()).kind, RedrawPlan::Kind::kWhole);
}

TEST_F(RedrawPlanTest, FarApartMoversRedrawTwoRectanglesThatHoldThemAndNotWhatLiesBetween) {
  // With no shadows, the only areas to redraw are the pins' own.
  for (MeshRenderer* mover : {pin, other}) mover->castShadows = false;
  const FrameState before = State();
  const Vec3 pinTo = pin->Owner().Position() + Vec3(0.3f, 0.0f, 0.0f);
  const Vec3 otherTo = other->Owner().Position() + Vec3(0.0f, -0.3f, 0.0f);
  pin->Owner().SetPosition(pinTo);
  other->Owner().SetPosition(otherTo);
  const RedrawPlan plan = PlanRedraw(before, State());
  ASSERT_EQ(plan.kind, RedrawPlan::Kind::kPart);
  // Each pin moves only 0.3, so its old and new places share one rectangle, which makes one for
  // each pin.
  ASSERT_EQ(plan.rects.size(), 2u);
  EXPECT_FALSE(plan.rects[0].Overlaps(plan.rects[1]));
  for (const Vec3 point : {pinTo, otherTo}) {
    const bool held = Inside(At(point), plan.rects[0]) || Inside(At(point), plan.rects[1]);
    EXPECT_TRUE(held) << point.x << ", " << point.y;
    EXPECT_TRUE(Inside(At(point), plan.pixels));
  }
  // Halfway between (1.3, -2.0) and (-1.5, 2.7), at about (-0.1, 0.35), where neither pin has
  // been.
  const Vec3 between = (pinTo + otherTo) * 0.5f;
  EXPECT_FALSE(Inside(At(between), plan.rects[0]) || Inside(At(between), plan.rects[1]));
  EXPECT_TRUE(Inside(At(between), plan.pixels)) << "the one rectangle around them holds it";
}

TEST(MergeRectsTest, OverlappingBoxesMergeThenTheCheapestPairsUntilFewAreLeft) {
  struct Case {
    const char* what;
    std::vector<PixelRect> boxes;
    // The upper limit on how many rectangles may be returned. Overlapping boxes merge even when
    // the count is below it.
    std::size_t most;
    std::vector<PixelRect> rects;  // in any order
  };
  // In the case that grows over a third, the last box overlaps the first two and joins them into
  // {0, 0, 30, 30}. That now covers {12, 0, 18, 4}, which overlapped nothing at first, so one pass
  // over the original boxes is not enough. In the case above the limit, joining the first two
  // gives 22 * 10 = 220 pixels for boxes that cover 200, so it adds only 20, far less than any
  // other pair.
  const Case cases[] = {
      {"nothing", {}, 4, {}},
      {"empty boxes are dropped", {{5, 5, 5, 9}, {0, 0, 10, 10}}, 4, {{0, 0, 10, 10}}},
      {"two far apart stay two", {{0, 0, 10, 10}, {100, 100, 110, 110}}, 4, {{0, 0, 10, 10}, {100, 100, 110, 110}}},
      {"touching edges do not overlap", {{0, 0, 10, 10}, {10, 0, 20, 10}}, 4, {{0, 0, 10, 10}, {10, 0, 20, 10}}},
      {"overlapping merge", {{0, 0, 10, 10}, {5, 5, 15, 15}}, 4, {{0, 0, 15, 15}}},
      {"a merge that grows over a third takes it in",
       {{0, 0, 10, 10}, {20, 20, 30, 30}, {12, 0, 18, 4}, {8, 8, 22, 22}},
       4,
       {{0, 0, 30, 30}}},
      {"above the limit the pair that adds least merges",
       {{0, 0, 10, 10}, {12, 0, 22, 10}, {200, 200, 210, 210}, {0, 300, 10, 310}},
       3,
       {{0, 0, 22, 10}, {200, 200, 210, 210}, {0, 300, 10, 310}}},
      {"down to one", {{0, 0, 10, 10}, {50, 50, 60, 60}, {0, 90, 5, 95}}, 1, {{0, 0, 60, 95}}},
  };
  for (const Case& c : cases) {
    std::vector<PixelRect> rects = MergeRects(c.boxes, c.most);
    // The order of the result is left open, so both lists are sorted by their corners before they
    // are compared.
    auto order = [](const PixelRect& a, const PixelRect& b) {
      return std::tie(a.x0, a.y0, a.x1, a.y1) < std::tie(b.x0, b.y0, b.x1, b.y1);
    };
    std::vector<PixelRect> expected = c.rects;
    std::sort(rects.begin(), rects.end(), order);
    std::sort(expected.begin(), expected.end(), order);
    EXPECT_EQ(rects, expected) << c.what;
    // Checks each pair once. Two rectangles that overlap would have the shared pixels redrawn
    // twice.
    for (std::size_t a = 0; a < rects.size(); ++a)
      for (std::size_t b = a + 1; b < rects.size(); ++b) EXPECT_FALSE(rects[a].Overlaps(rects[b])) << c.what;
  }
}

TEST_F(RedrawPlanTest, ManySmallChangesAreAPartUntilTheyTogetherCoverMoreThanTheFraction) {
  board->Owner().SetActive(false);
  std::vector<MeshRenderer*> movers = {pin, other};
  // Eight more spheres from x -2.5 to 2.4 in steps of 0.7, alternately near the bottom at y -4 and
  // near the top at y 4, so that one rectangle around them all is mostly unchanged screen.
  for (int i = 0; i < 8; ++i)
    movers.push_back(
        &Add("More", meshes::Sphere(0.3f), {-2.5f + 0.7f * static_cast<float>(i), (i % 2) ? 4.0f : -4.0f, -0.3f}));
  for (MeshRenderer* mover : movers) mover->castShadows = false;
  const FrameState before = State();
  for (MeshRenderer* mover : movers) mover->Owner().Translate({0.0f, 0.2f, 0.0f});
  const FrameState now = State();
  const RedrawPlan plan = PlanRedraw(before, now);
  ASSERT_EQ(plan.kind, RedrawPlan::Kind::kPart) << "ten spheres cover little of the screen";
  EXPECT_LE(plan.rects.size(), RedrawPlan::kMostRects);
  EXPECT_GT(plan.rects.size(), 1u);
  long area = 0;
  // The areas can simply be added up because the rectangles do not overlap.
  for (const PixelRect& rect : plan.rects) area += rect.Area();
  EXPECT_LT(area, plan.pixels.Area()) << "less than the one rectangle around them all";
  // The same changes drawn whole once their rectangles cover more than the fraction given.
  const double fraction = static_cast<double>(area) / (540.0 * 960.0);
  // The limits are set one percent above and below the area measured, so the test holds whatever
  // that area is. For example, 51840 of the 518400 pixels would be a fraction of 0.1, tried
  // against 0.101 and 0.099. The margin also absorbs the rounding to float.
  EXPECT_EQ(PlanRedraw(before, now, static_cast<float>(fraction * 1.01)).kind, RedrawPlan::Kind::kPart);
  EXPECT_EQ(PlanRedraw(before, now, static_cast<float>(fraction * 0.99)).kind, RedrawPlan::Kind::kWhole);
}

TEST_F(RedrawPlanTest, ABoxReachingBehindTheCameraCoversTheWholeView) {
  const FrameState state = State();
  // The camera is at z -10 and the box runs from -11 to -9, so some of its corners are behind the
  // camera, where projecting them gives no usable screen position. The full viewport is the answer
  // that cannot miss a pixel.
  const MeshBounds around{{-1, -1, -11}, {1, 1, -9}};  // the camera sits inside it
  EXPECT_EQ(state.ScreenRect(around), state.viewport);
  // In front of the camera, 15 units away at its near side, but at least 20 units off in both x
  // and y. Its rectangle is cut to the viewport, which leaves nothing.
  const MeshBounds outside{{20, 20, 5}, {21, 21, 6}};  // far off to the side
  EXPECT_TRUE(state.ScreenRect(outside).IsEmpty());
}

}  // namespace
}  // namespace engine
