// Camera maths: the fixed screen conventions, round trips between screen and world for every kind of
// camera, the matrices the renderer uses agreeing with the direct conversions, and Camera::Main().
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "tests/engine/render/main_handover.h"

namespace engine {
namespace {

constexpr float kPixelTolerance = 2e-3f;
constexpr float kWorldTolerance = 2e-4f;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::SetSize(540, 960); }
  void TearDown() override { Screen::SetSize(540, 960); }

  Camera& MakeCamera(Vec3 position, SceneObject* parent = nullptr) {
    SceneObject& object = runtime.CreateObject("Camera", parent);
    object.SetPosition(position);
    return object.AddComponent<Camera>();
  }

  Runtime runtime;
};

TEST_F(CameraTest, FixedScreenConventionsOfAnUnrotatedCamera) {
  Camera& camera = MakeCamera({0, 0, -10});
  runtime.Step(1.0 / 60);

  // The screen centre at depth 10 lies on the plane z = 0, straight ahead.
  ExpectNear(camera.ScreenToWorldPoint({270, 480, 10}), {0, 0, 0}, kWorldTolerance, "centre");
  ExpectNear(camera.WorldToScreenPoint({0, 0, 0}), {270, 480, 10}, kPixelTolerance, "origin");

  // +x is to the right of the centre, +y above it (bottom-left origin).
  EXPECT_GT(camera.WorldToScreenPoint({1, 0, 0}).x, 270.0f);
  EXPECT_NEAR(camera.WorldToScreenPoint({1, 0, 0}).y, 480.0f, kPixelTolerance);
  EXPECT_GT(camera.WorldToScreenPoint({0, 1, 0}).y, 480.0f);
  EXPECT_NEAR(camera.WorldToScreenPoint({0, 1, 0}).x, 270.0f, kPixelTolerance);

  // The vertical field of view spans the screen height: 60 degrees, 10 units away.
  const float halfHeight = 10.0f * std::tan(glm::radians(30.0f));
  const float halfWidth = halfHeight * 540.0f / 960.0f;
  ExpectNear(camera.WorldToScreenPoint({halfWidth, halfHeight, 0}), {540, 960, 10}, kPixelTolerance, "top right");
  ExpectNear(camera.ScreenToWorldPoint({0, 0, 10}), {-halfWidth, -halfHeight, 0}, kWorldTolerance, "bottom left");

  // The depth is measured along the view direction, not along the ray: a corner point at depth 10 is
  // still on z = 0.
  EXPECT_NEAR(camera.ScreenToWorldPoint({540, 960, 10}).z, 0.0f, kWorldTolerance);

  // A point behind the camera reports a negative depth.
  EXPECT_NEAR(camera.WorldToScreenPoint({0, 0, -12}).z, -2.0f, kWorldTolerance);
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
  Camera& camera = MakeCamera({1, 2, -10});
  camera.orthographic = true;
  camera.orthographicSize = 4.0f;

  const float halfWidth = 4.0f * 540.0f / 960.0f;
  ExpectNear(camera.WorldToScreenPoint({1 + halfWidth, 6, 3}), {540, 960, 13}, kPixelTolerance, "top right");
  // Depth does not change where a point lands.
  ExpectNear(camera.ScreenToWorldPoint({0, 0, 1}), {1 - halfWidth, -2, -9}, kWorldTolerance, "near");
  ExpectNear(camera.ScreenToWorldPoint({0, 0, 50}), {1 - halfWidth, -2, 40}, kWorldTolerance, "far");

  const Ray ray = camera.ScreenPointToRay({540, 480});
  ExpectNear(ray.direction, {0, 0, 1}, kWorldTolerance, "parallel rays");
  ExpectNear(ray.At(10), {1 + halfWidth, 2, 0}, kWorldTolerance, "distance along the ray is depth");
}

