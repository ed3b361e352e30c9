// RulesWorld: a TestWorld with the board's eight valid colours and a way to open a CodeGenerator for given
// settings, as the board scene's creation step would.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/math.h"
#include "engine/core/object_template.h"
#include "rules/code_generator.h"
#include "tests/utility/test_world.h"

namespace game::test {

inline std::vector<engine::Color> EightColors() {
  return {engine::Color::FromHex(0xE53935FF), engine::Color::FromHex(0x43A047FF), engine::Color::FromHex(0x1E88E5FF),
          engine::Color::FromHex(0xFDD835FF), engine::Color::FromHex(0x8E24AAFF), engine::Color::FromHex(0xFB8C00FF),
          engine::Color::FromHex(0x00ACC1FF), engine::Color::FromHex(0xF5F5F5FF)};
}

class RulesWorld : public TestWorld {
 public:
  // A new CodeGenerator on its own object; std::nullopt leaves the key unset.
  CodeGenerator& OpenGenerator(std::optional<int> codeLength, std::optional<int> numColors,
                               std::vector<engine::Color> colours = EightColors()) {
    if (codeLength) Prefs().SetInt("CodeLength", *codeLength);
    if (numColors) Prefs().SetInt("NumColors", *numColors);
    // Through a template, as a scene sets the colours before the creation step runs.
    engine::ObjectTemplate board("CodeGenerator");
    board.Root().AddComponent<CodeGenerator>().ValidColors = std::move(colours);
    CodeGenerator* generator = Runtime().Instantiate(board).GetComponent<CodeGenerator>();
    ENGINE_ASSERT(generator, "the template's CodeGenerator was not copied");
    return *generator;
  }
};

}  // namespace game::test
