// How much of the last image a frame may keep: nothing changed keeps it all, a change of one object
// redraws the pixels it covered and covers (and, for a caster, where its shadow fell and falls), a change
// of the camera, the light or the lighting redraws everything.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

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

// The shadow view is fitted and the frame state made with this same size, so both speak of the
// same texels.
constexpr int kMapSize = 1024;

// A board lying in the xy plane at z = 0 seen from z = -10, lit from above, the left and the camera's side;
// two pins stand on it.
class RedrawPlanTest : public testing::Test {
 protected:
  RedrawPlanTest() {
    Screen::SetSize(540, 960);
    SceneObject& cameraObject = runtime.CreateObject("Camera");
    cameraObject.SetPosition({0, 0, -10});
    camera = &cameraObject.AddComponent<Camera>();
    SceneObject& lightObject = runtime.CreateObject("Light");
    const Vec3 d = kLightDirection;  // the light's forward axis (+z) turned onto it
    // Pitch comes from the downward part and yaw from x and z, here about 36.7 and 29.7 degrees. A
    // roll would not move the forward axis, so it stays 0.
    lightObject.SetRotation(EulerDegrees({glm::degrees(std::asin(-d.y)), glm::degrees(std::atan2(d.x, d.z)), 0.0f}));
    light = &lightObject.AddComponent<Light>();
    settings = &runtime.GetSystem<RenderSettings>();
    // With a thickness of 0.4, the centre at z = 0.2 puts the near face at z = 0, the plane
    // ShadowOf assumes. The spheres of radius 0.3 at z = -0.3 just touch it.
    board = &Add("Board", meshes::Box({6.0f, 10.0f, 0.4f}), {0, 0, 0.2f});
    pin = &Add("Pin", meshes::Sphere(0.3f), {1.0f, -2.0f, -0.3f});
    other = &Add("Other", meshes::Sphere(0.3f), {-1.5f, 3.0f, -0.3f});
  }
  MeshRenderer& Add(const char* name, MeshRef mesh, Vec3 position) {
    SceneObject& object = runtime.CreateObject(name);
    object.SetPosition(position);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = std::move(mesh);
    // Each renderer gets its own material, so recolouring one object leaves the others unchanged.
    renderer.sharedMaterial = Material::Create("Standard");
    return renderer;
  }
  // Captures the scene as it is now; a test takes one state before a change and one after, and
  // hands both to PlanRedraw. Gathering comes first because the shadow view is fitted to the
  // list's bounds.
  FrameState State() {
    list.Gather(runtime);
    shadow = ShadowView::Fit(light->Direction(), list.ReceiverBounds(), list.CasterBounds(), kMapSize);
    return MakeFrameState(list, SettingFingerprint(camera, light, settings, {0, 0, 540, 960}),
                          camera->ViewProjection(), {0, 0, 540, 960}, &shadow, kMapSize, 4);
  }
  PixelRect At(Vec3 world) const {
    const Vec3 screen = camera->WorldToScreenPoint(world);
    const int x = static_cast<int>(screen.x), y = static_cast<int>(screen.y);
    // One pixel as a rectangle whose right and bottom ends are exclusive.
    return {x, y, x + 1, y + 1};
  }
  // Where a point's shadow falls on the board's face (z = 0), down the light.
  Vec3 ShadowOf(Vec3 point) const { return point + kLightDirection * (-point.z / kLightDirection.z); }

