#include "engine/render/gl/renderer.h"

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
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_canvas.h"
#include "engine/render/gl/gpu_mesh_cache.h"
#include "engine/render/gl/gpu_texture_cache.h"
#include "engine/render/gl/shader_program.h"
#include "engine/render/gl/shader_sources.h"
#include "engine/render/gl/shadow_map.h"
#include "engine/render/light.h"
#include "engine/render/overlay_list.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"

namespace engine {

namespace {

Vec3 Linear(Color color) {
  return {GammaToLinear(color.r), GammaToLinear(color.g), GammaToLinear(color.b)};
}

// FNV-1a: a cheap fingerprint of what the shadow map shows.
constexpr std::uint64_t kFingerprintBasis = 1469598103934665603ull;
void Fingerprint(std::uint64_t& hash, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
}

gl::InstanceData MakeInstance(const Mat4& world) {
  gl::InstanceData data{};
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

void WarnUnknownShader(const std::string& shader) {
  static std::set<std::string, std::less<>> warned;
  if (shader != Material::kStandard && warned.insert(shader).second)
    log::Warning("[Renderer] unknown shader \"" + shader + "\"; drawing it as \"Standard\"");
}

const RenderSettings& DefaultSettings() {
  static const RenderSettings settings;
  return settings;
}

}  // namespace

Renderer::Renderer() {
  if (!gl::Load()) return;
  _meshes = std::make_unique<gl::GpuMeshCache>();
  _textures = std::make_unique<gl::GpuTextureCache>();
  _shadowMap = std::make_unique<gl::ShadowMap>();
  _canvas = std::make_unique<gl::GlCanvas>(*_textures);
  if (!BuildPrograms()) return;
  gl::GenBuffers(1, &_instanceBuffer);
  // Bound to the shadow sampler when there is no map: a fully lit 1 × 1 depth texture.
  const std::uint16_t farDepth = 0xFFFF;
  gl::GenTextures(1, &_noShadowTexture);
  gl::BindTexture(GL_TEXTURE_2D, _noShadowTexture);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, &farDepth);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  GLint samples = 0;
  gl::GetIntegerv(GL_SAMPLES, &samples);
  log::Info("[Renderer] " + gl::ContextDescription() + ", " + std::to_string(samples) + "x multisampling");
  _ready = true;
}

Renderer::~Renderer() {
  if (!gl::IsLoaded()) return;
  if (_instanceBuffer) gl::DeleteBuffers(1, &_instanceBuffer);
  if (_noShadowTexture) gl::DeleteTextures(1, &_noShadowTexture);
}

bool Renderer::BuildPrograms() {
  _standard = std::make_unique<gl::ShaderProgram>();
  _shadow = std::make_unique<gl::ShaderProgram>();
  if (!_standard->Build("Standard", gl::kStandardVertexShader, gl::kStandardFragmentShader)) return false;
  if (!_shadow->Build("Shadow", gl::kShadowVertexShader, gl::kShadowFragmentShader)) return false;
  return true;
}

void Renderer::SetSurface(int framebufferWidth, int framebufferHeight, Vec4 screenArea) {
  _framebufferWidth = std::max(framebufferWidth, 1);
  _framebufferHeight = std::max(framebufferHeight, 1);
  _screenArea = screenArea;
}

int Renderer::FramebufferWidth() const {
  return _framebufferWidth > 0 ? _framebufferWidth : Screen::Width();
}
int Renderer::FramebufferHeight() const {
  return _framebufferHeight > 0 ? _framebufferHeight : Screen::Height();
}

Vec4 Renderer::ScreenArea() const {
  if (_framebufferWidth <= 0)
    return {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  return _screenArea;
}

std::size_t Renderer::GpuMeshCount() const {
  return _meshes ? _meshes->Count() : 0;
}

void Renderer::OnRender(Runtime& runtime) {
  _frameInBackBuffer = false;
  if (!_ready) return;
  _stats = {};
  _meshes->Sweep();
  _textures->Sweep();
  _drawList.Gather(runtime);
  const RenderSettings* found = runtime.FindSystem<RenderSettings>();
  const RenderSettings& settings = found ? *found : DefaultSettings();
  const Light* light = Light::Main();
  if (light && light->shadows) {
    DrawShadowMap(*light, settings);
  } else {
    _shadowValid = false;
  }

  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  const Vec4 area = ScreenArea();
  const bool bars = area.x > 0.0f || area.y > 0.0f || area.z < static_cast<float>(FramebufferWidth()) ||
                    area.w < static_cast<float>(FramebufferHeight());
  gl::Disable(GL_SCISSOR_TEST);
  gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl::DepthMask(GL_TRUE);
  if (bars) {
    gl::Viewport(0, 0, FramebufferWidth(), FramebufferHeight());
    gl::ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (const Camera* camera = Camera::Main()) {
    DrawCamera(*camera, light, settings);
  } else if (!bars) {
    gl::ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  DrawOverlays(runtime);
  _drawList.Clear();  // keeps no mesh or material alive past its frame
#ifndef NDEBUG
  gl::CheckErrors("the end of a frame");
#endif
  _frameInBackBuffer = true;
}

void Renderer::UploadInstances(const std::vector<std::size_t>& order) {
  _instanceBytes.resize(order.size() * sizeof(gl::InstanceData));
  for (std::size_t i = 0; i < order.size(); ++i) {
    const gl::InstanceData data = MakeInstance(_drawList.Items()[order[i]].world);
    std::memcpy(_instanceBytes.data() + i * sizeof(gl::InstanceData), &data, sizeof data);
  }
  gl::BindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceBytes.size()), _instanceBytes.data(),
                 GL_STREAM_DRAW);
}

void Renderer::DrawShadowMap(const Light& light, const RenderSettings& settings) {
  const int size = std::clamp(settings.shadowMapSize, 256, 4096);
  _shadowView = ShadowView::Fit(light.Direction(), _drawList.ReceiverBounds(), _drawList.CasterBounds(), size);
  _shadowStrength = std::clamp(light.shadowStrength, 0.0f, 1.0f);
  if (!_shadowView.valid || !_shadowMap->Prepare(size)) {
    _shadowValid = false;
    return;
  }
  _drawList.PrepareShadowCasters();
  const auto& items = _drawList.Items();
  const auto& order = _drawList.CasterOrder();
  std::uint64_t signature = kFingerprintBasis;
  Fingerprint(signature, glm::value_ptr(_shadowView.viewProjection), sizeof(Mat4));
  const int generation = _shadowMap->Generation();
  Fingerprint(signature, &generation, sizeof generation);
  for (std::size_t index : order) {
    const DrawItem& item = items[index];
    const std::uint64_t mesh[2] = {item.mesh->Id(), item.mesh->Revision()};
    Fingerprint(signature, mesh, sizeof mesh);
    Fingerprint(signature, glm::value_ptr(item.world), sizeof(Mat4));
  }
  if (_shadowValid && signature == _shadowSignature) return;  // the map shows this already

  UploadInstances(order);
  _shadowMap->BeginPass();
  gl::Disable(GL_SCISSOR_TEST);
  gl::Disable(GL_BLEND);
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LESS);
  gl::DepthMask(GL_TRUE);
  // The faces turned away from the light go into the map: lit surfaces then lie well in front of the
  // depth they are compared with, which keeps them free of acne without a large bias.
  gl::Enable(GL_CULL_FACE);
  gl::CullFace(GL_FRONT);
  gl::FrontFace(GL_CCW);  // the light's view is a plain rotation
  gl::Enable(GL_POLYGON_OFFSET_FILL);
  gl::PolygonOffset(1.0f, 1.0f);
  _shadow->Use();
  _shadow->Set("uLightViewProjection", _shadowView.viewProjection);
  for (const DrawBatch& batch : _drawList.CasterBatches()) {
    const gl::GpuMeshCache::Entry& entry = _meshes->Get(items[order[batch.first]].mesh);
    _meshes->Bind(entry, _instanceBuffer, batch.first * sizeof(gl::InstanceData));
    gl::DrawElementsInstanced(GL_TRIANGLES, entry.indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(batch.count));
  }
  gl::Disable(GL_POLYGON_OFFSET_FILL);
  gl::CullFace(GL_BACK);
  gl::BindVertexArray(0);
  _shadowSignature = signature;
  _shadowValid = true;
  _stats.shadowMapRedrawn = true;
  _stats.shadowCasters = static_cast<int>(order.size());
}

void Renderer::DrawCamera(const Camera& camera, const Light* light, const RenderSettings& settings) {
  const Vec4 area = ScreenArea();
  const Vec4 rect = camera.PixelRect();
  const auto x = static_cast<GLint>(std::lround(area.x + rect.x));
  const auto y = static_cast<GLint>(std::lround(area.y + rect.y));
  const auto width = static_cast<GLsizei>(std::lround(rect.z));
  const auto height = static_cast<GLsizei>(std::lround(rect.w));
  if (width <= 0 || height <= 0) return;
  gl::Viewport(x, y, width, height);
  gl::Enable(GL_SCISSOR_TEST);
  gl::Scissor(x, y, width, height);
  const Color background = camera.backgroundColor;
  gl::ClearColor(background.r, background.g, background.b, background.a);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const Mat4 view = camera.ViewMatrix();
  const Mat4 viewProjection = camera.ProjectionMatrix() * view;
  const Vec3 cameraPosition = camera.Owner().Position();
  _drawList.PrepareView(viewProjection, cameraPosition);
  const auto& items = _drawList.Items();
  const auto& order = _drawList.ViewOrder();
  _stats.culled = static_cast<int>(items.size() - order.size());
  if (order.empty()) {
    gl::Disable(GL_SCISSOR_TEST);
    return;
  }
  UploadInstances(order);

  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  gl::DepthMask(GL_TRUE);
  gl::Enable(GL_CULL_FACE);
  gl::CullFace(GL_BACK);
  gl::FrontFace(FrontFaceFor(view));
  gl::Disable(GL_BLEND);

  gl::ShaderProgram& program = *_standard;
  program.Use();
  program.Set("uViewProjection", viewProjection);
  program.Set("uCameraPosition", cameraPosition);
  program.Set("uShadowMatrix", _shadowView.textureMatrix);
  const Vec3 towardsLight = light ? -light->Direction() : Vec3(0.0f, 1.0f, 0.0f);
  program.Set("uLightDirection", towardsLight);
  program.Set("uLightColor", light ? Linear(light->color) * std::max(light->intensity, 0.0f) : Vec3(0.0f));
  const float ambient = std::max(settings.ambientIntensity, 0.0f);
  program.Set("uAmbientSky", Linear(settings.ambientSkyColor) * ambient);
  program.Set("uAmbientGround", Linear(settings.ambientGroundColor) * ambient);
  const bool shadows = _shadowValid && light;
  program.Set("uNormalOffset", shadows ? light->shadowNormalBias * _shadowView.texelSize : 0.0f);
  program.Set("uShadowMap", 1);
  gl::ActiveTexture(GL_TEXTURE1);
  gl::BindTexture(GL_TEXTURE_2D, shadows ? _shadowMap->Texture() : _noShadowTexture);
  gl::ActiveTexture(GL_TEXTURE0);
  const Vec4 receiving(shadows ? _shadowStrength : 0.0f, 1.0f / static_cast<float>(std::max(_shadowMap->Size(), 1)),
                       shadows ? std::max(light->shadowSoftness, 0.0f) : 0.0f,
                       shadows ? light->shadowBias / std::max(_shadowView.depthRange, 1e-4f) : 0.0f);

  const Material* lastMaterial = nullptr;
  std::uint64_t lastRevision = 0;
  int lastReceive = -1;
  bool blending = false;
  for (const DrawBatch& batch : _drawList.ViewBatches()) {
    const DrawItem& item = items[order[batch.first]];
    if (item.transparent && !blending) {
      gl::Enable(GL_BLEND);
      gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      gl::DepthMask(GL_FALSE);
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
      ++_stats.materialChanges;
    }
    if (static_cast<int>(item.receiveShadows) != lastReceive) {
      program.Set("uShadow", item.receiveShadows ? receiving : Vec4(0.0f));
      lastReceive = static_cast<int>(item.receiveShadows);
    }
    const gl::GpuMeshCache::Entry& entry = _meshes->Get(item.mesh);
    _meshes->Bind(entry, _instanceBuffer, batch.first * sizeof(gl::InstanceData));
    gl::DrawElementsInstanced(GL_TRIANGLES, entry.indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(batch.count));
    ++_stats.drawCalls;
    _stats.instances += static_cast<int>(batch.count);
    _stats.triangles += static_cast<long>(entry.indexCount / 3) * static_cast<long>(batch.count);
  }
  gl::Disable(GL_BLEND);
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_SCISSOR_TEST);
  gl::BindVertexArray(0);
}

