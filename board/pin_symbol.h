// PinSymbol: the shape printed on a pin's head, one simple shape per colour index (dot, triangle, square, plus,
// diamond, star, ring, cross), so that colours can be told apart by shape too. It sits on a child of a pin (the
// pin template, the code slots) and follows the colour its pin shows: the colour stored on the pin, else the
// board's material for that colour. Shown while the preference "PinSymbols" is 1 (the settings panel's switch,
// S on the board); it stays upright and in front of the head whichever way the pin is turned.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

class PinSymbol : public engine::ComponentOf<PinSymbol> {
 public:
  static constexpr std::string_view kPreference = "PinSymbols";  // 1: symbols on, missing or 0: off
  static constexpr int kShapeCount = 8;                          // one per colour index

  std::vector<engine::MeshRef> shapes;        // by colour index (SymbolMesh of each)
  std::vector<engine::MaterialRef> inks;      // by colour index: dark on light pins, light on dark ones
  float headRadius = 0.27f;                   // of the pin mesh, in the pin's units
  float lift = 0.004f;                        // in front of the head, in the pin's units

  static bool Shown();                 // "PinSymbols" is 1 in the current preference store
  static void SetShown(bool shown);    // stores "PinSymbols" (the caller saves)

  // The shape of a colour index as convex polygons (counter-clockwise) in a unit disc, y up.
  using Polygon = std::vector<engine::Vec2>;
  static std::vector<Polygon> Outline(int index);
  // A flat two-sided mesh of the shape facing -z, radius units across from its centre.
  static engine::MeshRef SymbolMesh(int index, float radius);
  // The shape's coverage (0 … 255) on a size × size grid, the top row first, for a UI image.
  static std::vector<std::uint8_t> Coverage(int index, int size);

 protected:
  void OnFrame() override;  // the shape of the pin's colour, upright in front of its head, or nothing

 private:
  int ColourOfPin() const;  // -1: no colour (an empty row slot's grey pin)
};
