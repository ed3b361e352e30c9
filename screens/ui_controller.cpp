/*
 * Shows, fills and hides the end-of-game overlay, shares the finished game as text and lays out
 * the colour buttons. The message and the visibility of its area are set separately, so writing a
 * result does not show it. SetSharedResult must run before ResultText or ShareResult has anything
 * to give. Replay and return both go through a scene load, and the colour buttons report back
 * through a checked reference to this overlay.
 */
#include "screens/ui_controller.h"

#include <string>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text_label.h"
#include "localization/fixed_text_keys.h"
#include "localization/text_getter.h"
#include "localization/text_manager.h"
#include "rules/code_generator.h"
#include "screens/social_media_share.h"

namespace {

constexpr int kMenuScene = 0;
constexpr int kBoardScene = 1;

std::string Text(std::string_view key) {
  using Tarvo::Localization::TextManager;
  return Tarvo::Localization::LabelText("UIController", key, TextManager::GetSelectedLanguage());
}

}  // namespace

void UIController::OnFirstFrame() {
  ShowMessageArea(false);
  ShowEndButtons(false);
}

void UIController::RemapReferences(const engine::CopyMap& map) {
  map.Remap(MessageArea);
  map.Remap(ButtonArea);
}

void UIController::ShowMessageArea(bool state) {
  if (MessageArea.IsLive()) MessageArea->SetActive(state);
}

void UIController::ShowEndButtons(bool state) {
  if (ButtonArea.IsLive()) ButtonArea->SetActive(state);
}

// Child 0 of the area must be the one with the label; another child put before it trips the
// assertion or gets the text.
void UIController::SetMessage(std::string_view text) {
  ENGINE_ASSERT(MessageArea.IsLive() && MessageArea->ChildCount() > 0,
                "UIController.MessageArea needs a child 0 with a RichTextLabel: build it with the overlay");
  auto* label = MessageArea->GetChild(0)->GetComponent<engine::ui::RichTextLabel>();
  ENGINE_ASSERT(label, "the message area's child 0 has no RichTextLabel: add one in the scene");
  label->SetText(text);
}

void UIController::SetWinText(std::int32_t turns) {
  SetMessage(Tarvo::Localization::ReplaceAll(Text(Tarvo::Localization::kTxtWin), kTurnsToken, std::to_string(turns)));
}

void UIController::SetLooseText() {
  SetMessage(Text(Tarvo::Localization::kTxtLoose));
}

// Both clears run before the board is loaded again; either is skipped when there is no generator
// or no registered function.
void UIController::LoadSceneAgain() {
  if (CodeGenerator* generator = CodeGenerator::Instance()) generator->ClearCode();
  if (_cycleClear) _cycleClear();
  GetRuntime().LoadScene(kBoardScene);
}

void UIController::Quit() {
  GetRuntime().LoadScene(kMenuScene);
}

void UIController::BackToMain() {
  GetRuntime().LoadScene(kMenuScene);
}

void UIController::ColorBtnClick(std::int32_t index) {
  SelectedColor = index;
}

// The rows go to _sharedRows and the stored game is left with none, so ResultText has to join the
// two again before it builds the text.
void UIController::SetSharedResult(const SharedGame& game) {
  _sharedRows = std::vector<Trial>(game.played.begin(), game.played.end());
  SharedGame kept = game;
  kept.played = {};
  _shared = kept;
}

std::string UIController::ResultText() const {
  if (!*_shared) return {};
  const std::string daily = Text("txtShareDaily");
  const std::string settings = Text("txtShareSettings");
  const std::string won = Text("txtShareWon");
  const std::string lost = Text("txtShareLost");
  const std::string hint = Text("txtShareHint");
  ShareFragments words{.dailyGame = daily, .settingsGame = settings, .won = won, .lost = lost, .hint = hint};
  SharedGame game = **_shared;
  game.played = *_sharedRows;
  return ::ShareText(words, game);
}

void UIController::ShareResult() {
  // ResultText would be empty here, and an empty text would still open a sheet.
  if (!*_shared) return;
  SocialMediaShare::ShareText(ResultText());
}

void UIController::ElementPlacer(const engine::ObjectTemplate& colorButton, engine::SceneObject& area) {
  const CodeGenerator* generator = CodeGenerator::Instance();
  ENGINE_ASSERT(generator, "ElementPlacer needs the board's CodeGenerator for its valid colours");
  const std::size_t count = generator->ValidColors.size();
  if (count == 0) return;
  const float n = static_cast<float>(count);
  const float s = ButtonSpacer;
  // The gaps take s * (n - 1) of the width and the buttons share the rest: 5 colours with a gap of
  // 0.02 give w = 0.184, so button 1 spans 0.204 to 0.388 and button 4 ends at 1.
  const float w = (1.0f - s * (n - 1.0f)) / n;
  const engine::Ref<UIController> self(this);
  for (std::size_t index = 0; index < count; ++index) {
    engine::SceneObject& button = GetRuntime().Instantiate(colorButton, &area);
    const float i = static_cast<float>(index);
    auto* layout = button.GetComponent<engine::ui::RectLayout>();
    auto* image = button.GetComponent<engine::ui::Image>();
    auto* click = button.GetComponent<engine::ui::Button>();
    ENGINE_ASSERT(layout && image && click, "a colour button template needs a RectLayout, an Image and a Button");
    layout->SetOffsets({0.0f, 0.0f}, {0.0f, 0.0f});
    layout->SetAnchors({w * i + s * i, 0.0f}, {w * (i + 1.0f) + s * i, 1.0f});
    image->color = generator->ValidColors[index];
    const auto colour = static_cast<std::int32_t>(index);
    // The handler holds a reference that is tested at each press, so a press after the overlay is
    // gone does nothing.
    click->onClick.Subscribe([self, colour] {
      if (UIController* overlay = self.Get()) overlay->ColorBtnClick(colour);
    });
  }
}
