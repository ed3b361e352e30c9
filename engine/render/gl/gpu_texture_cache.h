// GpuTextureCache: the GL texture of each engine Texture, made on first use; later changes upload only
// the texture's dirty region. Textures that no longer exist are freed by Sweep(); one not held by a
// TextureRef cannot be watched and is uploaded afresh each frame it is drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/gl/gl_api.h"
#include "engine/render/texture.h"

namespace engine::gl {

class GpuTextureCache {
 public:
  GpuTextureCache() = default;
  ~GpuTextureCache();
  GpuTextureCache(const GpuTextureCache&) = delete;
  GpuTextureCache& operator=(const GpuTextureCache&) = delete;

  GLuint Get(const Texture& texture);                    // the up-to-date GL texture
  GLuint White();                                        // a 1 × 1 white texture for untextured quads
  void Sweep();                                          // frees the textures of engine textures that are gone
  std::size_t Count() const { return _entries.size(); }  // textures with a GL texture now

 private:
  struct Entry {
    GLuint texture = 0;
    std::uint64_t revision = 0;
    std::weak_ptr<const Texture> source;  // expired (or never set): free at the next Sweep
  };
  static void Upload(const Texture& texture, TexelRect region);
  std::unordered_map<std::uint64_t, Entry> _entries;  // by Texture::Id()
  GLuint _white = 0;
};

}  // namespace engine::gl
