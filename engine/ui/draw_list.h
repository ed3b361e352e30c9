// The UI's backend-neutral output: quads in screen pixels with a texture, a colour and a scissor rectangle,
// and the textures they use as plain pixel data. A renderer backend (engine/ui/gl/) uploads each texture
// when its version changes and draws the quads in order, later quads over earlier ones, alpha-blended.
//
// Textures are the renderer's CPU textures (engine/render/texture.h), named by Texture::Id(); id 0 means
// none (the quad is its colour). An R8 texture is coverage: the quad's colour with alpha multiplied by the
// texel. An RGBA8 texture is multiplied by the colour. Rows are stored top row first; uv (0,0) is the
// top-left texel corner and the quad's top-left corner gets uv (uv.x, uv.y), its bottom-right
// (uv.x + uv.width, uv.y + uv.height).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {

struct UiQuad {
  UiRect rect;                        // screen pixels
  UiRect uv{0.0f, 0.0f, 1.0f, 1.0f};  // see the conventions above
  std::uint64_t texture = 0;          // Texture::Id(); 0: plain colour
  Color color = Color::White();       // sRGB, straight alpha
  UiRect scissor;                     // screen pixels; nothing outside it is drawn
};

class DrawList {
 public:
  void Clear();                  // empties quads and textures
  void Add(const UiQuad& quad);  // appended on top; quads outside their scissor are dropped
  void UseTexture(const std::shared_ptr<const Texture>& texture);  // keeps it listed for this list's quads
  const std::vector<UiQuad>& Quads() const { return _quads; }
  const std::vector<std::shared_ptr<const Texture>>& Textures() const { return _textures; }
  const Texture* FindTexture(std::uint64_t id) const;  // a texture listed here, or nullptr
  std::uint64_t Fingerprint() const;  // digest of the quads and the revisions of their textures

 private:
  std::vector<UiQuad> _quads;
  std::vector<std::shared_ptr<const Texture>> _textures;
};

}  // namespace engine::ui
