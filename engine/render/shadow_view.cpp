#include "engine/render/shadow_view.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// `value` rounded up to a step an eighth of its power of two (at least 1/64 unit): the fit stays put while
// the receivers change a little, and wastes at most an eighth of the map.
float RoundUpToStep(float value) {
  float power = 1.0f / 64.0f;
  while (power * 2.0f <= value) power *= 2.0f;
  const float step = std::max(power / 8.0f, 1.0f / 64.0f);
  return std::ceil(value / step) * step;
}

}  // namespace

ShadowView ShadowView::Fit(Vec3 lightDirection, const MeshBounds& receivers, const MeshBounds& casters, int mapSize) {
  ShadowView view;
  if (receivers.IsEmpty() || casters.IsEmpty() || mapSize <= 0 || glm::length(lightDirection) <= 0.0f) return view;
  const Vec3 direction = glm::normalize(lightDirection);
  const Vec3 up = std::abs(direction.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  // A light-space basis whose origin is the world origin, so snapping to texels is stable.
  const Mat4 lightView = glm::lookAt(Vec3(0.0f), direction, up);

  const MeshBounds received = receivers.Transformed(lightView);
  const MeshBounds cast = casters.Transformed(lightView);
  const Vec2 size(received.max.x - received.min.x, received.max.y - received.min.y);
  const float extent = RoundUpToStep(std::max(size.x, size.y) * 1.04f);  // a square, with a small margin
  const float texel = extent / static_cast<float>(mapSize);
  const Vec2 middle((received.min.x + received.max.x) * 0.5f, (received.min.y + received.max.y) * 0.5f);
  const Vec2 origin = glm::floor((middle - Vec2(extent * 0.5f)) / texel) * texel;

  // Eye space looks down -z: nearer the light is larger z. Reach back to the nearest caster.
  const float nearZ = std::max(cast.max.z, received.max.z);
  const float farZ = std::min(cast.min.z, received.min.z);
  const float margin = std::max((nearZ - farZ) * 0.02f, texel * 4.0f);
  const float nearDistance = -(nearZ + margin);
  const float farDistance = -(farZ - margin);

  const Mat4 projection =
      glm::ortho(origin.x, origin.x + extent, origin.y, origin.y + extent, nearDistance, farDistance);
  view.valid = true;
  view.viewProjection = projection * lightView;
  const Mat4 toTexture = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
  view.textureMatrix = toTexture * view.viewProjection;
  view.texelSize = texel;
  view.depthRange = farDistance - nearDistance;
  return view;
}

}  // namespace engine
