/*
 * Draws a code of random colours and keeps ColorMap, the number of slots that hold each colour.
 * OnCreate sizes the code and limits the colour count to ValidColors before it draws, since
 * GenerateCode relies on both.
 */
#include "rules/code_generator.h"

#include <cstddef>
#include <string>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "rules/board_settings.h"

CodeGenerator* CodeGenerator::Instance() {
  return _instance.Get();
}

void CodeGenerator::OnCreate() {
  _instance = engine::Ref<CodeGenerator>(this);  // the last one created wins
  code.assign(static_cast<std::size_t>(BoardSettings::CodeLength()), -1);
  _colorCount = BoardSettings::NumColors();
  ENGINE_ASSERT(!ValidColors.empty(), "CodeGenerator has no ValidColors: set the board's colours with the scene");
  const auto available = static_cast<std::int32_t>(ValidColors.size());
  if (*_colorCount > available) {
    engine::log::Error(std::string(kNotEnoughColors));
    // Capped rather than drawn as stored: an index without a valid colour would give a pin no material.
    _colorCount = available;
  }
  GenerateCode();
}

void CodeGenerator::GenerateCode() {
  for (std::int32_t& slot : code) slot = engine::random::Range(0, *_colorCount);
  FillColorMap();
}

void CodeGenerator::FillColorMap() {
  ColorMap.assign(static_cast<std::size_t>(*_colorCount), 0);
  // Empty slots (-1) and colours beyond the count have no entry and are skipped: the code 2, 0, 2
  // with three colours gives 1, 0, 2.
  for (const std::int32_t colour : code)
    if (colour >= 0 && colour < *_colorCount) ++ColorMap[static_cast<std::size_t>(colour)];
}

// Leaves the code as it is; slots with colours at or above the new count drop out of ColorMap.
void CodeGenerator::SetColorCount(std::int32_t colorCount) {
  ENGINE_ASSERT(colorCount >= 1 && static_cast<std::size_t>(colorCount) <= ValidColors.size(),
                "CodeGenerator::SetColorCount: a colour count from 1 to the number of ValidColors; check it first");
  _colorCount = colorCount;
  FillColorMap();
}

// ColorMap keeps its counts until the next FillColorMap.
void CodeGenerator::ClearCode() {
  for (std::int32_t& slot : code) slot = -1;
}
