// SettingFingerprint: a 64-bit digest of what shapes every pixel of a frame's 3D image: the camera, the
// key light, the scene-wide lighting and where the image goes. With the digests of the drawn items
// (engine/render/redraw_plan.h) it tells the renderer how much of the last image it may keep.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

class Camera;
class Light;
class RenderSettings;

std::uint64_t SettingFingerprint(const Camera* camera, const Light* light, const RenderSettings* settings,
                                 Vec4 screenArea);

}  // namespace engine
