#include "engine/ui/draw_list.h"

namespace engine::ui {

void DrawList::Clear() {
  _quads.clear();
  _textures.clear();
}

void DrawList::Add(const UiQuad& quad) {
  if (quad.rect.IsEmpty() || quad.color.a <= 0.0f) return;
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
