#include "engine/render/gl/renderer.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_canvas.h"
#include "engine/render/gl/gpu_texture_cache.h"
#include "engine/render/gl/resolved_copy.h"
#include "engine/render/gl/scene_cache.h"
#include "engine/render/gl/scene_pass.h"
#include "engine/render/light.h"
#include "engine/render/overlay_list.h"
#include "engine/render/overlay_recording.h"
#include "engine/render/redraw_plan.h"
#include "engine/render/render_settings.h"
#include "engine/render/scene_fingerprint.h"
#include "engine/render/screen.h"

namespace engine {

namespace {

// The one rectangle around all the changes fits the part of the view that is worth drawing in part (DrawPart):
// over more of it, drawing it all costs less.
bool UnionFits(const RedrawPlan& plan, const FrameState& now) {
  const double most = static_cast<double>(kWholeFraction) * static_cast<double>(now.viewport.Area());
  return plan.kind != RedrawPlan::Kind::kWhole && static_cast<double>(plan.pixels.Area()) <= most;
}

// Per item of the list, whether the shadow-map texels it covers meet `texels`: the casters a part of the map
// is drawn again with.
std::vector<char> CastersIn(const DrawList& list, const FrameState& now, const PixelRect& texels) {
  const auto& items = list.Items();
  std::vector<char> in(items.size(), 0);
  if (!texels.IsEmpty())
    for (std::size_t i = 0; i < items.size(); ++i)
      in[i] = static_cast<char>(now.TexelRect(items[i].hull).Overlaps(texels));
  return in;
}

// Per item of the list, whether the pixels its box covers meet `pixels`: the items a part of the view is drawn
// again with.
std::vector<char> ItemsOver(const DrawList& list, const FrameState& now, const PixelRect& pixels) {
  const auto& items = list.Items();
  std::vector<char> over(items.size(), 0);
  for (std::size_t i = 0; i < items.size(); ++i)
    over[i] = static_cast<char>(now.ScreenRect(items[i].hull).Overlaps(pixels));
  return over;
}

// Stands in when the runtime has no RenderSettings system; a static, so the reference stays valid
// after the call.
const RenderSettings& DefaultSettings() {
  static const RenderSettings settings;
  return settings;
}

}  // namespace

Renderer::Renderer() {
  if (!gl::Load()) return;
  _scene = std::make_unique<gl::ScenePass>();
  _cache = std::make_unique<gl::SceneCache>();
  _shown = std::make_unique<gl::SceneCache>();
  _textures = std::make_unique<gl::GpuTextureCache>();
  _canvas = std::make_unique<gl::GlCanvas>(*_textures);
  if (!_scene->Init()) return;
  GLint samples = 0;
  gl::GetIntegerv(GL_SAMPLES, &samples);
  _samples = samples;
  log::Info("[Renderer] " + gl::ContextDescription() + ", " + std::to_string(samples) + "x multisampling");
  _ready = true;
}

// The members free their GL objects while the context is still current (they skip it if it is not).
Renderer::~Renderer() = default;

// The sizes are raised to at least 1 because 0 means "follow Screen" to the getters: a 0 x 0
// window becomes 1 x 1 and still counts as set.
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

void Renderer::SetBackBufferKept(bool kept) {
  _backKept = kept;
  _backHolds = false;
}

void Renderer::SetSceneCacheEnabled(bool enabled) {
  _cacheEnabled = enabled;
  if (_cache) _cache->Invalidate();
  _before = {};
  _building = false;
  _veil = 0.0f;
  if (_shown) _shown->Invalidate();
  _shownBehind.clear();
  _overlaysRecorded = false;
}

std::size_t Renderer::GpuMeshCount() const {
  return _scene ? _scene->MeshCount() : 0;
}

void Renderer::OnRender(Runtime& runtime) {
  _frameInBackBuffer = false;
  if (!_ready) return;
  _stats = {};
  _scene->Sweep();
  _textures->Sweep();
  const Camera* camera = Camera::Main();
  DrawList::View seen;  // where meshes with a coarser twin look small enough to be drawn as it
  if (camera) {
    seen.viewProjection = camera->ViewProjection();
    seen.pixels = {camera->PixelRect().z, camera->PixelRect().w};
  }
  _drawList.Gather(runtime, camera ? &seen : nullptr);
  const RenderSettings* found = runtime.FindSystem<RenderSettings>();
  const RenderSettings& settings = found ? *found : DefaultSettings();
  const Light* light = Light::Main();
  const Vec4 area = ScreenArea();

  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::Disable(GL_SCISSOR_TEST);
  gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl::DepthMask(GL_TRUE);
  const glm::ivec2 framebuffer{FramebufferWidth(), FramebufferHeight()};
  const bool backHolds = _backKept && _backHolds && _backSize == framebuffer;
  _backHolds = false;
  const bool bars = area.x > 0.0f || area.y > 0.0f || area.z < static_cast<float>(FramebufferWidth()) ||
                    area.w < static_cast<float>(FramebufferHeight());
  const bool wholeScreen = camera && camera->rect == Vec4(0.0f, 0.0f, 1.0f, 1.0f);
  // Bars and the rest of the screen around a smaller view are cleared first (not when drawing over the
  // frame the back buffer holds: they are as they were).
  auto clearAround = [&] {
    if (!bars && wholeScreen) return;
    gl::Viewport(0, 0, FramebufferWidth(), FramebufferHeight());
    gl::ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  };
  // The overlays first, kept: whether they equal the last frame's decides how the frame is drawn.
  std::swap(_overlays, _lastOverlays);
  RecordOverlays(runtime);
  const bool overlaysStill = _overlaysRecorded && _overlays == _lastOverlays;
  _overlaysRecorded = true;
  bool overlaysDrawn = false;
  bool keepShown = false;  // the frame may be kept as shown: it is made of nothing but the scene and the overlays
  bool clean = false;      // the frame shows the scene as it is, no veil over it and no band left to draw
  if (camera) {
    _scene->FitShadows(_drawList, light, settings);
    const Vec4 rect = camera->PixelRect();
    const PixelRect viewport{static_cast<int>(std::lround(area.x + rect.x)),
                             static_cast<int>(std::lround(area.y + rect.y)),
                             static_cast<int>(std::lround(area.x + rect.x) + std::lround(rect.z)),
                             static_cast<int>(std::lround(area.y + rect.y) + std::lround(rect.w))};
    // What a receiver's shadow look-up reads around its point (engine/render/gl/shader_sources.cpp): the
    // filter taps, their 2 x 2 texels, and the offset along the normal.
    const int lookup = light ? static_cast<int>(std::ceil(std::max(light->shadowSoftness, 0.0f) * 0.5f + 1.0f +
                                                          1.35f * std::max(light->shadowNormalBias, 0.0f))) +
                                   1
                             : 0;
    FrameState now =
        MakeFrameState(_drawList, SettingFingerprint(camera, light, &settings, area), camera->ViewProjection(),
                       viewport, _scene->Shadows(), _scene->ShadowMapSize(), lookup);
    const RedrawPlan plan = PlanRedraw(_before, now);
    // What changed since the last frame is likely to change on: the loop draws the next one too.
    if (plan.kind != RedrawPlan::Kind::kNothing || _building || _veil > 0.0f) runtime.RequestFrame();
    const bool cached = _cacheEnabled && _cache->IsValid() && _cache->Area() == area;
    // Multisampled, the overlays blended over the kept (resolved) scene would differ in the last bit from
    // those blended over its samples; and a resolve may write the whole copy (Chromium's WebGL).
    keepShown = _cacheEnabled && _samples == 0 && !_building && _veil <= 0.0f;
    clean = keepShown;
    const bool fromShown = keepShown && overlaysStill && _shown->IsValid() && _shown->Area() == area;
    bool drawn = keepShown && overlaysStill && backHolds && plan.kind != RedrawPlan::Kind::kWhole &&
                 DrawOverBack(now, plan, *camera, light, settings, area);
    overlaysDrawn = drawn;
    if (!drawn) {
      clearAround();
      if (_building && _cacheEnabled) {
        drawn = DrawBand(now, plan, *camera, light, settings, area);
      } else if (fromShown && plan.kind == RedrawPlan::Kind::kNothing && _shownBehind.empty()) {
        _shown->Copy();
        _stats.sceneFromCache = true;
        _stats.fromShown = true;
        drawn = overlaysDrawn = true;
      } else if (fromShown && plan.kind != RedrawPlan::Kind::kWhole &&
                 DrawOverShown(now, plan, *camera, light, settings, area)) {
        drawn = overlaysDrawn = true;
      } else if (cached && plan.kind == RedrawPlan::Kind::kNothing) {
        _cache->Draw();
        _stats.sceneFromCache = true;
        drawn = true;
      } else if (cached && plan.kind == RedrawPlan::Kind::kPart) {
        drawn = DrawPart(now, plan, *camera, light, settings, area);
      }
    }
    if (!drawn) DrawWhole(now, plan, *camera, light, settings, area);
    keepShown = keepShown && plan.kind != RedrawPlan::Kind::kWhole;
    if (!_building && _veil > 0.0f) {
      DrawVeil(*camera, _veil);
      _veil -= runtime.GetClock().UnscaledDeltaTime() / std::max(_fadeSeconds, 1e-3f);
    }
    _before = std::move(now);
  } else {
    clearAround();
    _cache->Invalidate();
    _before = {};
    _building = false;
  }
  if (!overlaysDrawn) {
    DrawOverlays();
    // The frame as shown is kept once it changed little from the one before, its overlays not at all (a UI
    // or a scene that changes much every frame never pays for the copy); the back buffer keeps it itself.
    const bool keep = keepShown && overlaysStill && !_backKept;
    if (!keep || !_shown->Capture(area, {FramebufferWidth(), FramebufferHeight()})) _shown->Invalidate();
    _shownBehind.clear();
  }
  // After the first frames, not before the first one: the start stays as quick as it can be.
  if (++_framesDrawn == 2) {
    if (_cacheEnabled) _cache->Warm({FramebufferWidth(), FramebufferHeight()});
    if (_cacheEnabled && _samples == 0 && !_backKept) _shown->Warm({FramebufferWidth(), FramebufferHeight()});
    _scene->Warm(settings.shadowMapSize);
  }
  // Whatever way it took, the back buffer holds the frame as drawn; a frame under a veil is no frame to draw
  // the next one over.
  _backHolds = _backKept && clean;
  _backSize = framebuffer;
  _drawList.Clear();  // keeps no mesh or material alive past its frame
#ifndef NDEBUG
  gl::CheckErrors("the end of a frame");
#endif
  _frameInBackBuffer = true;
}

void Renderer::OnSceneLoaded(Runtime& runtime, int /*index*/) {
  const RenderSettings* settings = runtime.FindSystem<RenderSettings>();
  _fadeSeconds = settings ? settings->fadeInSeconds : 0.0f;
  _building = _ready && _cacheEnabled && _fadeSeconds > 0.0f;
  _builtTop = std::numeric_limits<int>::min();  // nothing of the new scene is drawn yet
  _framesBuilding = 0;
  _veil = _building ? 1.0f : 0.0f;
}

void Renderer::DrawWhole(const FrameState& now, const RedrawPlan& plan, const Camera& camera, const Light* light,
                         const RenderSettings& settings, Vec4 area) {
  _scene->UpdateShadows(_drawList, now.casters, _stats);
  _scene->DrawCamera(_drawList, camera, light, settings, area, _stats);
  // Kept once a frame changed little from the one before: a scene that changes much every frame (or
  // only the first, busiest frame) never pays for the copy.
  if (_cacheEnabled && UnionFits(plan, now))
    _cache->Capture(area, {FramebufferWidth(), FramebufferHeight()});
  else
    _cache->Invalidate();
}

bool Renderer::DrawBand(const FrameState& now, const RedrawPlan& plan, const Camera& camera, const Light* light,
                        const RenderSettings& settings, Vec4 area) {
  const PixelRect& view = now.viewport;
  const glm::ivec2 framebuffer{FramebufferWidth(), FramebufferHeight()};
  if (!_cache->IsValid() || _cache->Area() != area || _builtTop == std::numeric_limits<int>::min()) {
    if (!_cache->Begin(area, framebuffer)) {
      _building = false;  // no kept image: the scene is simply drawn whole from now on
      _veil = 0.0f;
      return false;
    }
    _builtTop = view.y0;
  }
  // A change all over starts the image again; a change in the rows already drawn is drawn there again.
  if (plan.kind == RedrawPlan::Kind::kWhole) _builtTop = view.y0;
  const PixelRect redo = plan.kind == RedrawPlan::Kind::kPart
                             ? plan.pixels.Intersected({view.x0, view.y0, view.x1, _builtTop})
                             : PixelRect{};
  // The frame that builds the scene draws nothing more. Then the shadow map follows the casters, in part
  // where it can, and a frame that draws all of it draws no band.
  if (_framesBuilding++ == 0) {
    DrawVeil(camera, 1.0f);
    return true;
  }
  bool wholeMap = true;
  if (plan.kind == RedrawPlan::Kind::kPart) {
    wholeMap = !_scene->UpdateShadowsIn(_drawList, _before.casters, now.casters, plan.texels,
                                        CastersIn(_drawList, now, plan.texels), _stats);
  }
  if (wholeMap) {
    _scene->UpdateShadows(_drawList, now.casters, _stats);
    wholeMap = _stats.shadowMapRedrawn;
  }
  const int rows = wholeMap ? 0 : (view.y1 - view.y0 + 7) / 8;
  const PixelRect band{view.x0, _builtTop, view.x1, std::min(view.y1, _builtTop + rows)};
  _stats.redrawnPixels = 0;
  for (const PixelRect& pixels : {redo, band}) {
    if (pixels.IsEmpty()) continue;
    const std::vector<char> over = ItemsOver(_drawList, now, pixels);
    _scene->DrawCamera(_drawList, camera, light, settings, area, _stats, &pixels, &over);
    // The kept image around the band first: a resolve from a multisampled window may write the whole
    // copy, not only the rectangle asked for (Chromium's WebGL does), so the back buffer must hold all of it.
    _cache->DrawAround(pixels);
    _cache->Refresh(pixels, framebuffer);
    _stats.redrawnPixels += pixels.Area();
  }
  _builtTop = band.y1;
  DrawVeil(camera, 1.0f);
  if (_builtTop >= view.y1) _building = false;  // whole: shown, fading in, from the next frame
  return true;
}

// A full veil is a plain scissored clear; a thinner one must blend, so it goes through the canvas.
// The clear works in framebuffer pixels and adds the area's origin itself, while the canvas is
// given the area in Begin().
void Renderer::DrawVeil(const Camera& camera, float opacity) {
  if (opacity >= 1.0f) {
    const Vec4 area = ScreenArea();
    const Vec4 rect = camera.PixelRect();
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(static_cast<GLint>(std::lround(area.x + rect.x)), static_cast<GLint>(std::lround(area.y + rect.y)),
                static_cast<GLsizei>(std::lround(rect.z)), static_cast<GLsizei>(std::lround(rect.w)));
    const Color background = camera.backgroundColor;
    gl::ClearColor(background.r, background.g, background.b, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    gl::Disable(GL_SCISSOR_TEST);
    return;
  }
  if (!_canvas->Begin(ScreenArea())) return;
  Color color = camera.backgroundColor;
  color.a = std::clamp(opacity, 0.0f, 1.0f);
  _canvas->FillRect(camera.PixelRect(), color);
  _canvas->End();
}

bool Renderer::DrawPart(const FrameState& now, const RedrawPlan& plan, const Camera& camera, const Light* light,
                        const RenderSettings& settings, Vec4 area) {
  if (!UnionFits(plan, now)) return false;
  if (!_scene->UpdateShadowsIn(_drawList, _before.casters, now.casters, plan.texels,
                               CastersIn(_drawList, now, plan.texels), _stats))
    return false;
  if (!plan.pixels.IsEmpty()) {
    const std::vector<char> over = ItemsOver(_drawList, now, plan.pixels);
    _scene->DrawCamera(_drawList, camera, light, settings, area, _stats, &plan.pixels, &over);
  }
  _cache->DrawAround(plan.pixels);
  _cache->Refresh(plan.pixels, {FramebufferWidth(), FramebufferHeight()});
  _stats.redrawnPixels = plan.pixels.Area();
  return true;
}

void Renderer::RecordOverlays(Runtime& runtime) {
  const Vec4 area = ScreenArea();
  _overlays.Begin(static_cast<int>(area.z), static_cast<int>(area.w));
  OverlayList* overlays = runtime.FindSystem<OverlayList>();
  if (overlays && !overlays->IsEmpty()) overlays->Draw(_overlays);
}

void Renderer::DrawOverlays(const PixelRect* clip) {
  if (_overlays.IsEmpty()) return;
  const Vec4 area = ScreenArea();
  if (!_canvas->Begin(area, clip)) return;
  if (clip)
    _overlays.Replay(*_canvas, {static_cast<float>(clip->x0) - area.x, static_cast<float>(clip->y0) - area.y,
                                static_cast<float>(clip->x1 - clip->x0), static_cast<float>(clip->y1 - clip->y0)});
  else
    _overlays.Replay(*_canvas);
  _canvas->End();
  _stats.overlayDrawCalls += static_cast<int>(_canvas->DrawCalls());
}

bool Renderer::ShadowsFollowPart(const FrameState& now, const RedrawPlan& plan) {
  return plan.kind != RedrawPlan::Kind::kPart ||
         _scene->UpdateShadowsIn(_drawList, _before.casters, now.casters, plan.texels,
                                 CastersIn(_drawList, now, plan.texels), _stats);
}

bool Renderer::DrawOverShown(const FrameState& now, const RedrawPlan& plan, const Camera& camera, const Light* light,
                             const RenderSettings& settings, Vec4 area) {
  if (!ShadowsFollowPart(now, plan)) return false;
  // What changed now and what changed since the kept frame was taken, as a few rectangles that overlap none of
  // each other. The scene's kept image is not brought up to date in them: a copy out of the window's buffer
  // costs much on a software rasteriser, whatever its size (drawing the scene elsewhere than into the window's
  // buffer could differ from it in the last bit: another depth format).
  std::vector<PixelRect> boxes = _shownBehind;
  boxes.insert(boxes.end(), plan.rects.begin(), plan.rects.end());
  const std::vector<PixelRect> rects = MergeRects(boxes, RedrawPlan::kMostRects);
  _cache->Invalidate();
  _shown->Copy();
  const long drawn = DrawAgainIn(rects, now, plan, camera, light, settings, area);
  long changed = 0;
  PixelRect around;
  for (const PixelRect& pixels : rects) around.Unite(pixels);
  for (const PixelRect& pixels : plan.rects) changed += pixels.Area();
  // The kept frame is brought up to date once what is drawn again over it has grown half as large again as
  // what changed (at once when nothing changed): the window's buffer holds the whole frame, so one copy
  // around all the rectangles is exact.
  if (drawn > changed + changed / 2) {
    if (!_shown->Refresh(around, {FramebufferWidth(), FramebufferHeight()})) _shown->Invalidate();
    _shownBehind.clear();
  } else {
    _shownBehind = rects;
  }
  return true;
}

void Renderer::FinishFrame() const {
  if (_ready) gl::Finish();
}

bool Renderer::DrawOverBack(const FrameState& now, const RedrawPlan& plan, const Camera& camera, const Light* light,
                            const RenderSettings& settings, Vec4 area) {
  if (!ShadowsFollowPart(now, plan)) return false;
  // The kept images stop showing the frame as soon as any of it is drawn anew here.
  if (plan.kind != RedrawPlan::Kind::kNothing) {
    _cache->Invalidate();
    _shown->Invalidate();
  }
  _shownBehind.clear();
  DrawAgainIn(plan.rects, now, plan, camera, light, settings, area);
  _stats.overBackBuffer = true;
  return true;
}

long Renderer::DrawAgainIn(const std::vector<PixelRect>& rects, const FrameState& now, const RedrawPlan& plan,
                           const Camera& camera, const Light* light, const RenderSettings& settings, Vec4 area) {
  long drawn = 0;
  for (const PixelRect& pixels : rects) {
    const std::vector<char> over = ItemsOver(_drawList, now, pixels);
    _scene->DrawCamera(_drawList, camera, light, settings, area, _stats, &pixels, &over);
    drawn += pixels.Area();
  }
  for (const PixelRect& pixels : rects) DrawOverlays(&pixels);
  _stats.redrawnPixels = drawn;
  _stats.sceneFromCache = plan.kind == RedrawPlan::Kind::kNothing;
  _stats.fromShown = true;
  _stats.redrawnRects = static_cast<int>(rects.size());
  return drawn;
}

// Coordinates count from the framebuffer's bottom left. A failed read gives an empty image, since
// the size is filled in only after success.
Image Renderer::ReadFramebuffer(int x, int y, int width, int height) const {
  ENGINE_ASSERT(_frameInBackBuffer,
                "Renderer: read pixels after the render phase and before the window presents the frame "
                "(from an end-of-frame wait, or right after Runtime::Step)");
  Image image;
  if (!_ready || width <= 0 || height <= 0) return image;
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  GLuint source = 0;
  if (_samples > 0) {
    // Multisampled: read the resolved image, not whatever one sample the driver would hand out.
    if (!_readCopy) _readCopy = std::make_unique<gl::ResolvedCopy>();
    // The copy keeps pixels at their own place, so x and y suit either source. If the resolve
    // fails, source stays 0 and the window is read directly.
    if (_readCopy->Resolve(x, y, width, height, FramebufferWidth(), FramebufferHeight()))
      source = _readCopy->Framebuffer();
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, source);
  // bottomUp has no room for padding: an alignment of 8 would stretch a 3-pixel row from 12 to 16
  // bytes.
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  if (const GLenum error = gl::GetError(); error != GL_NO_ERROR) {
    log::Error("[Renderer] the driver cannot read the framebuffer back (GL error " + std::to_string(error) + ")");
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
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

// Floor, not a cast, which would turn -0.5 into pixel 0 instead of rejecting it. A point outside
// the framebuffer and a failed read both give Color::Clear().
Color Renderer::ReadPixel(Vec2 screenPoint) const {
  const Vec4 area = ScreenArea();
  const int x = static_cast<int>(std::floor(area.x + screenPoint.x));
  const int y = static_cast<int>(std::floor(area.y + screenPoint.y));
  if (x < 0 || y < 0 || x >= FramebufferWidth() || y >= FramebufferHeight()) return Color::Clear();
  const Image pixel = ReadFramebuffer(x, y, 1, 1);
  return pixel.IsEmpty() ? Color::Clear() : pixel.PixelAt(0, 0);
}

// The picture includes the bars, as ReadPixels() takes the whole framebuffer.
bool Renderer::SaveScreenshot(const std::filesystem::path& file) const {
  const Image image = ReadPixels();
  if (image.IsEmpty() || !image.WritePng(file)) return false;
  log::Info("[Renderer] screenshot saved to " + file.string());
  return true;
}

}  // namespace engine
