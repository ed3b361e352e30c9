// Renderer: draws the scene with GL ES 3.0 in the render phase of each frame (engine/core/runtime.h,
// phase 8): the key light's shadow map, then the view of Camera::Main() with the "Standard" lit shader,
// then the overlay callbacks (engine/render/overlay_list.h) with a 2D canvas.
//
// [SECTION] What a frame does
//   - Gathers the active and enabled mesh renderers (engine/render/draw_list.h), culls them against the
//     camera and draws runs of equal mesh, material and shadow switch as one instanced call
//     (engine/render/gl/scene_pass.h).
//   - Colours are sRGB (engine/core/math.h): the renderer lights in linear light and writes sRGB-encoded
//     values, so the framebuffer holds what the display shows; overlays blend in sRGB like UI art expects.
//   - The shadow map is fitted to the shadow receivers (engine/render/shadow_view.h) and redrawn only when
//     the light, the fit or a caster changed.
//   - The last 3D image is kept (engine/render/gl/scene_cache.h) once a frame changed little from the one
//     before. A frame in which nothing changed copies it back; a frame in which little changed (a dragged
//     pin, a sliding lid) copies it back and draws only the pixels and shadow-map texels that changed
//     (engine/render/redraw_plan.h); a frame that changed much is drawn whole. Each gives the same image.
//   - The overlays are recorded first (engine/render/overlay_recording.h). Once a frame changed little and
//     its overlays not at all, the frame as shown (scene and overlays) is kept too. While the overlays stay
//     the same, a frame copies it back and draws the scene and then the overlays again only in a few
//     rectangles: what changed since that copy was taken (RedrawPlan::rects, with those of the frames
//     since). The copy is taken again, from the window's buffer, once those have grown half as large again
//     as what changed in the frame; no image of the scene alone is kept meanwhile (a change of the
//     overlays then draws the scene whole). RenderStats::fromShown tells such a frame. Only on a window of
//     one sample per pixel (multisampled, overlays blended over a resolved image would differ from those
//     blended over its samples), and not while a scene fades in.
//   - Where the window's swap keeps the back buffer (SetBackBufferKept, engine/sdl/kept_swap.h), the frame
//     last drawn is still there: under the same conditions a frame draws the scene and the overlays again
//     in the plan's rectangles only, straight over it, with no copy taken or copied back (a frame in which
//     nothing changed draws nothing). RenderStats::overBackBuffer tells such a frame.
//   - A scene loaded while RenderSettings::fadeInSeconds is above 0 is first drawn into the kept image
//     a band at a time (after the frame that builds it, an eighth of the view a frame, with whatever changes
//     meanwhile), the view showing the camera's background colour; once the image is whole it fades in.
//   - The multisampling is the window's (engine/sdl/window.h asks for 4×, and does without if refused).
//
// [SECTION] Surface
// Screen space is the game's screen area (engine/render/screen.h). A window whose shape differs from the
// game's gets bars: SetSurface() tells the renderer the framebuffer size and where the screen area lies
// in it. Without a call the framebuffer is Screen::Width() × Screen::Height() and all of it is screen.
//
// [SECTION] Reading pixels back
// ReadPixels/SaveScreenshot read the frame last drawn while it is still in the back buffer: after the
// render phase and before the window presents it (in an end-of-frame wait, or after Runtime::Step when
// a test steps the frames itself). The window's owner calls MarkPresented() when it swaps.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl/render_stats.h"
#include "engine/render/image.h"
#include "engine/render/overlay_recording.h"
#include "engine/render/redraw_plan.h"

namespace engine {

class Camera;
class Light;
class RenderSettings;

namespace gl {
class GlCanvas;
class GpuTextureCache;
class ResolvedCopy;
class SceneCache;
class ScenePass;
}  // namespace gl

class Renderer : public RuntimeSystem {
 public:
  Renderer();  // loads GL from the current context (make the window first); logs and stays idle on failure
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  int Order() const override { return 100; }                 // after systems that prepare the frame's view
  void OnRender(Runtime& runtime) override;                  // the frame, as above
  void OnSceneLoaded(Runtime& runtime, int index) override;  // starts the fade-in when asked for

  bool IsReady() const { return _ready; }  // GL loaded and the shaders built
  // Waits until the frame drawn so far is complete (the driver may draw it only when it is shown otherwise).
  void FinishFrame() const;
  // The framebuffer's size and the screen area inside it (x, y, width, height in framebuffer pixels).
  void SetSurface(int framebufferWidth, int framebufferHeight, Vec4 screenArea);
  Vec4 ScreenArea() const;                  // where screen space lies in the framebuffer
  int FramebufferWidth() const;             // pixels of the whole framebuffer, bars included
  int FramebufferHeight() const;            // pixels of the whole framebuffer, bars included
  void SetSceneCacheEnabled(bool enabled);  // on by default; off draws every frame in full
  // Whether the window's swap leaves the back buffer holding the frame just drawn (off by default).
  void SetBackBufferKept(bool kept);
  bool BackBufferKept() const { return _backKept; }

