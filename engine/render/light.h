// Light: the scene's directional key light. It shines along its scene object's forward axis (+z of the
// object); the first active and enabled Light in creation order (Main()) lights the scene and casts the shadows.
// The ambient fill is scene-wide (engine/render/render_settings.h).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Light : public ComponentOf<Light> {
 public:
  Color color = Color::White();   // sRGB, like material colours
  float intensity = 1.0f;         // multiplies color
  bool shadows = true;            // casts a shadow map
  float shadowStrength = 0.85f;   // 0 leaves shadowed places lit, 1 leaves them to the ambient light
  float shadowSoftness = 1.5f;    // width of the filtered shadow edge, in shadow-map texels
  float shadowBias = 0.0015f;     // depth offset, in units of the shadow's depth range; fights acne
  float shadowNormalBias = 0.6f;  // offset along the surface normal, in shadow-map texels; fights acne

  // The light the renderer uses: the first active and enabled one, in creation order; or nullptr. Kept by the
  // runtime as the main camera is (engine/core/enabled_components.h): a light joins when its enable step runs
  // and leaves at its disable step, so this does not search, except while components are being made.
  static Light* Main();
  Vec3 Direction() const;  // the unit direction the light travels in (world space)

 protected:
  // Final: they keep Main() right, so a light type of the game cannot skip them.
  void OnEnable() final;   // joins the runtime's enabled lights
  void OnDisable() final;  // leaves them
};

}  // namespace engine
