/*
 * Gives a renderer its own material on demand and computes its world box.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/scene_object.h"

namespace engine {

MaterialRef MeshRenderer::material() {
  // Without the first test, an empty instance and an empty sharedMaterial would compare equal and
  // null would be returned.
  if (_instance.Get() && _instance.Get() == sharedMaterial) return sharedMaterial;
  sharedMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : Material::Create(Material::kStandard);
  _instance = sharedMaterial;
  return sharedMaterial;
}

MeshBounds MeshRenderer::WorldBounds() const {
  if (!mesh) return {};
  return mesh->Bounds().Transformed(Owner().LocalToWorld());
}

}  // namespace engine
