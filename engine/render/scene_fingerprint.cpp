/*
 * Folds the surface size, the target area and the values of camera, light and lighting into one
 * digest, so that two frames can be compared by a single number. The order of the additions is
 * fixed, and an absent camera, light or settings object is skipped.
 */
#include "engine/render/scene_fingerprint.h"

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/digest.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"

namespace engine {

std::uint64_t SettingFingerprint(const Camera* camera, const Light* light, const RenderSettings* settings,
                                 Vec4 screenArea) {
  Digest digest;
  digest.Add(screenArea);
  digest.Add(Screen::Width());
  digest.Add(Screen::Height());
  if (camera) {
    digest.Add(camera->ViewMatrix());
    digest.Add(camera->ProjectionMatrix());
    digest.Add(camera->PixelRect());
    digest.Add(camera->backgroundColor);
    digest.Add(camera->Owner().Position());
  }
  if (light) {
    digest.Add(light->Direction());
    digest.Add(light->color);
    digest.Add(light->intensity);
    digest.Add(light->shadows);
    digest.Add(light->shadowStrength);
    digest.Add(light->shadowSoftness);
    digest.Add(light->shadowBias);
    digest.Add(light->shadowNormalBias);
  }
  // fadeInSeconds is not added, so changing it alone leaves the fingerprint as it was and does not
  // by itself call for a full redraw.
  if (settings) {
    digest.Add(settings->ambientSkyColor);
    digest.Add(settings->ambientGroundColor);
    digest.Add(settings->ambientIntensity);
    digest.Add(settings->shadowMapSize);
  }
  return digest.Value();
}

}  // namespace engine