  Image ReadPixels() const;                                      // the whole framebuffer as last drawn (see above)
  Color ReadPixel(Vec2 screenPoint) const;                       // one pixel of the screen area, at a screen point
  bool SaveScreenshot(const std::filesystem::path& file) const;  // ReadPixels as PNG; false, logged, on failure
  void MarkPresented() { _frameInBackBuffer = false; }           // when the window shows the frame

  const RenderStats& Stats() const { return _stats; }  // what the last frame drew
  std::size_t GpuMeshCount() const;                    // meshes with GL buffers now
  int Samples() const { return _samples; }             // the window's samples per pixel (0: single-sampled)

 private:
  void RecordOverlays(Runtime& runtime);               // this frame's into _overlays
  void DrawOverlays(const PixelRect* clip = nullptr);  // _overlays, all or only inside `clip`
  // The whole view; its image kept when the frame changed little from the one before, else forgotten.
  void DrawWhole(const FrameState& now, const RedrawPlan& plan, const Camera& camera, const Light* light,
                 const RenderSettings& settings, Vec4 area);
  // The shadow map brought up to date in part for a part plan (nothing to do otherwise); false: it cannot be.
  bool ShadowsFollowPart(const FrameState& now, const RedrawPlan& plan);
  // The frame shown before, with the scene and the overlays drawn again in each of the plan's rectangles
  // (the scene's kept image is forgotten); false: it cannot be drawn so.
  bool DrawOverShown(const FrameState& now, const RedrawPlan& plan, const Camera& camera, const Light* light,
                     const RenderSettings& settings, Vec4 area);
  // The plan's rectangles, scene and overlays, drawn over the frame the back buffer holds; false: the shadow
  // map cannot follow in part, nothing is drawn.
  bool DrawOverBack(const FrameState& now, const RedrawPlan& plan, const Camera& camera, const Light* light,
                    const RenderSettings& settings, Vec4 area);
  // The scene and then the overlays drawn again in each of `rects` (which overlap none of each other) over
  // what the window's buffer holds, with the frame's stats; the pixels drawn.
  long DrawAgainIn(const std::vector<PixelRect>& rects, const FrameState& now, const RedrawPlan& plan,
                   const Camera& camera, const Light* light, const RenderSettings& settings, Vec4 area);
  // A band of the new scene's first image into the kept image, the view left in the background colour;
  // false: no kept image can be made, the fade-in is dropped and the view is to be drawn whole.
  bool DrawBand(const FrameState& now, const RedrawPlan& plan, const Camera& camera, const Light* light,
                const RenderSettings& settings, Vec4 area);
  void DrawVeil(const Camera& camera, float opacity);  // the background colour over the 3D image
  // The changed part of the image over the last one; false: it cannot be drawn so, draw the whole.
  bool DrawPart(const FrameState& now, const RedrawPlan& plan, const Camera& camera, const Light* light,
                const RenderSettings& settings, Vec4 area);
  Image ReadFramebuffer(int x, int y, int width, int height) const;

  bool _ready = false;
  bool _frameInBackBuffer = false;
  bool _cacheEnabled = true;
  bool _backKept = false;   // the swap keeps the back buffer
  bool _backHolds = false;  // it holds the frame drawn last, at _backSize
  glm::ivec2 _backSize{0};
  int _framebufferWidth = 0;  // 0: follow Screen
  int _framebufferHeight = 0;
  Vec4 _screenArea{0.0f};
  FrameState _before;  // what the frame before drew
  long _framesDrawn = 0;
  bool _building = false;  // a new scene's first image is being drawn in bands
  int _builtTop = 0;       // rows below this (framebuffer pixels) of the kept image show the scene
  int _framesBuilding = 0;
  float _veil = 0.0f;  // opacity of the background colour over the 3D image while it fades in
  float _fadeSeconds = 0.0f;
  DrawList _drawList;
  RenderStats _stats;
  std::unique_ptr<gl::ScenePass> _scene;
  std::unique_ptr<gl::SceneCache> _cache;
  std::unique_ptr<gl::SceneCache> _shown;  // a frame as shown, scene and overlays
  std::vector<PixelRect> _shownBehind;     // where the frame last shown differs from _shown
  OverlayRecording _overlays;              // this frame's
  OverlayRecording _lastOverlays;          // the frame before's
  bool _overlaysRecorded = false;          // _lastOverlays holds the frame before's
  std::unique_ptr<gl::GpuTextureCache> _textures;
  std::unique_ptr<gl::GlCanvas> _canvas;
  mutable std::unique_ptr<gl::ResolvedCopy> _readCopy;  // made on the first read-back
  int _samples = 0;
};

}  // namespace engine
