// The overlay's texts and colour-button layout on a small scene of its own: a text manager reading
// language files from a temporary folder, a code generator with the valid colours, and the UIController.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text_label.h"
#include "tests/board/board_world.h"
#include "tests/rules/rules_world.h"

// Runs a UIController without the board: the fixture writes two language files, starts a text
// manager and a code generator, and steps one frame so the controller is ready. One test then sets
// result texts and reads them back from a label under the message area. The other reaches
// ElementPlacer through this struct, compares the buttons it makes with expected anchors and
// colours, and follows a click into SelectedColor. The text manager and the resource root are
// static state, so each test resets both.
struct UIControllerTestAccess {
  static void ElementPlacer(UIController& ui, const engine::ObjectTemplate& button, engine::SceneObject& area) {
    ui.ElementPlacer(button, area);
  }
};

namespace {

class OverlayTest : public testing::Test {
 protected:
  OverlayTest() {
    // The order matters: clear what an earlier test left, point the root at the temporary folder,
    // write the files, and only then create the text manager.
    Tarvo::Localization::TextManager::ResetForTesting();
    engine::Resources::SetRoot(_resources.Path());
    game::test::WriteFile(_resources / "localization/text_en.xml",
                          "<Language ID=\"0\" LANG=\"English\"><text key=\"txtWin\">[Turns] of [Turns]!</text>"
                          "<text key=\"txtLoose\">No luck</text></Language>");
    // The German file leaves out txtLoose on purpose, so one lookup has a key with no text.
    game::test::WriteFile(_resources / "localization/text_de.xml",
                          "<Language ID=\"1\" LANG=\"Deutsch\"><text key=\"txtWin\">Gewonnen</text></Language>");
    _world.Prefs().SetInt("SELECTED_LANGUAGE", 0);
    _world.Runtime().CreateObject("Text Manager").AddComponent<Tarvo::Localization::TextManager>();
    _generator = &_world.OpenGenerator(5, 8);
    engine::SceneObject& overlay = _world.Runtime().CreateObject("Overlay");
    overlay.AddComponent<engine::ui::Canvas>();
    _ui = &overlay.AddComponent<UIController>();
    _ui->MessageArea = _world.Runtime().CreateObject("Message Area", &overlay);
    // The label isn't handed to the controller; it just sits under MessageArea, in place before
    // the first frame.
    _label =
        &_world.Runtime().CreateObject("Message", _ui->MessageArea.Get()).AddComponent<engine::ui::RichTextLabel>();
    _ui->ButtonArea = _world.Runtime().CreateObject("Button Area", &overlay);
    _world.Step();
  }
  // Runs before the members are destroyed, so the root has left the temporary folder by the time
  // that folder goes.
  ~OverlayTest() override {
    engine::Resources::SetRoot({});
    Tarvo::Localization::TextManager::ResetForTesting();
  }