TEST_F(CameraTest, PixelRectAndAspectFollowTheViewport) {
  Camera& camera = MakeCamera({0, 0, -10});
  camera.rect = {0.5f, 0.25f, 0.5f, 0.5f};
  Screen::SetSize(800, 600);
  EXPECT_EQ(camera.PixelRect(), Vec4(400, 150, 400, 300));
  EXPECT_FLOAT_EQ(camera.Aspect(), 400.0f / 300.0f);
  // The view's centre is the viewport's centre, not the screen's.
  ExpectNear(camera.WorldToScreenPoint({0, 0, 0}), {600, 300, 10}, kPixelTolerance, "viewport centre");
}

// Every kind of camera: the round trips and the rays must hold for each.
struct CameraCase {
  const char* name;
  bool orthographic;
  Vec3 position;      // world position (for a parented camera: the local one)
  Vec3 eulerDegrees;  // own rotation
  bool parented;      // under a moved, turned and scaled parent
  Vec4 rect;
};

void PrintTo(const CameraCase& c, std::ostream* os) {
  *os << c.name;
}

class CameraKinds : public CameraTest, public ::testing::WithParamInterface<CameraCase> {
 protected:
  Camera& Build() {
    const CameraCase& c = GetParam();
    SceneObject* parent = nullptr;
    if (c.parented) {
      parent = &runtime.CreateObject("Rig");
      parent->SetPosition({3, -2, 5});
      parent->SetRotation(EulerDegrees({0, 120, 15}));
      parent->SetLocalScale({2, 2, 2});  // the view ignores scale
    }
    Camera& camera = MakeCamera({0, 0, 0}, parent);
    camera.Owner().SetLocalPosition(c.position);
    camera.Owner().SetLocalRotation(EulerDegrees(c.eulerDegrees));
    camera.orthographic = c.orthographic;
    camera.orthographicSize = 3.0f;
    camera.fieldOfView = 50.0f;
    camera.rect = c.rect;
    return camera;
  }
};

TEST_P(CameraKinds, ScreenToWorldAndBackIsTheIdentity) {
  Camera& camera = Build();
  const Vec4 pixels = camera.PixelRect();
  for (Vec2 fraction : {Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(1, 1), Vec2(0.1f, 0.8f), Vec2(0.93f, 0.27f)}) {
    for (float distance : {0.5f, 7.5f, 40.0f}) {
      const Vec3 screen(pixels.x + fraction.x * pixels.z, pixels.y + fraction.y * pixels.w, distance);
      const Vec3 world = camera.ScreenToWorldPoint(screen);
      ExpectNear(camera.WorldToScreenPoint(world), screen, kPixelTolerance * distance, "screen → world → screen");
      // The depth is the distance along the view direction.
      EXPECT_NEAR(glm::dot(world - camera.Owner().Position(), camera.Owner().Forward()), distance,
                  kWorldTolerance * distance);
    }
  }
}

TEST_P(CameraKinds, RaysThroughProjectedPointsHitThePoint) {
  Camera& camera = Build();
  const Vec3 eye = camera.Owner().Position();
  const Vec3 forward = camera.Owner().Forward();
  const Vec3 right = camera.Owner().Right();
  const Vec3 up = camera.Owner().Up();
  for (Vec3 offset : {Vec3(0, 0, 5), Vec3(1, -0.5f, 3), Vec3(-2, 1.5f, 12), Vec3(0.3f, 0.2f, 0.8f)}) {
    const Vec3 world = eye + right * offset.x + up * offset.y + forward * offset.z;
    const Vec3 screen = camera.WorldToScreenPoint(world);
    EXPECT_NEAR(screen.z, offset.z, kWorldTolerance);
    ExpectNear(camera.ScreenToWorldPoint(screen), world, kWorldTolerance * offset.z, "world → screen → world");

    const Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    if (!GetParam().orthographic) ExpectNear(ray.origin, eye, kWorldTolerance, "starts at the camera");
    const float along = glm::dot(world - ray.origin, ray.direction);
    EXPECT_GT(along, 0.0f);
    ExpectNear(ray.At(along), world, kWorldTolerance * offset.z, "the ray passes through the point");
  }
}

