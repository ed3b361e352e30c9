#include "engine/ui/draw_list.h"

#include <atomic>

#include "engine/core/assert.h"

namespace engine::ui {

namespace {
std::atomic<UiTextureId> gNextTextureId{1};
}

UiTexture::UiTexture(int width, int height, TextureFormat format)
    : _id(gNextTextureId++), _width(width), _height(height), _format(format) {
  ENGINE_ASSERT(width > 0 && height > 0, "UiTexture needs a positive size");
  _pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                     static_cast<std::size_t>(BytesPerPixel()),
                 0);
}

std::shared_ptr<UiTexture> UiTexture::Create(int width, int height, TextureFormat format) {
  return std::make_shared<UiTexture>(width, height, format);
}

void UiTexture::Resize(int width, int height) {
  ENGINE_ASSERT(width > 0 && height > 0, "UiTexture::Resize needs a positive size");
  const auto bpp = static_cast<std::size_t>(BytesPerPixel());
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * bpp, 0);
  const int rows = std::min(height, _height);
  const auto rowBytes = static_cast<std::size_t>(std::min(width, _width)) * bpp;
  for (int row = 0; row < rows; ++row) {
    const auto from = static_cast<std::size_t>(row) * static_cast<std::size_t>(_width) * bpp;
    const auto to = static_cast<std::size_t>(row) * static_cast<std::size_t>(width) * bpp;
    std::copy_n(_pixels.begin() + static_cast<std::ptrdiff_t>(from), rowBytes,
                pixels.begin() + static_cast<std::ptrdiff_t>(to));
  }
  _pixels = std::move(pixels);
  _width = width;
  _height = height;
  MarkChanged();
}

void DrawList::Clear() {
  _quads.clear();
  _textures.clear();
}

void DrawList::Add(const UiQuad& quad) {
  if (quad.rect.IsEmpty() || quad.color.a <= 0.0f) return;
  if (quad.rect.Intersect(quad.scissor).IsEmpty()) return;
  _quads.push_back(quad);
}

void DrawList::UseTexture(const std::shared_ptr<const UiTexture>& texture) {
  if (!texture) return;
  for (const auto& listed : _textures)
    if (listed->Id() == texture->Id()) return;
  _textures.push_back(texture);
}

const UiTexture* DrawList::FindTexture(UiTextureId id) const {
  for (const auto& listed : _textures)
    if (listed->Id() == id) return listed.get();
  return nullptr;
}

}  // namespace engine::ui
