// SceneFingerprint: a 64-bit digest of everything that shapes the 3D image of a frame: what is drawn
// (meshes and their revisions, materials and theirs, transforms, shadow switches), the camera, the key
// light, the scene-wide lighting and where the image goes. Equal digests mean an equal image, so the
// renderer may reuse the last one (engine/render/gl/scene_cache.h).
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace engine {

class Camera;
class Light;
class RenderSettings;

std::uint64_t SceneFingerprint(const DrawList& list, const Camera* camera, const Light* light,
                               const RenderSettings* settings, Vec4 screenArea);

}  // namespace engine
