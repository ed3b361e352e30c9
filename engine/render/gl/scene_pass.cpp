/*
 * Draws the mesh list in two passes, as depth into the light's shadow map and then as lit colour
 * into the window's framebuffer, with one instanced call for each batch. After Init, a frame goes
 * through FitShadows, then UpdateShadows or UpdateShadowsIn, then DrawCamera, as each relies on
 * shadow state set by those before it. Both passes share one instance buffer, so each uploads its
 * own matrices before drawing. A signature of what the shadow map shows decides whether it is
 * kept, patched or redrawn.
 */
#include "engine/render/gl/scene_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/digest.h"
#include "engine/render/gl/shader_sources.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"

namespace engine::gl {

namespace {

Vec3 Linear(Color color) {
  return {GammaToLinear(color.r), GammaToLinear(color.g), GammaToLinear(color.b)};
}

// The normal matrix is the inverse transpose, which keeps normals perpendicular under uneven
// scale: a scale of (2, 1, 1) multiplies them by (0.5, 1, 1). Its columns lie four floats apart,
// so column 2, row 1 lands at index 9.
InstanceData MakeInstance(const Mat4& world) {
  InstanceData data{};
  std::memcpy(data.model, glm::value_ptr(world), sizeof data.model);
  const glm::mat3 normal = glm::inverseTranspose(glm::mat3(world));
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 3; ++row) data.normalMatrix[column * 4 + row] = normal[column][row];
  return data;
}

// Our camera's view mirrors z (engine/render/camera.h), which turns counter-clockwise faces clockwise on
// the screen; the front face follows the handedness of the view.
GLenum FrontFaceFor(const Mat4& view) {
  return glm::determinant(glm::mat3(view)) < 0.0f ? GL_CW : GL_CCW;
}

// insert() reports true only for a name not yet in the set, so each name is logged once, not every
// frame.
void WarnUnknownShader(const std::string& shader) {
  static std::set<std::string, std::less<>> warned;
  if (shader != Material::kStandard && warned.insert(shader).second)
    log::Warning("[Renderer] unknown shader \"" + shader + "\"; drawing it as \"Standard\"");
}

}  // namespace

ScenePass::~ScenePass() {
  if (!IsLoaded()) return;
  if (_instanceBuffer) DeleteBuffers(1, &_instanceBuffer);
  if (_noShadowTexture) DeleteTextures(1, &_noShadowTexture);
}

bool ScenePass::Init() {
  if (!_standard.Build("Standard", kStandardVertexShader, kStandardFragmentShader)) return false;
  if (!_shadow.Build("Shadow", kShadowVertexShader, kShadowFragmentShader)) return false;
  GenBuffers(1, &_instanceBuffer);
  // Bound to the shadow sampler when there is no map: a fully lit 1 × 1 depth texture.
  const std::uint16_t farDepth = 0xFFFF;
  GenTextures(1, &_noShadowTexture);
  BindTexture(GL_TEXTURE_2D, _noShadowTexture);
  TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, &farDepth);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Lookups now return a comparison. The default test is less-or-equal and 0xFFFF reads as depth
  // 1.0, so any reference from 0 to 1 passes as lit.
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  return true;
}

// Draws once with each program ahead of the first real frame, so a driver that finishes a program
// at its first draw does that work here. Init must have succeeded before.
void ScenePass::Warm(int shadowMapSize) {
  if (!_shadowMap.Prepare(std::clamp(shadowMapSize, 256, 4096))) return;
  // One instance of one triangle, drawn through the same vertex layout as every mesh, squashed to a point
  // by an all-zero model matrix: it covers nothing.
  auto point = std::make_shared<Mesh>("Warm-up");
  point->SetData({Vertex{}, Vertex{}, Vertex{}}, {0, 1, 2});
  MeshRef mesh = point;
  // Leaves `mesh` as the one owner in this function, so that its reset below comes in time for
  // Sweep.
  point.reset();
  const InstanceData none{};
  BindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
  BufferData(GL_ARRAY_BUFFER, sizeof none, &none, GL_STREAM_DRAW);
  const GpuMeshCache::Entry& entry = _meshes.Get(mesh);
  auto draw = [&] {
    _meshes.Bind(entry, _instanceBuffer, 0);
    DrawElementsInstanced(GL_TRIANGLES, entry.indexCount, GL_UNSIGNED_INT, nullptr, 1);
  };
  // The shadow pass's state, as DrawShadowMap sets it.
  BindFramebuffer(GL_FRAMEBUFFER, _shadowMap.Framebuffer());
  Viewport(0, 0, _shadowMap.Size(), _shadowMap.Size());
  Disable(GL_SCISSOR_TEST);
  Disable(GL_BLEND);
  Enable(GL_DEPTH_TEST);
  DepthFunc(GL_LESS);
  DepthMask(GL_TRUE);
  Enable(GL_CULL_FACE);
  CullFace(GL_FRONT);
  Enable(GL_POLYGON_OFFSET_FILL);
  _shadow.Use();
  draw();
  Disable(GL_POLYGON_OFFSET_FILL);
  CullFace(GL_BACK);
  // The camera pass's, with the map bound as it is when shadows are on.
  BindFramebuffer(GL_FRAMEBUFFER, 0);
  DepthFunc(GL_LEQUAL);
  _standard.Use();
  _standard.Set("uShadowMap", 1);
  ActiveTexture(GL_TEXTURE1);
  BindTexture(GL_TEXTURE_2D, _shadowMap.Texture());
  ActiveTexture(GL_TEXTURE0);
  draw();
  BindVertexArray(0);
  mesh.reset();
  _meshes.Sweep();  // its buffers go at once
}

