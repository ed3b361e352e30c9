// The UI's backend-neutral output: quads in screen pixels with a texture, a colour and a scissor rectangle,
// and the textures they use as plain pixel data. A renderer backend (engine/ui/gl/) uploads each texture
// when its version changes and draws the quads in order, later quads over earlier ones, alpha-blended.
//
// Texture conventions: id 0 means no texture (the quad is its colour). An R8 texture is coverage: the
// quad's colour with alpha multiplied by the texel. An RGBA8 texture is multiplied by the colour.
// Pixel rows are stored top row first; uv (0,0) is the top-left texel corner and the quad's top-left
// corner gets uv (uv.x, uv.y), its bottom-right (uv.x + uv.width, uv.y + uv.height).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {

enum class TextureFormat : std::uint8_t { R8, RGBA8 };

using UiTextureId = std::uint64_t;

class UiTexture {
 public:
  UiTexture(int width, int height, TextureFormat format);   // cleared to zero
  static std::shared_ptr<UiTexture> Create(int width, int height, TextureFormat format);  // shared handle

  UiTextureId Id() const { return _id; }                 // unique for the run, never 0
  int Width() const { return _width; }
  int Height() const { return _height; }
  TextureFormat Format() const { return _format; }
  int BytesPerPixel() const { return _format == TextureFormat::R8 ? 1 : 4; }
  std::uint64_t Version() const { return _version; }     // changes whenever the pixels or size change
  const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
  std::vector<std::uint8_t>& MutablePixels() { return _pixels; }  // call MarkChanged() after writing
  void MarkChanged() { ++_version; }                     // the backend uploads it again
  void Resize(int width, int height);                    // keeps the old pixels at the top-left

 private:
  UiTextureId _id;
  int _width;
  int _height;
  TextureFormat _format;
  std::vector<std::uint8_t> _pixels;
  std::uint64_t _version = 1;
};

struct UiQuad {
  UiRect rect;                          // screen pixels
  UiRect uv{0.0f, 0.0f, 1.0f, 1.0f};    // see the conventions above
  UiTextureId texture = 0;              // 0: plain colour
  Color color = Color::White();         // sRGB, straight alpha
  UiRect scissor;                       // screen pixels; nothing outside it is drawn
};

class DrawList {
 public:
  void Clear();                                          // empties quads and textures
  void Add(const UiQuad& quad);                          // appended on top; quads outside their scissor are dropped
  void UseTexture(const std::shared_ptr<const UiTexture>& texture);  // keeps it listed for this list's quads
  const std::vector<UiQuad>& Quads() const { return _quads; }
  const std::vector<std::shared_ptr<const UiTexture>>& Textures() const { return _textures; }
  const UiTexture* FindTexture(UiTextureId id) const;    // a texture listed here, or nullptr

 private:
  std::vector<UiQuad> _quads;
  std::vector<std::shared_ptr<const UiTexture>> _textures;
};

}  // namespace engine::ui
