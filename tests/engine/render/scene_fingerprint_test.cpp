// The scene's fingerprint decides whether the renderer may reuse the last image: every change that
// shows must change it, and nothing else may.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_settings.h"
#include "engine/render/scene_fingerprint.h"

namespace engine {
namespace {

// Checks the digest against one small scene: a camera, a light and a single pin with a mesh and a
// material. The fixture keeps pointers to the parts the test alters, and each digest is taken from
// the scene as it stands at that moment. The test first shows that repeats, an empty object and a
// time step leave the value alone, then applies visible changes one on top of another.
class SceneFingerprintTest : public testing::Test {
 protected:
  SceneFingerprintTest() {
    SceneObject& cameraObject = runtime.CreateObject("Camera");
    cameraObject.SetPosition({0, 5, -5});
    camera = &cameraObject.AddComponent<Camera>();
    light = &runtime.CreateObject("Light").AddComponent<Light>();
    settings = &runtime.GetSystem<RenderSettings>();
    SceneObject& pinObject = runtime.CreateObject("Pin");
    pin = &pinObject.AddComponent<MeshRenderer>();
    pin->mesh = meshes::Pin();
    pin->sharedMaterial = Material::Create("Standard");
  }
  // Gathers the draw list again on every call; without that, a change to the pin since the last
  // call would be compared against stale entries.
  std::uint64_t Digest(Vec4 area = {0, 0, 540, 960}) {
    list.Gather(runtime);
    return SceneFingerprint(list, camera, light, settings, area);
  }

  // Declared first, so it is destroyed last: the pointers below refer to components living in its
  // objects.
  Runtime runtime;
  DrawList list;
  Camera* camera = nullptr;
  Light* light = nullptr;
  RenderSettings* settings = nullptr;
  MeshRenderer* pin = nullptr;
};

TEST_F(SceneFingerprintTest, EveryVisibleChangeChangesItAndNothingElseDoes) {
  const std::uint64_t still = Digest();
  EXPECT_EQ(Digest(), still);
  runtime.CreateObject("Empty");  // an object that draws nothing
  runtime.Step(1.0 / 60.0);       // time passing
  EXPECT_EQ(Digest(), still);

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // The order matters, since no change is undone: "shown" only means something after "hidden".
  // Colour goes through sharedMaterial and glow through material(), so edits by either route must
  // count.
  const Change changes[] = {
      {"a pin moves",
       [&] {
         pin->Owner().Translate({0.1f, 0, 0});
       }},
      {"a pin turns",
       [&] {
         pin->Owner().Rotate({0, 1, 0}, 10.0f);
       }},
      {"its colour", [&] { pin->sharedMaterial->SetColor("_Color", Color(1, 0, 0)); }},
      {"its glow", [&] { pin->material()->SetColor("_EmissionColor", Color(0, 1, 0)); }},
      {"another mesh", [&] { pin->mesh = meshes::Peg(); }},
      {"its shadow", [&] { pin->castShadows = !pin->castShadows; }},
      {"hidden", [&] { pin->Owner().SetActive(false); }},
      {"shown", [&] { pin->Owner().SetActive(true); }},
      {"the camera moves",
       [&] {
         camera->Owner().Translate({0, 0, 1});
       }},
      {"the camera zooms", [&] { camera->fieldOfView = 40.0f; }},
      {"the background", [&] { camera->backgroundColor = Color(1, 1, 1); }},
      {"the light turns",
       [&] {
         light->Owner().Rotate({1, 0, 0}, 15.0f);
       }},
      {"the light dims", [&] { light->intensity = 0.5f; }},
      {"the ambient", [&] { settings->ambientSkyColor = Color(1, 0, 0); }},
  };
  // Each digest is compared with the one just before it, not with the first, because "shown" may
  // rightly bring back the value from before "hidden".
  std::uint64_t last = Digest();
  for (const Change& change : changes) {
    change.apply();
    const std::uint64_t now = Digest();
    EXPECT_NE(now, last) << change.what;
    last = now;
  }
  // Only the left edge differs, 10 instead of 0, so the area's position must count as well as its
  // size.
  EXPECT_NE(Digest({10, 0, 540, 960}), last) << "the screen area";
}

}  // namespace
}  // namespace engine
