// ShadowView: the key light's view for the shadow map, fitted to what receives shadows. The map's square
// covers the receivers' box seen along the light; its depth range reaches back to every caster in front.
// The extent is rounded up to steps and the origin to whole texels, so that the map does not swim while
// a pin is dragged about (the fit changes only when the receivers' box grows past a step).
#pragma once

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace engine {

struct ShadowView {
  bool valid = false;         // false: nothing receives or nothing casts
  Mat4 viewProjection{1.0f};  // world → light clip space (GL conventions, depth -1..1)
  Mat4 textureMatrix{1.0f};   // world → shadow-map coordinates (0..1, depth 0..1)
  float texelSize = 0.0f;     // world size of one texel (the larger side)
  float depthRange = 0.0f;    // world distance the depth 0..1 spans

  static ShadowView Fit(Vec3 lightDirection, const MeshBounds& receivers, const MeshBounds& casters, int mapSize);
};

}  // namespace engine