// Instance i belongs to item order[i], so a batch's `first` indexes both the order and the buffer.
// With order {7, 2, 9, 4, 5}, a batch with first 3 and count 2 draws items 4 and 5. The old
// contents are replaced.
void ScenePass::UploadInstances(const DrawList& list, const std::vector<std::size_t>& order) {
  _instanceBytes.resize(order.size() * sizeof(InstanceData));
  for (std::size_t i = 0; i < order.size(); ++i) {
    const InstanceData data = MakeInstance(list.Items()[order[i]].world);
    std::memcpy(_instanceBytes.data() + i * sizeof(InstanceData), &data, sizeof data);
  }
  BindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
  BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceBytes.size()), _instanceBytes.data(), GL_STREAM_DRAW);
}

// Turns shadows on only with a light that casts, a valid fit and a map of the clamped size (100
// becomes 256, 8192 becomes 4096). The early return keeps the map and its signature, so shadows
// that come back unchanged need no redraw.
void ScenePass::FitShadows(const DrawList& list, const Light* light, const RenderSettings& settings) {
  _shadowsOn = false;
  if (!light || !light->shadows) return;
  const int size = std::clamp(settings.shadowMapSize, 256, 4096);
  _shadowView = ShadowView::Fit(light->Direction(), list.ReceiverBounds(), list.CasterBounds(), size,
                                _shadowView.valid ? &_shadowView : nullptr);
  _shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
  _shadowsOn = _shadowView.valid && _shadowMap.Prepare(size);
}

std::uint64_t ScenePass::ShadowSignature(std::uint64_t casters) const {
  Digest signature;
  signature.Add(_shadowView.viewProjection);
  signature.Add(_shadowMap.Generation());
  signature.Add(casters);
  return signature.Value();
}

// The casters are prepared first because DrawShadowMap reads their order and batches. The
// signature is stored after the draw, so that it tells what the map holds.
void ScenePass::UpdateShadows(DrawList& list, std::uint64_t casters, RenderStats& stats) {
  if (!_shadowsOn) return;
  const std::uint64_t signature = ShadowSignature(casters);
  if (_shadowValid && signature == _shadowSignature) return;  // the map shows this already
  list.PrepareShadowCasters();
  DrawShadowMap(list, nullptr, stats);
  _shadowSignature = signature;
  _shadowValid = true;
}

// Patches the map inside `texels`; false means the map was left untouched and cannot be patched.
// If it was drawn with casters A and they are now B, the signature made from `before` = A has to
// match the stored one, and B's then replaces it. Both are made with the present fit and map
// generation, so a changed fit gives false even when the casters are the same.
bool ScenePass::UpdateShadowsIn(DrawList& list, std::uint64_t before, std::uint64_t casters, const PixelRect& texels,
                                const std::vector<char>& over, RenderStats& stats) {
  if (!_shadowsOn) return true;
  if (!_shadowValid) return false;
  const std::uint64_t signature = ShadowSignature(casters);
  if (signature == _shadowSignature) return true;
  if (ShadowSignature(before) != _shadowSignature) return false;  // patching it would keep shadows of another
  if (texels.IsEmpty()) return false;  // the casters changed where the caller saw no change
  // The patch is cleared before it is drawn, so a caster reaching into it but left out here would
  // lose its shadow there.
  list.PrepareShadowCasters(&over);
  DrawShadowMap(list, &texels, stats);
  _shadowSignature = signature;
  return true;
}

