// Texture: a 2D image in CPU memory that the renderer uploads on first use and updates where it changed.
// RGBA8 textures hold sRGB colour with straight alpha; R8 textures hold coverage (a glyph atlas) and are
// drawn as white with that alpha, tinted by the quad's colour.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class TextureFormat : std::uint8_t { RGBA8, R8 };
enum class TextureFilter : std::uint8_t { Linear, Nearest };

// A rectangle of texels: x, y from the first row of the data, width, height.
struct TexelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool IsEmpty() const { return width <= 0 || height <= 0; }
};

class Texture;
using TextureRef = std::shared_ptr<Texture>;

class Texture : public std::enable_shared_from_this<Texture> {
 public:
  // Pixels row by row, BytesPerTexel each; empty data gives a cleared texture. Sizes must be positive.
  static TextureRef Create(int width, int height, TextureFormat format, std::span<const std::uint8_t> pixels = {});
  Texture(int width, int height, TextureFormat format, std::span<const std::uint8_t> pixels = {});
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return _width; }              // texels across
  int Height() const { return _height; }            // rows
  TextureFormat Format() const { return _format; }  // RGBA8 or R8
  static int BytesPerTexel(TextureFormat format) { return format == TextureFormat::RGBA8 ? 4 : 1; }
  TextureFilter filter = TextureFilter::Linear;  // how it is sampled between texels

  std::uint64_t Id() const { return _id; }                             // unique for the run; caches key on it
  std::uint64_t Revision() const { return _revision; }                 // changes with every change of the texels
  const std::vector<std::uint8_t>& Pixels() const { return _pixels; }  // row by row, first row first

  // Replaces a rectangle of texels; pixels holds region.width × region.height texels, row by row.
  void Update(TexelRect region, std::span<const std::uint8_t> pixels);
  TexelRect DirtyRegion() const { return _dirty; }  // texels changed since the last MarkUploaded()
  void MarkUploaded() const { _dirty = {}; }        // the renderer's, after it sent the dirty region

 private:
  int _width;
  int _height;
  TextureFormat _format;
  std::uint64_t _id;
  std::uint64_t _revision = 1;
  std::vector<std::uint8_t> _pixels;
  mutable TexelRect _dirty;  // the renderer's bookkeeping, not part of the image
};

}  // namespace engine
