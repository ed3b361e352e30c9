// Collider: the shape of a scene object for raycasts and presses (engine/physics/physics_system.h).
// Its layer is its scene object's Layer(). A collider takes part in the runtime's raycasts from its
// creation step to its destruction step, so one removed during a frame is still hit until the removal
// flush; a collider of an object template has no creation step and is never part of a cast, but its
// copies are. Shapes: SphereCollider and BoxCollider.
#pragma once

#include <limits>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/bounds.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider : public Component {
 public:
  int Layer() const;                       // the layer of its scene object (0..31)
  virtual Bounds WorldBounds() const = 0;  // axis-aligned world box around the shape
  // Tests the shape alone (not its activity or layer): the first point of the shape on the ray within
  // maxDistance, in world units along the ray's direction (any non-zero length). A ray that starts
  // inside the shape hits at distance 0, at its origin.
  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit);

 protected:
  Collider() = default;
  Collider(const Collider& other) = default;

  // The shape's test. unitRay has a unit direction; maxDistance is at least 0.
  virtual bool IntersectRay(const Ray& unitRay, float maxDistance, float& distance) const = 0;

  void OnCreate() final;   // joins the runtime's PhysicsSystem
  void OnDestroy() final;  // leaves it
};

}  // namespace engine
