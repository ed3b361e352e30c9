// The eight pin colours by colour index, shared by the board (its valid colours) and the menu (the falling pins,
// the emblem, the manual's example row).
#pragma once

#include <array>

#include "engine/core/math.h"

// Lightness runs from the navy blue and the dark red to the yellow and the white, so that players who confuse hues
// still tell every pair apart: CIEDE2000 at least 25 for normal vision and at least 17 under simulated protanopia,
// deuteranopia and tritanopia (tests/scenes/board checks 25 and 10, the lit heads on screen too).
inline const std::array<engine::Color, 8> kPinColors = {
    engine::Color::FromHex(0xA03644FF),  // red
    engine::Color::FromHex(0xD56C00FF),  // orange
    engine::Color::FromHex(0xFFCC00FF),  // yellow
    engine::Color::FromHex(0x5CAA78FF),  // green
    engine::Color::FromHex(0x00DEFFFF),  // cyan
    engine::Color::FromHex(0x173B8FFF),  // blue
    engine::Color::FromHex(0x9E76BAFF),  // violet
    engine::Color::FromHex(0xFFF3F2FF),  // white
};

// The pin symbols are printed on the heads in dark ink on light pins and light ink on dark ones.
inline const engine::Color kSymbolDarkInk{0.05f, 0.05f, 0.06f};
inline const engine::Color kSymbolLightInk{0.97f, 0.97f, 0.95f};
inline constexpr float kSymbolInkSwitch = 0.30f;  // relative luminance of a pin colour above which the ink is dark

// The relative luminance (0 … 1) of an sRGB colour.
inline float Luminance(engine::Color c) {
  return 0.2126f * engine::GammaToLinear(c.r) + 0.7152f * engine::GammaToLinear(c.g) + 0.0722f * engine::GammaToLinear(c.b);
}

