#include "engine/render/shadow_view.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// An eighth of the power of two at or below `value` (at least 1/64 unit).
float StepFor(float value) {
  float power = 1.0f / 64.0f;
  while (power * 2.0f <= value) power *= 2.0f;
  return std::max(power / 8.0f, 1.0f / 64.0f);
}

// `value` rounded up to its step: the fit stays put while the receivers change a little, and wastes at
// most an eighth of the map.
float RoundUpToStep(float value) {
  const float step = StepFor(value);
  return std::ceil(value / step) * step;
}

}  // namespace

ShadowView ShadowView::Fit(Vec3 lightDirection, const MeshBounds& receivers, const MeshBounds& casters, int mapSize,
                           const ShadowView* previous) {
  ShadowView view;
  if (receivers.IsEmpty() || casters.IsEmpty() || mapSize <= 0 || glm::length(lightDirection) <= 0.0f) return view;
  const Vec3 direction = glm::normalize(lightDirection);
  const Vec3 up = std::abs(direction.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  // A light-space basis whose origin is the world origin, so snapping to texels is stable.
  const Mat4 lightView = glm::lookAt(Vec3(0.0f), direction, up);

  const MeshBounds received = receivers.Transformed(lightView);
  const MeshBounds cast = casters.Transformed(lightView);
  const Vec2 size(received.max.x - received.min.x, received.max.y - received.min.y);
  // Eye space looks down -z: nearer the light is larger z. Reach back to the nearest caster.
  const float rawNear = std::max(cast.max.z, received.max.z);
  const float rawFar = std::min(cast.min.z, received.min.z);
  const bool sameLight =
      previous && previous->valid && previous->direction == direction && previous->mapSize == mapSize;

  float extent = RoundUpToStep(std::max(size.x, size.y) * 1.04f);  // a square, with a small margin
  Vec2 origin(0.0f);
  if (sameLight && received.min.x >= previous->origin.x && received.min.y >= previous->origin.y &&
      received.max.x <= previous->origin.x + previous->extent &&
      received.max.y <= previous->origin.y + previous->extent && previous->extent <= extent * 1.5f) {
    // The receivers still lie inside the last square, and it is not much too large: it stays.
    extent = previous->extent;
    origin = previous->origin;
  } else {
    // The corner goes on a grid of a 64th of the extent in whole texels: the margin above leaves room for
    // it (an extent of at least 1.04 sizes keeps the receivers inside from any grid point).
    const float texel = extent / static_cast<float>(mapSize);
    const float grid = texel * std::max(std::floor(static_cast<float>(mapSize) / 64.0f), 1.0f);
    const Vec2 middle((received.min.x + received.max.x) * 0.5f, (received.min.y + received.max.y) * 0.5f);
    origin = glm::floor((middle - Vec2(extent * 0.5f)) / grid) * grid;
  }
  const float texel = extent / static_cast<float>(mapSize);

  float nearZ = 0.0f, farZ = 0.0f;
  const float span = rawNear - rawFar;
  if (sameLight && rawNear <= previous->nearZ && rawFar >= previous->farZ &&
      previous->nearZ - previous->farZ <= std::max(span * 2.0f, span + 1.0f)) {
    nearZ = previous->nearZ;  // everything still lies inside the last depth range
    farZ = previous->farZ;
  } else {
    // Room towards the light for a caster lifted up (a held pin), and ends on steps, so that the depth
    // mapping, and with it every shadow already drawn, stays as it is while things move a little.
    const float zStep = StepFor(span);
    nearZ = std::ceil((rawNear + span * 0.25f) / zStep) * zStep;
    farZ = std::floor(rawFar / zStep) * zStep;
  }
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
  view.direction = direction;
  view.mapSize = mapSize;
  view.origin = origin;
  view.extent = extent;
  view.nearZ = nearZ;
  view.farZ = farZ;
  return view;
}

}  // namespace engine
