// The menu's backdrop: the camera and light, and one PinSpawner per pin colour letting pins fall behind the canvas.
#include <cstddef>
#include <string>
#include <utility>
#include "board/pin_spawner.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_settings.h"
#include "scenes/menu_scene_parts.h"

namespace menu_scene {

void BuildBackdrop(const Builder& b) {
  const MenuSceneSettings& s = b.settings;
  auto& render = b.runtime.GetSystem<engine::RenderSettings>();
  render.ambientSkyColor = Color(0.70f, 0.74f, 0.95f);
  render.ambientGroundColor = Color(0.25f, 0.22f, 0.35f);
  render.ambientIntensity = 1.0f;
  render.fadeInSeconds = 0.0f;  // shown at once, also at the start

  SceneObject& cameraObject = b.runtime.CreateObject("Main Camera");
  cameraObject.SetPosition({0.0f, 0.0f, s.backdropDepth - s.cameraDistance});
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.fieldOfView = 60.0f;
  camera.backgroundColor = s.skyColor;

  SceneObject& lightObject = b.runtime.CreateObject("Key Light");
  lightObject.SetRotation(engine::EulerDegrees({38.0f, -28.0f, 0.0f}));
  auto& light = lightObject.AddComponent<engine::Light>();
  light.intensity = 1.4f;
  light.shadows = false;  // nothing receives them: the pins fall in open space

  SceneObject& backdrop = b.runtime.CreateObject("Backdrop");
  engine::PinShape shape;
  shape.segments = s.pinSegments;
  const engine::MeshRef pinMesh = engine::meshes::Pin(shape);
  for (std::size_t i = 0; i < s.pinColors.size(); ++i) {
    engine::TemplateRef pin = engine::MakeTemplate("Pin");
    pin->Root().SetLocalScale(Vec3(s.pinTemplateScale));
    auto& renderer = pin->Root().AddComponent<engine::MeshRenderer>();
    renderer.mesh = pinMesh;
    renderer.sharedMaterial = engine::Material::Create(engine::Material::kStandard);
    renderer.sharedMaterial->name = "Backdrop pin " + std::to_string(i);
    renderer.sharedMaterial->SetColor("_Color", s.pinColors[i]);
    renderer.sharedMaterial->SetFloat("_Glossiness", 0.8f);
    // A little glow of their own keeps the colours bright against the night sky.
    renderer.sharedMaterial->SetColor("_EmissionColor", s.pinColors[i] * s.pinGlow);
    renderer.castShadows = false;
    renderer.receiveShadows = false;

    SceneObject& spawnerObject = b.runtime.CreateObject("PinSpawner " + std::to_string(i), &backdrop);
    spawnerObject.SetPosition({0.0f, 0.0f, s.backdropDepth});
    auto& spawner = spawnerObject.AddComponent<PinSpawner>();
    spawner.pinPrefab = std::move(pin);
    spawner.poolSize = s.pinsPerColor;
  }
}

}  // namespace menu_scene
