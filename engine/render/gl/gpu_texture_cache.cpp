/*
 * Mirrors engine textures in GL, keyed by id. Get returns at once when the stored revision
 * matches; otherwise it creates or patches the GL texture through Upload and records the new
 * revision. It binds the texture only when it has work to do, so callers must bind the returned
 * name themselves.
 */
#include "engine/render/gl/gpu_texture_cache.h"

namespace engine::gl {

namespace {

GLenum PixelFormat(TextureFormat format) {
  return format == TextureFormat::RGBA8 ? GL_RGBA : GL_RED;
}
GLint InternalFormat(TextureFormat format) {
  return format == TextureFormat::RGBA8 ? GL_RGBA8 : GL_R8;
}

}  // namespace

GpuTextureCache::~GpuTextureCache() {
  if (!IsLoaded()) return;
  for (auto& [id, entry] : _entries) DeleteTextures(1, &entry.texture);
  if (_white) DeleteTextures(1, &_white);
}

void GpuTextureCache::Upload(const Texture& texture, TexelRect region) {
  // Rows of the engine texture are tightly packed; R8 rows are no multiple of four bytes.
  PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // These let GL pick the region out of the full image: with width 256 and a region at (10, 5),
  // reading starts at texel 5 * 256 + 10 = 1290 and steps 256 per row.
  PixelStorei(GL_UNPACK_ROW_LENGTH, texture.Width());
  PixelStorei(GL_UNPACK_SKIP_PIXELS, region.x);
  PixelStorei(GL_UNPACK_SKIP_ROWS, region.y);
  TexSubImage2D(GL_TEXTURE_2D, 0, region.x, region.y, region.width, region.height, PixelFormat(texture.Format()),
                GL_UNSIGNED_BYTE, texture.Pixels().data());
  // Unpack settings belong to the context; left set, they would make White() read beyond its four
  // bytes.
  PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  PixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  PixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  PixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

GLuint GpuTextureCache::Get(const Texture& texture) {
  Entry& entry = _entries[texture.Id()];
  if (entry.texture != 0 && entry.revision == texture.Revision()) return entry.texture;
  const bool fresh = entry.texture == 0;
  if (fresh) {
    GenTextures(1, &entry.texture);
    entry.source = texture.weak_from_this();
  }
  BindTexture(GL_TEXTURE_2D, entry.texture);
  if (fresh) {
    const GLint filter = texture.filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    // The default minifying filter needs mipmaps, and with level 0 alone the texture would be
    // incomplete.
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    TexImage2D(GL_TEXTURE_2D, 0, InternalFormat(texture.Format()), texture.Width(), texture.Height(), 0,
               PixelFormat(texture.Format()), GL_UNSIGNED_BYTE, nullptr);
    Upload(texture, {0, 0, texture.Width(), texture.Height()});
  } else if (!texture.DirtyRegion().IsEmpty()) {
    Upload(texture, texture.DirtyRegion());
  }
  texture.MarkUploaded();
  entry.revision = texture.Revision();
  return entry.texture;
}

GLuint GpuTextureCache::White() {
  if (_white == 0) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    GenTextures(1, &_white);
    BindTexture(GL_TEXTURE_2D, _white);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  }
  return _white;
}

// Call it outside a canvas's Begin and End, since collected quads still refer to their texture by
// name until Flush.
void GpuTextureCache::Sweep() {
  for (auto it = _entries.begin(); it != _entries.end();) {
    if (it->second.source.expired()) {
      DeleteTextures(1, &it->second.texture);
      it = _entries.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::gl