void ScenePass::DrawShadowMap(DrawList& list, const PixelRect* texels, RenderStats& stats) {
  const auto& items = list.Items();
  const auto& order = list.CasterOrder();
  UploadInstances(list, order);
  BindFramebuffer(GL_FRAMEBUFFER, _shadowMap.Framebuffer());
  Viewport(0, 0, _shadowMap.Size(), _shadowMap.Size());
  if (texels) {
    // The scissor bounds the clear as well as the draws, so depths outside the patch survive.
    Enable(GL_SCISSOR_TEST);
    Scissor(texels->x0, texels->y0, texels->x1 - texels->x0, texels->y1 - texels->y0);
  } else {
    Disable(GL_SCISSOR_TEST);
  }
  // A clear leaves depth untouched while depth writes are off, so the mask is set first.
  DepthMask(GL_TRUE);
  Clear(GL_DEPTH_BUFFER_BIT);
  Disable(GL_BLEND);
  Enable(GL_DEPTH_TEST);
  DepthFunc(GL_LESS);
  // The faces turned away from the light go into the map: lit surfaces then lie well in front of the
  // depth they are compared with, which keeps them free of acne without a large bias.
  Enable(GL_CULL_FACE);
  CullFace(GL_FRONT);
  FrontFace(GL_CCW);  // the light's view is a plain rotation
  Enable(GL_POLYGON_OFFSET_FILL);
  PolygonOffset(1.0f, 1.0f);
  _shadow.Use();
  _shadow.Set("uLightViewProjection", _shadowView.viewProjection);
  for (const DrawBatch& batch : list.CasterBatches()) {
    const GpuMeshCache::Entry& entry = _meshes.Get(items[order[batch.first]].mesh);
    _meshes.Bind(entry, _instanceBuffer, batch.first * sizeof(InstanceData));
    DrawElementsInstanced(GL_TRIANGLES, entry.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(batch.count));
  }
  // DrawCamera does not reset this; left on, it would shift the depths of the camera pass.
  Disable(GL_POLYGON_OFFSET_FILL);
  Disable(GL_SCISSOR_TEST);
  CullFace(GL_BACK);
  BindVertexArray(0);
  BindFramebuffer(GL_FRAMEBUFFER, 0);
  stats.shadowMapRedrawn = true;
  stats.shadowCasters = static_cast<int>(order.size());
}

