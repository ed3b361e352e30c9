// The manual panel: a clue row as it lies on the board with its legend, then the manual's text.
#include <string>
#include "screens/hyperlink_handler.h"
#include "scenes/menu_scene_parts.h"

namespace menu_scene {

namespace {

// Adds three rows to content: a plate showing a sample guess with its pegs, then one legend line
// for each kind of peg. The plate is 660 by 170, centred in its row, and the pins and pegs are
// placed from its middle.
void ExampleRow(const Builder& b, SceneObject& content, const MenuSceneSettings& s) {
  SceneObject& row = b.Row("ExampleRow", content, 190.0f);
  SceneObject& plate = b.Box("Plate", row, {0.5f, 0.5f}, {0.5f, 0.5f}, {-330, -85}, {330, 85});
  b.Card(plate, kBoardWood, 40, true).raycastTarget = false;
  const int pins[] = {0, 5, 2, 5};  // colour indices
  for (int i = 0; i < 4; ++i)
    PinHead(b, plate, "Pin" + std::to_string(i), s.pinColors[static_cast<std::size_t>(pins[i])],
            {-240.0f + 115.0f * static_cast<float>(i), 0.0f}, 92.0f, pins[i]);
  const Color pegs[] = {kPegDark, kPegDark, kPegWhite, kHole};
  for (int i = 0; i < 4; ++i) {
    // Fills a two by two block: i % 2 picks the column and i / 2 the line, so peg 2 lands at x
    // 215, y -28, bottom left. The last pin ends at 105 + 46 = 151, clear of the pegs, which start
    // at 195.
    const Vec2 at{215.0f + 56.0f * static_cast<float>(i % 2), 28.0f - 56.0f * static_cast<float>(i / 2)};
    SceneObject& peg =
        b.Box("Peg" + std::to_string(i), plate, {0.5f, 0.5f}, {0.5f, 0.5f}, at - Vec2(20), at + Vec2(20));
    // Circle rounds by the given diameter, not by the box, so 40 must stay twice the 20 above.
    b.Circle(peg, pegs[i], 40.0f);
  }
  struct Legend {
    const char* name;
    const char* key;
    Color peg;
  };
  for (const Legend& legend : {Legend{"Exact", "txtPegExact", kPegDark}, Legend{"Color", "txtPegColor", kPegWhite}}) {
    SceneObject& line = b.Row(std::string("Legend") + legend.name, content, 80.0f);
    SceneObject& peg = b.Box("Peg", line, {0, 0.5f}, {0, 0.5f}, {16, -22}, {60, 22});
    ui::Image& dot = b.Circle(peg, legend.peg, 44.0f);
    dot.outlineColor = {0.55f, 0.55f, 0.6f, 1.0f};
    dot.outlineWidth = 3.0f;
    SceneObject& caption = b.Box("Caption", line, {0, 0}, {1, 1}, {90, 0}, {0, 0});
    Localized(caption, legend.key, kBodyText, kPanelText);
  }
}

}  // namespace

SubPanel BuildManual(const Builder& b, SceneObject& canvas) {
  SubPanel manual = BuildSubPanel(b, canvas, "ManualHolder", "txtManualTitle");
  ExampleRow(b, *manual.content, b.settings);
  // This height is a fixed allowance, not measured from the text: check it when the text, its size
  // or its line spacing changes.
  SceneObject& text = b.Row("ManualText", *manual.content, 2350.0f);
  auto& label = Localized(text, "txtManualText", kBodyText, kPanelText, ui::HorizontalAlignment::Left,
                            ui::VerticalAlignment::Top);
  label.lineSpacing = 1.1f;
  text.AddComponent<HyperlinkHandler>();
  return manual;
}

}  // namespace menu_scene
