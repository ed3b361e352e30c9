// CodeGenerator: the secret code of the game in progress, the colours the board can show and how many pins
// of each colour the code holds. One per board scene; everything else reaches it through Instance().
//
// Its creation step reads the code length and the colour count (rules/board_settings.h) and draws the code
// from the shared random generator, so the board's first-frame step always finds a drawn code.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fresh.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

class CodeGenerator : public engine::ComponentOf<CodeGenerator> {
 public:
  static constexpr std::string_view kNotEnoughColors = "NOT ENOUGH COLORS";  // the error when the scene is short

  std::vector<engine::Color> ValidColors;  // set with the scene; colour index i is drawn with ValidColors[i]
  std::vector<std::int32_t> ColorMap;      // ColorMap[c]: slots of code holding c; length = colour count
  std::vector<std::int32_t> code;          // the secret code, slot 0 first; -1 marks an empty slot

  static CodeGenerator* Instance();  // the one created last, or nullptr once it is gone

  void GenerateCode();  // draws every slot from 0..colour count-1, then FillColorMap()
  void FillColorMap();  // recounts ColorMap from code with the colour count of this game
  void ClearCode();     // every slot -1; ColorMap keeps the previous counts
  // The colour count of this game from elsewhere (a restored save carries its own), 1 to the number of
  // valid colours; then FillColorMap(). Later draws and recounts use it too.
  void SetColorCount(std::int32_t colorCount);

 protected:
  void OnCreate() override;  // registers, reads the settings and draws the code

 private:
  static inline engine::Ref<CodeGenerator> _instance;
  engine::Fresh<std::int32_t> _colorCount{0};  // read at creation; SetColorCount replaces it
};