void Renderer::DrawOverlays(Runtime& runtime) {
  OverlayList* overlays = runtime.FindSystem<OverlayList>();
  if (!overlays || overlays->IsEmpty()) return;
  if (!_canvas->Begin(ScreenArea())) return;
  overlays->Draw(*_canvas);
  _canvas->End();
  _stats.overlayDrawCalls = static_cast<int>(_canvas->DrawCalls());
}

Image Renderer::ReadFramebuffer(int x, int y, int width, int height) const {
  ENGINE_ASSERT(_frameInBackBuffer,
                "Renderer: read pixels after the render phase and before the window presents the frame "
                "(from an end-of-frame wait, or right after Runtime::Step)");
  Image image;
  if (!_ready || width <= 0 || height <= 0) return image;
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  if (const GLenum error = gl::GetError(); error != GL_NO_ERROR) {
    log::Error("[Renderer] the driver cannot read the framebuffer back (GL error " + std::to_string(error) + ")");
    return image;
  }
  image.width = width;
  image.height = height;
  image.rgba.resize(bottomUp.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  // GL counts rows from the bottom; images start at the top.
  for (int r = 0; r < height; ++r)
    std::memcpy(image.rgba.data() + static_cast<std::size_t>(r) * row,
                bottomUp.data() + static_cast<std::size_t>(height - 1 - r) * row, row);
  return image;
}

Image Renderer::ReadPixels() const {
  return ReadFramebuffer(0, 0, FramebufferWidth(), FramebufferHeight());
}

Color Renderer::ReadPixel(Vec2 screenPoint) const {
  const Vec4 area = ScreenArea();
  const int x = static_cast<int>(std::floor(area.x + screenPoint.x));
  const int y = static_cast<int>(std::floor(area.y + screenPoint.y));
  if (x < 0 || y < 0 || x >= FramebufferWidth() || y >= FramebufferHeight()) return Color::Clear();
  const Image pixel = ReadFramebuffer(x, y, 1, 1);
  return pixel.IsEmpty() ? Color::Clear() : pixel.PixelAt(0, 0);
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file) const {
  const Image image = ReadPixels();
  if (image.IsEmpty() || !image.WritePng(file)) return false;
  log::Info("[Renderer] screenshot saved to " + file.string());
  return true;
}

}  // namespace engine
