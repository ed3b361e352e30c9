// ScenePass: the GL drawing of the 3D scene, for the Renderer (engine/render/gl/renderer.h): the key
// light's shadow map and the camera's view with the "Standard" shader, from a prepared DrawList. Runs of
// equal mesh, material and shadow switch are one instanced call; the shadow map is redrawn only when
// the light, its fit or a caster changed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/redraw_plan.h"
#include "engine/render/gl/gpu_mesh_cache.h"
#include "engine/render/gl/render_stats.h"
#include "engine/render/gl/shader_program.h"
#include "engine/render/gl/shadow_map.h"
#include "engine/render/shadow_view.h"

namespace engine {
class Camera;
class Light;
class RenderSettings;
}  // namespace engine

namespace engine::gl {

class ScenePass {
 public:
  ScenePass() = default;
  ~ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;

  bool Init();  // builds the programs; false, logged, if the driver rejects them
  // Readies both passes for drawing with a shadow map of this size, drawing nothing: a software
  // rasteriser compiles a program for the state it is drawn with, the first time it is (engine/render/gl/
  // renderer.h calls it on an early frame, so the first scene with shadows does not pay for it).
  void Warm(int shadowMapSize);
  // Fits the key light's shadow map to this frame's receivers and casters (no light, shadows off or
  // nothing to fit: no map is used).
  void FitShadows(const DrawList& list, const Light* light, const RenderSettings& settings);
  const ShadowView* Shadows() const { return _shadowsOn ? &_shadowView : nullptr; }  // the fitted view in use
  int ShadowMapSize() const { return _shadowMap.Size(); }
  // Brings the whole shadow map up to date for this frame's casters (after FitShadows); `casters`: the
  // digest of what they put into the map (FrameState::casters).
  void UpdateShadows(DrawList& list, std::uint64_t casters, RenderStats& stats);
  // Draws only `texels` of the map again, from the casters `over` flags. The map must show `before` (the frame
  // before's casters digest); false when it does not (another scene's, or one never drawn), and the caller
  // draws the map whole.
  bool UpdateShadowsIn(DrawList& list, std::uint64_t before, std::uint64_t casters, const PixelRect& texels,
                       const std::vector<char>& over, RenderStats& stats);
  // Clears the camera's part of the screen area and draws the view into the bound framebuffer; with
  // `part` (framebuffer pixels) only those pixels, from the items `only` flags.
  void DrawCamera(DrawList& list, const Camera& camera, const Light* light, const RenderSettings& settings,
                  Vec4 screenArea, RenderStats& stats, const PixelRect* part = nullptr,
                  const std::vector<char>* only = nullptr);
  void Sweep() { _meshes.Sweep(); }  // frees the buffers of meshes that are gone
  std::size_t MeshCount() const { return _meshes.Count(); }

 private:
  void UploadInstances(const DrawList& list, const std::vector<std::size_t>& order);
  std::uint64_t ShadowSignature(std::uint64_t casters) const;  // of what the map shows with these casters
  void DrawShadowMap(DrawList& list, const PixelRect* texels, RenderStats& stats);

  ShaderProgram _standard;
  ShaderProgram _shadow;
  GpuMeshCache _meshes;
  ShadowMap _shadowMap;
  ShadowView _shadowView;
  std::uint64_t _shadowSignature = 0;  // of what the shadow map shows now
  bool _shadowValid = false;  // the map holds the casters of _shadowSignature
  bool _shadowsOn = false;     // this frame uses a map
  float _shadowStrength = 0.0f;
  std::vector<unsigned char> _instanceBytes;
  GLuint _instanceBuffer = 0;
  GLuint _noShadowTexture = 0;
};

}  // namespace engine::gl
