/*
 * Searches the current runtime afresh on each call for the first usable light, and derives
 * directions from the owner.
 */
#include "engine/render/light.h"

#include "engine/core/runtime.h"

namespace engine {

Light* Light::Main() {
  if (!Runtime::HasCurrent()) return nullptr;
  for (Light* light : Runtime::Current().FindObjectsOfType<Light>())
    if (light->IsActiveAndEnabled()) return light;
  return nullptr;
}

Vec3 Light::Direction() const {
  return glm::normalize(Owner().Forward());
}

}  // namespace engine