// Clears and draws the camera's rectangle, or just the pixels of it inside `part`, with `only`
// handed to the list to narrow the items. Draw counts are added to, so calls for several parts sum
// up.
void ScenePass::DrawCamera(DrawList& list, const Camera& camera, const Light* light, const RenderSettings& settings,
                           Vec4 screenArea, RenderStats& stats, const PixelRect* part,
                           const std::vector<char>* only) {
  const Vec4 rect = camera.PixelRect();
  const auto x = static_cast<GLint>(std::lround(screenArea.x + rect.x));
  const auto y = static_cast<GLint>(std::lround(screenArea.y + rect.y));
  const auto width = static_cast<GLsizei>(std::lround(rect.z));
  const auto height = static_cast<GLsizei>(std::lround(rect.w));
  if (width <= 0 || height <= 0) return;
  // The viewport stays the whole camera rectangle even for a part, since shrinking it would
  // rescale the image; only the scissor narrows.
  Viewport(x, y, width, height);
  Enable(GL_SCISSOR_TEST);
  if (part) {
    const PixelRect drawn = part->Intersected({x, y, x + width, y + height});
    if (drawn.IsEmpty()) {
      Disable(GL_SCISSOR_TEST);
      return;
    }
    Scissor(drawn.x0, drawn.y0, drawn.x1 - drawn.x0, drawn.y1 - drawn.y0);
  } else {
    Scissor(x, y, width, height);
  }
  const Color background = camera.backgroundColor;
  // The clear bypasses the shader, so the sRGB colour goes in unconverted, as the framebuffer
  // stores it.
  ClearColor(background.r, background.g, background.b, background.a);
  Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const Mat4 view = camera.ViewMatrix();
  const Mat4 viewProjection = camera.ProjectionMatrix() * view;
  const Vec3 cameraPosition = camera.Owner().Position();
  list.PrepareView(viewProjection, cameraPosition, only);
  const auto& items = list.Items();
  const auto& order = list.ViewOrder();
  if (!only) stats.culled = static_cast<int>(items.size() - order.size());  // a part leaves out more
  if (order.empty()) {
    Disable(GL_SCISSOR_TEST);
    return;
  }
  UploadInstances(list, order);

  Enable(GL_DEPTH_TEST);
  DepthFunc(GL_LEQUAL);
  DepthMask(GL_TRUE);
  Enable(GL_CULL_FACE);
  CullFace(GL_BACK);
  FrontFace(FrontFaceFor(view));
  Disable(GL_BLEND);

  ShaderProgram& program = _standard;
  program.Use();
  program.Set("uViewProjection", viewProjection);
  program.Set("uCameraPosition", cameraPosition);
  program.Set("uShadowMatrix", _shadowView.textureMatrix);
  program.Set("uLightDirection", light ? -light->Direction() : Vec3(0.0f, 1.0f, 0.0f));
  program.Set("uLightColor", light ? Linear(light->color) * std::max(light->intensity, 0.0f) : Vec3(0.0f));
  const float ambient = std::max(settings.ambientIntensity, 0.0f);
  program.Set("uAmbientSky", Linear(settings.ambientSkyColor) * ambient);
  program.Set("uAmbientGround", Linear(settings.ambientGroundColor) * ambient);
  // A fit alone is not enough: until a map has been drawn, the 1 × 1 texture is bound instead. The
  // light is tested because the lines below read it whenever `shadows` is true.
  const bool shadows = _shadowsOn && _shadowValid && light;
  program.Set("uNormalOffset", shadows ? light->shadowNormalBias * _shadowView.texelSize : 0.0f);
  program.Set("uShadowMap", 1);
  ActiveTexture(GL_TEXTURE1);
  BindTexture(GL_TEXTURE_2D, shadows ? _shadowMap.Texture() : _noShadowTexture);
  ActiveTexture(GL_TEXTURE0);
  // Strength, the size of one texel in texture coordinates, softness, and the bias as a share of
  // the map's depth range: 0.05 over a range of 50 becomes 0.001. The lower limits prevent
  // division by zero.
  const Vec4 receiving(shadows ? _shadowStrength : 0.0f, 1.0f / static_cast<float>(std::max(_shadowMap.Size(), 1)),
                       shadows ? std::max(light->shadowSoftness, 0.0f) : 0.0f,
                       shadows ? light->shadowBias / std::max(_shadowView.depthRange, 1e-4f) : 0.0f);

  // Uniforms are set again only on a change. These starting values match no batch (-1 is neither 0
  // nor 1), so the first one sets them all.
  const Material* lastMaterial = nullptr;
  std::uint64_t lastRevision = 0;
  int lastReceive = -1;
  bool blending = false;
  for (const DrawBatch& batch : list.ViewBatches()) {
    const DrawItem& item = items[order[batch.first]];
    // Blending stays on to the end of the loop, so opaque batches have to come before transparent
    // ones.
    if (item.transparent && !blending) {
      Enable(GL_BLEND);
      // Alpha takes GL_ONE as source factor so that an opaque target stays opaque: 0.5 over 1
      // gives 0.5 + 0.5 × 1 = 1, where GL_SRC_ALPHA would give 0.75.
      BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      // Transparent surfaces are still tested against opaque depth but write none, so one cannot
      // hide another drawn later behind it.
      DepthMask(GL_FALSE);
      blending = true;
    }
    const Material& material = *item.material;
    if (&material != lastMaterial || material.Revision() != lastRevision) {
      WarnUnknownShader(material.ShaderName());
      const Color color = material.ColorOr("_Color", Color::White());
      program.Set("uBaseColor", Vec4(Linear(color), std::clamp(color.a, 0.0f, 1.0f)));
      program.Set("uEmission", Linear(material.ColorOr("_EmissionColor", Color::Black())));
      program.Set("uRoughness", 1.0f - std::clamp(material.FloatOr("_Glossiness", 0.5f), 0.0f, 1.0f));
      program.Set("uMetallic", std::clamp(material.FloatOr("_Metallic", 0.0f), 0.0f, 1.0f));
      lastMaterial = &material;
      lastRevision = material.Revision();
      ++stats.materialChanges;
    }
    if (static_cast<int>(item.receiveShadows) != lastReceive) {
      program.Set("uShadow", item.receiveShadows ? receiving : Vec4(0.0f));
      lastReceive = static_cast<int>(item.receiveShadows);
    }
    const GpuMeshCache::Entry& entry = _meshes.Get(item.mesh);
    _meshes.Bind(entry, _instanceBuffer, batch.first * sizeof(InstanceData));
    DrawElementsInstanced(GL_TRIANGLES, entry.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(batch.count));
    ++stats.drawCalls;
    stats.instances += static_cast<int>(batch.count);
    stats.triangles += static_cast<long>(entry.indexCount / 3) * static_cast<long>(batch.count);
  }
  Disable(GL_BLEND);
  // Has to be on again before the next clear, which would otherwise keep the old depths.
  DepthMask(GL_TRUE);
  Disable(GL_SCISSOR_TEST);
  BindVertexArray(0);
}

}  // namespace engine::gl
