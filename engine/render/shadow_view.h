// ShadowView: the key light's view for the shadow map, fitted to what receives shadows. The map's square
// covers the receivers' box seen along the light; its depth range reaches back to every caster in front.
// The extent is rounded up to steps, the corner put on a grid of whole texels and the depth range given
// room towards the light, and a fit made with the last one keeps the last one's square and range while
// everything still lies inside and they are not much too large: the map does not swim, and the shadows
// already drawn stay valid, while a pin is dragged about.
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

  // What the next fit compares with: the light, the map's size, the square and the depth range in the
  // light's eye space.
  Vec3 direction{0.0f};
  int mapSize = 0;
  Vec2 origin{0.0f};
  float extent = 0.0f;
  float nearZ = 0.0f;
  float farZ = 0.0f;

  // `previous`: the fit of the frame before, kept where it still serves (nullptr: a fresh fit).
  static ShadowView Fit(Vec3 lightDirection, const MeshBounds& receivers, const MeshBounds& casters, int mapSize,
                        const ShadowView* previous = nullptr);
};

}  // namespace engine