TEST_P(CameraKinds, MatricesAgreeWithTheConversions) {
  Camera& camera = Build();
  const Vec4 pixels = camera.PixelRect();
  const Vec3 world = camera.ScreenToWorldPoint({pixels.x + 0.3f * pixels.z, pixels.y + 0.6f * pixels.w, 9.0f});

  // GL eye space looks down -z: a point 9 ahead has eye z -9.
  const Vec4 eyePoint = camera.ViewMatrix() * Vec4(world, 1.0f);
  EXPECT_NEAR(eyePoint.z, -9.0f, kWorldTolerance * 9);

  const Vec4 clip = camera.ViewProjection() * Vec4(world, 1.0f);
  const Vec3 ndc = Vec3(clip) / clip.w;
  EXPECT_NEAR(ndc.x, 0.3f * 2 - 1, 1e-4f);
  EXPECT_NEAR(ndc.y, 0.6f * 2 - 1, 1e-4f);
  EXPECT_GT(ndc.z, -1.0f);  // between the clip planes
  EXPECT_LT(ndc.z, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Camera, CameraKinds,
    ::testing::Values(CameraCase{"Perspective", false, {0, 0, -10}, {0, 0, 0}, false, {0, 0, 1, 1}},
                      CameraCase{"PerspectiveRotated", false, {2, 3, -8}, {20, -35, 10}, false, {0, 0, 1, 1}},
                      CameraCase{"PerspectiveParented", false, {1, 0.5f, -4}, {-10, 30, 0}, true, {0, 0, 1, 1}},
                      CameraCase{"PerspectiveViewport", false, {0, 1, -6}, {5, 5, 0}, false, {0.25f, 0.1f, 0.5f, 0.8f}},
                      CameraCase{"Orthographic", true, {0, 0, -10}, {0, 0, 0}, false, {0, 0, 1, 1}},
                      CameraCase{"OrthographicRotated", true, {-1, 2, -7}, {40, 60, -20}, false, {0, 0, 1, 1}},
                      CameraCase{
                          "OrthographicParented", true, {0, 0, -3}, {0, -45, 0}, true, {0.1f, 0.2f, 0.6f, 0.7f}}),
    [](const auto& kind) { return std::string(kind.param.name); });

TEST_F(CameraTest, MainIsTheFirstActiveAndEnabledCameraInCreationOrder) {
  Camera& disabled = MakeCamera({0, 0, 0});
  disabled.SetEnabled(false);
  Camera& inactive = MakeCamera({0, 0, 0});
  inactive.Owner().SetActive(false);
  Camera& first = MakeCamera({0, 0, 0});
  Camera& second = MakeCamera({0, 0, 0});
  EXPECT_EQ(Camera::Main(), &first);

  first.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), &second);
  inactive.Owner().SetActive(true);
  EXPECT_EQ(Camera::Main(), &inactive);

  runtime.Destroy(inactive.Owner());
  runtime.Destroy(second.Owner());
  runtime.Step(1.0 / 60);
  EXPECT_EQ(Camera::Main(), nullptr);
}

// The main camera handed over (tests/engine/render/main_handover.h has the cases).
class CameraHandover : public ::testing::TestWithParam<main_handover::HandoverCase> {
 protected:
  Runtime runtime;
};

TEST_P(CameraHandover, MainFollowsTheFirstActiveAndEnabledCamera) {
  main_handover::Play<Camera>(runtime, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Camera, CameraHandover, ::testing::ValuesIn(main_handover::Cases()), main_handover::CaseName);

// A camera that has not run its creation step yet counts already: a scene builder sets its camera up
// through Main(), and a component copied along with a camera finds it in its creation step.
TEST_F(CameraTest, MainCountsCamerasBeforeTheirCreationStep) {
  main_handover::PlayCreation<Camera>(runtime);
}

TEST(CameraMain, IsNullWithoutARuntime) {
  EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
}  // namespace engine