  // Declared before _world and so destroyed after it: the folder outlives the scene that reads
  // from it.
  game::test::TempFolder _resources;
  game::test::RulesWorld _world;
  // These three point at components owned by _world's objects and are not to be deleted.
  CodeGenerator* _generator = nullptr;
  UIController* _ui = nullptr;
  engine::ui::RichTextLabel* _label = nullptr;
};

TEST_F(OverlayTest, ResultTextsComeFromTheLanguageFiles) {
  EXPECT_FALSE(_ui->MessageArea->ActiveSelf());  // hidden from the first frame
  EXPECT_FALSE(_ui->ButtonArea->ActiveSelf());
  _ui->SetWinText(12);
  EXPECT_EQ(_label->Text(), "12 of 12!");
  // A negative count is written as it is, in both tokens.
  _ui->SetWinText(-3);
  EXPECT_EQ(_label->Text(), "-3 of -3!");
  _ui->SetLooseText();
  EXPECT_EQ(_label->Text(), "No luck");
  EXPECT_FALSE(_ui->MessageArea->ActiveSelf());  // writing a text shows nothing
  Tarvo::Localization::TextManager::SetSelectedLanguage(Tarvo::Localization::Languages::de);
  _ui->SetWinText(1);
  EXPECT_EQ(_label->Text(), "Gewonnen");  // no token to replace
  _ui->SetLooseText();
  // A key missing in German gives this fixed word, not the English "No luck".
  EXPECT_EQ(_label->Text(), "Undefined");
  _ui->ShowMessageArea(true);
  _ui->ShowEndButtons(true);
  EXPECT_TRUE(_ui->MessageArea->ActiveSelf());
  EXPECT_TRUE(_ui->ButtonArea->ActiveSelf());
}

struct PlacerCase {
  std::size_t colours;
  // Gaps are 0.02 wide and the buttons share the rest: for 3 colours (1 - 2 * 0.02) / 3 = 0.32, so
  // a button starts every 0.34.
  std::vector<engine::Vec2> spans;  // anchorMin.x, anchorMax.x per button
};

TEST_F(OverlayTest, ColourButtonsSpanTheAreaWithGapsAndRecordThePressedColour) {
  engine::TemplateRef button = engine::MakeTemplate("Colour Button");
  button->Root().AddComponent<engine::ui::RectLayout>();
  button->Root().AddComponent<engine::ui::Image>();
  button->Root().AddComponent<engine::ui::Button>();
  const std::vector<PlacerCase> cases = {
      {1, {{0.0f, 1.0f}}},
      {3, {{0.0f, 0.32f}, {0.34f, 0.66f}, {0.68f, 1.0f}}},
      {8,
       {{0.0f, 0.1075f},
        {0.1275f, 0.235f},
        {0.255f, 0.3625f},
        {0.3825f, 0.49f},
        {0.51f, 0.6175f},
        {0.6375f, 0.745f},
        {0.765f, 0.8725f},
        {0.8925f, 1.0f}}},
  };
  // A copy, because each case overwrites ValidColors with the first few colours and the next case
  // needs more of them again.
  const std::vector<engine::Color> all = _generator->ValidColors;
  for (const PlacerCase& c : cases) {
    _generator->ValidColors.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(c.colours));
    engine::SceneObject& area = _world.Runtime().CreateObject("Area " + std::to_string(c.colours));
    UIControllerTestAccess::ElementPlacer(*_ui, *button, area);
    // Stops the test on a wrong count, before GetChild is asked for a button that isn't there.
    ASSERT_EQ(static_cast<std::size_t>(area.ChildCount()), c.colours);
    for (std::size_t i = 0; i < c.colours; ++i) {
      engine::SceneObject& made = *area.GetChild(static_cast<int>(i));
      const auto& layout = *made.GetComponent<engine::ui::RectLayout>();
      EXPECT_NEAR(layout.anchorMin.x, c.spans[i].x, 1e-5f) << c.colours << " colours, button " << i;
      EXPECT_NEAR(layout.anchorMax.x, c.spans[i].y, 1e-5f) << c.colours << " colours, button " << i;
      EXPECT_EQ(layout.anchorMin.y, 0.0f);
      EXPECT_EQ(layout.anchorMax.y, 1.0f);
      EXPECT_EQ(layout.offsetMin, engine::Vec2(0.0f));
      EXPECT_EQ(layout.offsetMax, engine::Vec2(0.0f));
      EXPECT_EQ(made.GetComponent<engine::ui::Image>()->color, all[i]);
    }
  }
  // Placing the buttons selects nothing.
  EXPECT_EQ(_ui->SelectedColor, -1);
  // Button 3 of 8 must report its own index, not the last one the placing loop reached.
  _world.Runtime().FindObject("Area 8")->GetChild(3)->GetComponent<engine::ui::Button>()->onClick.Raise();
  EXPECT_EQ(_ui->SelectedColor, 3);
  _ui->ColorBtnClick(5);
  EXPECT_EQ(_ui->SelectedColor, 5);
}

}  // namespace
