// RenderSettings: the scene-wide lighting values, kept by the runtime. A scene's builder sets them
// (`runtime.GetSystem<RenderSettings>().ambientSkyColor = …`); they stay as set across scene loads.
#pragma once

#include "engine/core/math.h"
#include "engine/core/runtime.h"

namespace engine {

class RenderSettings : public RuntimeSystem {
 public:
  // The fill light: a hemisphere from the sky colour above to the ground colour below (sRGB).
  Color ambientSkyColor{0.62f, 0.66f, 0.74f, 1.0f};
  Color ambientGroundColor{0.36f, 0.33f, 0.30f, 1.0f};
  float ambientIntensity = 1.0f;  // multiplies both
  int shadowMapSize = 1024;       // texels on a side of the key light's shadow map (256..4096)
  // A scene loaded while this is above 0 shows its 3D image only once the image is whole, and fades it in
  // over these real seconds from the camera's background colour. The renderer draws that first image in
  // bands over a few frames meanwhile, so no frame of the switch draws the whole scene at once.
  float fadeInSeconds = 0.0f;
};

}  // namespace engine
