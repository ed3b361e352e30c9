// Camera: a perspective (or orthographic) view from its scene object. With no rotation it looks along
// world +z with +x to the right of the screen and +y up. Screen points are pixels with the origin at
// the bottom-left (engine/render/screen.h); `rect` places the camera's viewport on the screen.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Camera : public ComponentOf<Camera> {
 public:
  float fieldOfView = 60.0f;     // vertical, in degrees
  float nearClip = 0.3f;         // distance of the near plane
  float farClip = 1000.0f;       // distance of the far plane
  bool orthographic = false;
  float orthographicSize = 5.0f; // half the view height in world units, when orthographic
  Color backgroundColor{0.1f, 0.1f, 0.12f, 1.0f};
  Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};   // viewport x, y, width, height as fractions of the screen
  int depth = 0;                 // cameras draw in ascending depth

  // The first active and enabled camera, in creation order; or nullptr. Kept by the runtime: a camera joins
  // when its enable step runs and leaves at its disable step (a removal runs one), so this does not search,
  // except while components are being made (Runtime::IsCreatingComponents) and a new camera has no steps yet.
  static Camera* Main();

  Vec4 PixelRect() const;        // the viewport in screen pixels: x, y, width, height
  float Aspect() const;          // viewport width / height
  Mat4 ViewMatrix() const;       // world → eye space (eye space looks along -z, as GL expects)
  Mat4 ProjectionMatrix() const; // eye → clip space (GL clip conventions, depth -1..1)
  Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

  // Screen point (pixels) with z = distance from the camera along its view direction → world point.
  Vec3 ScreenToWorldPoint(Vec3 screenPoint) const;
  // World point → screen point in pixels, z = distance in front of the camera along the view direction.
  Vec3 WorldToScreenPoint(Vec3 worldPoint) const;
  // The ray from the camera through a screen point (for a perspective camera it starts at the camera).
  Ray ScreenPointToRay(Vec2 screenPoint) const;

 protected:
  // Final: they keep Main() right, so a camera type of the game cannot skip them.
  void OnEnable() final;   // joins the runtime's enabled cameras
  void OnDisable() final;  // leaves them
};

}  // namespace engine
