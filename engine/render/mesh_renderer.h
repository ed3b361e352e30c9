// MeshRenderer: draws its scene object's transform with a mesh and a material. The renderer picks up
// every active and enabled MeshRenderer each frame (engine/render/gl/renderer.h).
#pragma once

#include "engine/core/component.h"
#include "engine/core/fresh.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public ComponentOf<MeshRenderer> {
 public:
  MeshRef mesh;                // what to draw
  MaterialRef sharedMaterial;  // how to draw it; shared with every renderer that holds the same material
  bool castShadows = true;     // darkens what lies behind it, seen from the key light
  bool receiveShadows = true;  // shows the shadows cast onto it

  // This renderer's own material: on the first call (and after sharedMaterial was replaced) a copy of
  // sharedMaterial is made and put in its place, so changes to it touch no other renderer. A copy of the
  // scene object keeps drawing with that instance until its own material() call makes another.
  MaterialRef material();

  MeshBounds WorldBounds() const;  // the mesh bounds in world space (empty without a mesh)

 private:
  Fresh<MaterialRef> _instance;  // the copy material() made, while it is still sharedMaterial
};

}  // namespace engine
