/*
 * Joins and leaves the runtime's enabled lights at the component's enable and disable steps, and
 * normalises the owner's forward axis into a direction.
 */
#include "engine/render/light.h"

#include "engine/core/enabled_components.h"
#include "engine/core/scene_object.h"

namespace engine {

Light* Light::Main() {
  return EnabledComponents<Light>::First();
}

void Light::OnEnable() {
  EnabledComponents<Light>::Join(*this);
}

void Light::OnDisable() {
  EnabledComponents<Light>::Leave(*this);
}

Vec3 Light::Direction() const {
  return glm::normalize(Owner().Forward());
}

}  // namespace engine
