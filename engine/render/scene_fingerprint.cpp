#include "engine/render/scene_fingerprint.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"

namespace engine {

namespace {

// FNV-1a: fast, and any change of a byte changes the digest.
class Digest {
 public:
  template <class T>
  void Add(const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (std::size_t i = 0; i < sizeof(T); ++i) _hash = (_hash ^ bytes[i]) * 1099511628211ull;
  }
  std::uint64_t Value() const { return _hash; }

 private:
  std::uint64_t _hash = 1469598103934665603ull;
};

}  // namespace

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
  if (settings) {
    digest.Add(settings->ambientSkyColor);
    digest.Add(settings->ambientGroundColor);
    digest.Add(settings->ambientIntensity);
    digest.Add(settings->shadowMapSize);
  }
  return digest.Value();
}

}  // namespace engine
