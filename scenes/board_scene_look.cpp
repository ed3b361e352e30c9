// The board scene's meshes and materials: the pieces turned to face the camera, the holes, the lit materials.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "board/pin_symbol.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "scenes/board_scene_parts.h"

namespace board_scene {

using engine::SceneObject;

// Turns a y-up mesh so its top looks along -z: (x, y, z) becomes (x + xShift, z, -y + zShift).
// With zShift -0.06, a point at y 0.06 lands at z -0.12. This is a pure rotation plus a shift, not
// a mirroring, so the triangles keep their winding and the indices are reused as they are. The
// vertices are copied, which leaves the source mesh unchanged for other users.
engine::MeshRef FaceCamera(const engine::MeshRef& mesh, float zShift, float xShift) {
  std::vector<engine::Vertex> vertices = mesh->Vertices();
  for (engine::Vertex& v : vertices) {
    v.position = {v.position.x + xShift, v.position.z, -v.position.y + zShift};
    // Normals take the same turn but no shift, as they are directions.
    v.normal = {v.normal.x, v.normal.z, -v.normal.y};
  }
  auto turned = std::make_shared<engine::Mesh>(mesh->Name());
  turned->SetData(std::move(vertices), mesh->Indices());
  // The coarser levels need the same turn and shifts, or the piece would jump when the level
  // changes.
  if (mesh->Coarser()) turned->SetCoarser(FaceCamera(mesh->Coarser(), zShift, xShift), mesh->CoarserBelowPixels());
  return turned;
}

// A flat disc that only looks hollow: every vertex lies at y 0, and the depth comes from
// inward-leaning normals and a tint that darkens towards the middle.
engine::MeshRef Dish(float radius) {
  constexpr int kSegments = 20;
  constexpr int kRings = 2;
  engine::MeshBuilder builder;
  builder.SetTint({0.34f, 0.34f, 0.34f, 1.0f});
  const std::uint32_t center = builder.AddVertex({0, 0, 0}, {0, 1, 0}, {0.5f, 0.5f});
  std::vector<std::uint32_t> previous;
  for (int ring = 1; ring <= kRings; ++ring) {
    const float t = static_cast<float>(ring) / kRings;
    // Brightness grows with the square of the radius: 0.34 at the centre, 0.455 on ring 1 (t 0.5),
    // 0.80 at the rim.
    const float shade = 0.34f + 0.46f * t * t;
    builder.SetTint({shade, shade, shade, 1.0f});
    std::vector<std::uint32_t> current;
    for (int j = 0; j < kSegments; ++j) {
      const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / kSegments;
      // The minus on the sine makes the triangles below wind counter-clockwise seen from +y, the
      // side the normals face.
      const Vec2 direction(std::cos(angle), -std::sin(angle));
      const Vec3 normal = glm::normalize(Vec3(-direction.x * 0.8f * t, 1.0f, -direction.y * 0.8f * t));
      current.push_back(builder.AddVertex({direction.x * radius * t, 0.0f, direction.y * radius * t}, normal,
                                          direction * (0.5f * t) + Vec2(0.5f)));
    }
    for (int j = 0; j < kSegments; ++j) {
      const auto a = static_cast<std::size_t>(j);
      // The modulo joins segment 19 back to vertex 0 and closes the ring.
      const auto b = static_cast<std::size_t>((j + 1) % kSegments);
      if (ring == 1) {
        builder.AddTriangle(center, current[a], current[b]);
      } else {
        builder.AddQuad(previous[a], current[a], current[b], previous[b]);
      }
    }
    previous = std::move(current);
  }
  return FaceCamera(builder.Build("Dish"), 0.0f);
}

engine::MaterialRef Lit(const char* name, Color color, float glossiness) {
  engine::MaterialRef material = engine::Material::Create(engine::Material::kStandard);
  material->name = name;
  material->SetColor("_Color", color);
  material->SetFloat("_Glossiness", glossiness);
  return material;
}

std::vector<engine::MeshRef> SymbolMeshes() {
  std::vector<engine::MeshRef> meshes;
  for (int i = 0; i < PinSymbol::kShapeCount; ++i) meshes.push_back(PinSymbol::SymbolMesh(i, kSymbolRadius));
  return meshes;
}

std::vector<engine::MaterialRef> SymbolInks() {
  engine::MaterialRef dark = Lit("Symbol Dark", kSymbolDarkInk, 0.3f);
  engine::MaterialRef light = Lit("Symbol Light", kSymbolLightInk, 0.3f);
  light->SetColor("_EmissionColor", kSymbolLightInk * 0.8f);  // stays bright on the shaded side of the board
  std::vector<engine::MaterialRef> inks;
  // One entry per valid colour, in the same order, though only two materials are shared among
  // them. A luminance exactly at the switch gets the light ink.
  for (const Color& colour : kValidColors) inks.push_back(Luminance(colour) > kSymbolInkSwitch ? dark : light);
  return inks;
}

void AddSymbol(SceneObject& symbol, const Look& look) {
  auto& renderer = symbol.AddComponent<engine::MeshRenderer>();
  renderer.castShadows = false;
  // No mesh or material is set here, so the renderer starts switched off.
  renderer.SetEnabled(false);
  auto& mark = symbol.AddComponent<PinSymbol>();
  mark.shapes = look.symbols;
  mark.inks = look.inks;
  mark.headRadius = engine::PinShape{}.headRadius;
}

SceneObject& Visual(engine::Runtime& runtime, const std::string& name, SceneObject* parent, engine::MeshRef mesh,
                    engine::MaterialRef material, Vec3 position, bool castShadows) {
  SceneObject& object = runtime.CreateObject(name, parent);
  // The position is local to the parent, so it is a world position only when parent is null.
  object.SetLocalPosition(position);
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.mesh = std::move(mesh);
  renderer.sharedMaterial = std::move(material);
  renderer.castShadows = castShadows;
  return object;
}

}  // namespace board_scene
