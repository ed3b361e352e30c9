// A window, a GL context and the real renderer for rendered tests, with small scene-building helpers.
// Tests skip themselves when no display (or no GL) is there.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_settings.h"
#include "engine/sdl/application.h"

namespace engine::testing {

class RenderFixture : public ::testing::Test {
 public:
  // Opens the window; a test calls it first (a landscape window needs other options).
  bool Open(ApplicationOptions options = {}) {
    options.window.vsync = false;
    app = std::make_unique<Application>(options);
    return app->Init();
  }
  void SetUp() override {
    if (!Open()) GTEST_SKIP() << "no display or GL context could be opened (is DISPLAY set / Xvfb running?)";
  }
  void TearDown() override { app.reset(); }

  // Loads a scene built by `build` and draws `frames` frames (the first one uploads, the next are steady).
  void Show(std::function<void(Runtime&)> build, int frames = 2) {
    Runtime& runtime = app->GetRuntime();
    runtime.RegisterScene(0, "Test", std::move(build));
    runtime.LoadScene(0);
    for (int i = 0; i < frames; ++i) Frame();
  }
  // One frame stepped and left in the back buffer for reading, the frame before it shown.
  void Frame() {
    if (stepped) app->Present();
    app->Step(1.0 / 60.0);
    stepped = true;
  }
  Renderer& GetRenderer() { return app->GetRenderer(); }
  Runtime& GetRuntime() { return app->GetRuntime(); }

  Color PixelAt(Vec3 world) {
    const Vec3 screen = Camera::Main()->WorldToScreenPoint(world);
    return GetRenderer().ReadPixel(Vec2(screen));
  }

  std::unique_ptr<Application> app;
  bool stepped = false;
};

inline float Luminance(Color c) {
  return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

inline MaterialRef Matte(Color color) {
  MaterialRef material = Material::Create("Standard");
  material->SetColor("_Color", color);
  material->SetFloat("_Glossiness", 0.0f);
  return material;
}

inline MeshRenderer& AddMesh(Runtime& runtime, const char* name, MeshRef mesh, MaterialRef material, Vec3 position,
                             float scale = 1.0f) {
  SceneObject& object = runtime.CreateObject(name);
  object.SetPosition(position);
  object.SetLocalScale(Vec3(scale));
  auto& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = std::move(mesh);
  renderer.sharedMaterial = std::move(material);
  return renderer;
}

// Rotation whose forward axis (+z) points along direction.
inline Quat LookAlong(Vec3 direction) {
  const Vec3 d = glm::normalize(direction);
  return EulerDegrees({glm::degrees(std::asin(-d.y)), glm::degrees(std::atan2(d.x, d.z)), 0.0f});
}

inline Camera& AddCamera(Runtime& runtime, Vec3 position, Vec3 target) {
  SceneObject& object = runtime.CreateObject("Camera");
  object.SetPosition(position);
  object.SetRotation(LookAlong(target - position));
  auto& camera = object.AddComponent<Camera>();
  camera.backgroundColor = Color(0.0f, 0.0f, 0.0f);
  return camera;
}

inline Light& AddLight(Runtime& runtime, Vec3 direction, float intensity = 1.0f) {
  SceneObject& object = runtime.CreateObject("Light");
  object.SetRotation(LookAlong(direction));
  auto& light = object.AddComponent<Light>();
  light.intensity = intensity;
  return light;
}

inline void NoAmbient(Runtime& runtime) {
  auto& settings = runtime.GetSystem<RenderSettings>();
  settings.ambientSkyColor = Color::Black();
  settings.ambientGroundColor = Color::Black();
}

}  // namespace engine::testing
