// SceneCache: the last 3D image, kept so that a frame whose scene did not change (a board at rest) is
// drawn by copying it back instead of drawing every mesh again, and a frame in which little changed (a
// dragged pin) copies it back and draws only the changed pixels over it (engine/render/redraw_plan.h).
// On a software rasteriser with multisampling the mesh pass dominates a frame; the copy costs one
// full-screen triangle.
//
// Capture() resolves the screen area of the window's back buffer (engine/render/gl/resolved_copy.h),
// Refresh() a part of it; Draw() writes the image back texel for texel. A driver that refuses the resolve
// turns the cache off (logged once) and every frame is drawn in full. The renderer keeps a second one for
// the last frame as shown, overlays and all (engine/render/gl/renderer.h).
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <initializer_list>

#include "engine/core/math.h"
#include "engine/render/gl/resolved_copy.h"
#include "engine/render/gl/shader_program.h"
#include "engine/render/redraw_plan.h"

namespace engine::gl {

class SceneCache {
 public:
  SceneCache() = default;
  ~SceneCache();
  SceneCache(const SceneCache&) = delete;
  SceneCache& operator=(const SceneCache&) = delete;

  bool IsValid() const { return _valid; }  // holds an image
  Vec4 Area() const { return _area; }      // where the image lies in the framebuffer
  // The screen area of the back buffer (framebufferSize: its size); false: not kept.
  bool Capture(Vec4 area, glm::ivec2 framebufferSize);
  // Starts an image to be made up of Refresh() calls (its texels hold nothing until then).
  bool Begin(Vec4 area, glm::ivec2 framebufferSize);
  // Only `pixels` (framebuffer pixels inside the area) of the back buffer, over the image held.
  bool Refresh(const PixelRect& pixels, glm::ivec2 framebufferSize);
  void Draw();                           // into the back buffer, where it was taken
  // As Draw, by a framebuffer copy instead of a draw (a software rasteriser copies the memory): only into a
  // back buffer of one sample per pixel, where it gives the very same pixels.
  void Copy();
  // All of it but `hole` (framebuffer pixels). Drawn after the hole's pixels: a scissor may let a
  // multisampled draw touch samples of the pixels just outside it (Mesa's llvmpipe does), and this sets
  // every sample around the hole back to the image.
  void DrawAround(const PixelRect& hole);
  void Invalidate() { _valid = false; }  // forgets the image (the next frame is drawn)
  // Makes the copy ready ahead of its first use (the program, the texture), so that the first frame
  // that keeps its image is no slower than the others; draws nothing.
  void Warm(glm::ivec2 framebufferSize);

 private:
  bool Build();  // the copy program; false, for good, if the driver refuses it
  void DrawRects(std::initializer_list<PixelRect> rects, bool evenEmpty = false);

  ResolvedCopy _copy;
  GLuint _vertexArray = 0;
  ShaderProgram _program;
  Vec4 _area{0.0f};
  bool _valid = false;
  bool _failed = false;
};

}  // namespace engine::gl
