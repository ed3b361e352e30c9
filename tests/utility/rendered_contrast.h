// Contrast as the player sees it, measured on rendered pixels with the WCAG 2.x ratio of colour_science.h: a
// text's ink against its ground inside the text's rectangle, or the colours of two points (a control's track or
// edge and what lies around it).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/ui/ui_rect.h"
#include "tests/utility/colour_science.h"

namespace rendered_contrast {

struct Measure {
  engine::Color ink;    // the text's colour where its strokes are solid
  engine::Color ground; // the commonest colour of the rectangle
  double ratio = 1.0;   // WCAG contrast of the two
  int inkPixels = 0;    // pixels 1.5:1 or more from the ground: none means no text was drawn there
};

inline std::uint32_t Key(engine::Color c) {
  const auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// Inside rect (screen pixels, bottom-left origin): the ground is the commonest colour, the ink the colour of the
// strokes' solid cores: the third most distant pixel from the ground, so that a stray pixel decides nothing.
// where, when given, picks the pixels that count (the others are neither ink nor ground).
inline Measure TextOnGround(const engine::Image& shot, engine::ui::UiRect rect,
                            const std::function<bool(int, int)>& where = {}) {
  const int x0 = std::max(0, static_cast<int>(std::ceil(rect.x)));
  const int y0 = std::max(0, static_cast<int>(std::ceil(rect.y)));
  const int x1 = std::min(shot.width, static_cast<int>(std::floor(rect.XMax())));
  const int y1 = std::min(shot.height, static_cast<int>(std::floor(rect.YMax())));
  std::vector<engine::Color> pixels;
  std::map<std::uint32_t, int> counts;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      if (where && !where(x, y)) continue;
      const engine::Color c = shot.PixelAt(x, y);
      pixels.push_back(c);
      ++counts[Key(c)];
    }
  Measure measure;
  if (pixels.empty()) return measure;
  const auto mode = std::max_element(counts.begin(), counts.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  for (const engine::Color& c : pixels)
    if (Key(c) == mode->first) {
      measure.ground = c;
      break;
    }
  std::vector<std::pair<double, engine::Color>> ranked;
  for (const engine::Color& c : pixels) {
    const double ratio = colour_science::ContrastRatio(c, measure.ground);
    if (ratio >= 1.5) ++measure.inkPixels;
    ranked.emplace_back(ratio, c);
  }
  const std::size_t third = std::min<std::size_t>(2, ranked.size() - 1);
  std::nth_element(ranked.begin(), ranked.begin() + static_cast<long>(third), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  measure.ink = ranked[third].second;
  measure.ratio = ranked[third].first;
  return measure;
}

inline std::string Hex(engine::Color c) {
  static const char* digits = "0123456789ABCDEF";
  const std::uint32_t key = Key(c);
  std::string out = "#";
  for (int shift = 20; shift >= 0; shift -= 4) out += digits[(key >> shift) & 0xF];
  return out;
}

}  // namespace rendered_contrast