  // ShadowOf divides by z, so z must not be 0. The point (1, -2, -1) moves 1/0.7 times (0.4, -0.6,
  // 0.7) and lands at about (1.57, -2.86, 0).
  static inline const Vec3 kLightDirection = glm::normalize(Vec3(0.4f, -0.6f, 0.7f));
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

bool Inside(const PixelRect& point, const PixelRect& rect) {
  // Clipping leaves the point unchanged only if it lies wholly within the rectangle.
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
  // The changes pile up on one scene, so their order matters: "shown" changes something only
  // because "hidden" ran just before it. The board's colour belongs to one object, but the board
  // is so large on screen that the whole is redrawn.
  const Change changes[] = {
      {"a pin moves", [&] { pin->Owner().Translate({0.1f, 0, 0}); }, Kind::kPart},
      {"a pin turns", [&] { pin->Owner().Rotate({0, 1, 0}, 10.0f); }, Kind::kPart},
      {"its colour", [&] { pin->sharedMaterial->SetColor("_Color", Color(1, 0, 0)); }, Kind::kPart},
      {"its glow", [&] { pin->material()->SetColor("_EmissionColor", Color(0, 1, 0)); }, Kind::kPart},
      {"another mesh", [&] { pin->mesh = meshes::Peg(); }, Kind::kPart},
      {"its shadow", [&] { pin->castShadows = !pin->castShadows; }, Kind::kPart},
      {"hidden", [&] { pin->Owner().SetActive(false); }, Kind::kPart},
      {"shown", [&] { pin->Owner().SetActive(true); }, Kind::kPart},
      {"the board's colour", [&] { board->sharedMaterial->SetColor("_Color", Color(0, 0, 1)); }, Kind::kWhole},
      {"the camera moves", [&] { camera->Owner().Translate({0, 0, 1}); }, Kind::kWhole},
      {"the camera zooms", [&] { camera->fieldOfView = 40.0f; }, Kind::kWhole},
      {"the background", [&] { camera->backgroundColor = Color(1, 1, 1); }, Kind::kWhole},
      {"the light turns", [&] { light->Owner().Rotate({1, 0, 0}, 15.0f); }, Kind::kWhole},
      {"the light dims", [&] { light->intensity = 0.5f; }, Kind::kWhole},
      {"the ambient", [&] { settings->ambientSkyColor = Color(1, 0, 0); }, Kind::kWhole},
  };
  for (const Change& change : changes) {
    // Taken anew each time, so a change is compared with the scene just before it and not with all
    // the earlier changes as well.
    before = State();
    change.apply();
    EXPECT_EQ(PlanRedraw(before, State()).kind, change.kind) << change.what;
  }
}

TEST_F(RedrawPlanTest, AMovedCasterRedrawsItselfAndItsShadowBeforeAndAfterButNotTheRest) {
  // At this height the shadow falls clear of the pin, so the plan has to cover two separate
  // places.
  pin->Owner().SetPosition({1.0f, -2.0f, -1.0f});  // held up off the board
  const FrameState before = State();
  const Vec3 from = pin->Owner().Position();
  const Vec3 to = from + Vec3(0.4f, 0.6f, 0.0f);
  pin->Owner().SetPosition(to);
  const RedrawPlan plan = PlanRedraw(before, State());
  ASSERT_EQ(plan.kind, RedrawPlan::Kind::kPart);
  // The pin casts a shadow, so part of the shadow map has to be drawn again too.
  EXPECT_FALSE(plan.texels.IsEmpty());
  for (const Vec3 point : {from, to, ShadowOf(from), ShadowOf(to)})
    EXPECT_TRUE(Inside(At(point), plan.pixels)) << point.x << ", " << point.y << ", " << point.z;
  EXPECT_FALSE(Inside(At(other->Owner().Position()), plan.pixels)) << "the pin that stayed";
  // The limit is a tenth of 518,400 pixels, that is 51,840.
  EXPECT_LT(plan.pixels.Area(), 540L * 960L / 10) << "a small part of the screen";
}

TEST_F(RedrawPlanTest, WhatCastsNoShadowRedrawsOnlyItself) {
  // Switched off before the first state is taken, so that the move is the only difference between
  // the two.
  pin->castShadows = false;
  pin->Owner().SetPosition({1.0f, -2.0f, -1.0f});
  const FrameState before = State();
  pin->Owner().Translate({0.4f, 0.0f, 0.0f});
  const RedrawPlan plan = PlanRedraw(before, State());
  ASSERT_EQ(plan.kind, RedrawPlan::Kind::kPart);
  EXPECT_TRUE(plan.texels.IsEmpty());
  // This is where the shadow would fall if there were one, about (1.97, -2.86) for a pin now at
  // (1.4, -2). That is well outside its radius of 0.3.
  EXPECT_FALSE(Inside(At(ShadowOf(pin->Owner().Position())), plan.pixels));
}

TEST_F(RedrawPlanTest, ChangesAllOverTheScreenRedrawTheWhole) {
  const FrameState before = State();
  // Each pin is small, but the plan holds a single pixel rectangle, and one that reaches both
  // opposite corners takes in the middle as well.
  pin->Owner().SetPosition({-2.5f, -4.5f, -0.3f});
  other->Owner().SetPosition({2.5f, 4.5f, -0.3f});  // together they span the board
  EXPECT_EQ(PlanRedraw(before, State()).kind, RedrawPlan::Kind::kWhole);
}

TEST_F(RedrawPlanTest, ABoxReachingBehindTheCameraCoversTheWholeView) {
  const FrameState state = State();
  // The camera is at z = -10 and the box runs from -11 to -9. Corners behind the camera have no
  // usable screen position, so the rectangle falls back to the full viewport.
  const MeshBounds around{{-1, -1, -11}, {1, 1, -9}};  // the camera sits inside it
  EXPECT_EQ(state.ScreenRect(around), state.viewport);
  // This box lies wholly in front of the camera, so it can be projected, and nothing of it remains
  // within the viewport.
  const MeshBounds outside{{20, 20, 5}, {21, 21, 6}};  // far off to the side
  EXPECT_TRUE(state.ScreenRect(outside).IsEmpty());
}

}  // namespace
}  // namespace engine
