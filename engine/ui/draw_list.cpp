/*
 * Collects quads in drawing order with the textures they name, and digests both into one number by
 * which two lists can be compared. The list shares ownership of its textures until Clear.
 */
#include "engine/ui/draw_list.h"

#include <cstring>

namespace engine::ui {

void DrawList::Clear() {
  _quads.clear();
  _textures.clear();
}

void DrawList::Add(const UiQuad& quad) {
  if (quad.rect.IsEmpty() || quad.color.a <= 0.0f) return;
  // A quad partly inside its scissor is kept whole; the cutting is left to the drawing side.
  if (quad.rect.Intersect(quad.scissor).IsEmpty()) return;
  _quads.push_back(quad);
}

void DrawList::UseTexture(const std::shared_ptr<const Texture>& texture) {
  if (!texture) return;
  for (const auto& listed : _textures)
    if (listed->Id() == texture->Id()) return;
  _textures.push_back(texture);
}

const Texture* DrawList::FindTexture(std::uint64_t id) const {
  for (const auto& listed : _textures)
    if (listed->Id() == id) return listed.get();
  return nullptr;
}

}  // namespace engine::ui

namespace engine::ui {

namespace {
// Mixes a value's 32-bit words into a hash; quads are all floats and one 64-bit id, no padding.
template <class T>
void Mix(std::uint64_t& hash, const T& value) {
  static_assert(sizeof(T) % 4 == 0, "whole words only");
  const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
  for (std::size_t i = 0; i < sizeof(T); i += 4) {
    std::uint32_t word = 0;
    std::memcpy(&word, bytes + i, 4);
    hash = (hash ^ word) * 0x100000001b3ull;
    // The multiplication carries differences only towards higher bits, so this folds them back
    // into the low ones.
    hash ^= hash >> 29;
  }
}
}  // namespace

std::uint64_t DrawList::Fingerprint() const {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const UiQuad& quad : _quads) {
    Mix(hash, quad.rect);
    Mix(hash, quad.uv);
    Mix(hash, quad.texture);
    Mix(hash, quad.color);
    Mix(hash, quad.scissor);
  }
  for (const auto& texture : _textures) {
    Mix(hash, texture->Id());
    // The revision is mixed in because a texture can change its pixels while its id and the quads
    // stay the same.
    Mix(hash, texture->Revision());
  }
  return hash;
}

}  // namespace engine::ui
