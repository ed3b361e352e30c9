// The overlay: the canvas over the board with the end-of-game message card and its buttons (play again, share
// the result, back to the menu), and the colour buttons' template the message shows the code with.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/object_template.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/ui_theme.h"
#include "scenes/board_scene_parts.h"
#include "widgets/widgets.h"
#include "screens/ui_controller.h"

namespace board_scene {
namespace {

using engine::SceneObject;

engine::TemplateRef ColorButtonTemplate() {
  engine::TemplateRef button = engine::MakeTemplate("Colour Button");
  button->Root().AddComponent<engine::ui::RectLayout>();
  button->Root().AddComponent<engine::ui::Image>().cornerRadius = 24.0f;
  button->Root().AddComponent<engine::ui::Button>();
  return button;
}

// A button of the end-of-game message: a rounded face and its label, showing key. SpreadEndButtons places it.
engine::ui::Button& EndButton(engine::Runtime& runtime, SceneObject& area, const char* name, const char* key,
                              Color fill, Color text) {
  SceneObject& object = widgets::Box(runtime, name, area, {0, 0}, {0, 0}, {0, 0}, {0, 0});
  const widgets::ButtonLook look{.fill = fill,
                                       .cornerRadius = engine::ui::theme::kCornerRadius + 10.0f,
                                       .shadow = {.enabled = true},
                                       .text = text,
                                       .fontSize = kButtonFontSize,
                                       .labelInset = {16.0f, 10.0f},
                                       // a light face on the light card: its edge shows it
                                       .edge = text == engine::ui::theme::kTextDark ? engine::ui::theme::kControlEdge
                                                                                    : engine::Color::Clear(),
                                       .edgeWidth = engine::ui::theme::kControlEdgeWidth};
  const widgets::ButtonParts parts = widgets::RoundedButton(runtime, object, "Label", look, key);
  parts.label.fontSizeMin = 28.0f;

  return parts.button;
}

}  // namespace

// The end buttons side by side in one row of equal shares, however many there are: four still leave each
// wider than 70 dp on a 360 dp phone.
void SpreadEndButtons(SceneObject& area) {
  const int count = area.ChildCount();
  for (int i = 0; i < count; ++i) {
    auto* layout = area.GetChild(i)->GetComponent<engine::ui::RectLayout>();
    const float from = static_cast<float>(i) / static_cast<float>(count);
    const float to = static_cast<float>(i + 1) / static_cast<float>(count);
    layout->SetAnchors({from, 0.0f}, {to, 0.0f});
    layout->SetOffsets({i == 0 ? kPanelInset : kButtonGap, kButtonBottom - kPanelBottom},
                       {i == count - 1 ? -kPanelInset : -kButtonGap, kButtonTop - kPanelBottom});
  }
}

float EndCardReach::TopFor(float lineScreenY, float scale) {
  return std::max(kPanelTop, lineScreenY / std::max(scale, 1e-6f) - kPanelBottom);
}

void EndCardReach::OnFrame() {
  const engine::Camera* camera = engine::Camera::Main();
  const auto* canvas = GetComponent<engine::ui::Canvas>();
  auto* layout = card.IsLive() ? card->GetComponent<engine::ui::RectLayout>() : nullptr;
  if (!camera || !canvas || !layout) return;
  const float lineY = camera->WorldToScreenPoint({0.0f, boardLine, 0.0f}).y - canvas->ScreenRect().y;
  const float top = TopFor(lineY, canvas->ScaleFactor());
  if (std::abs(layout->offsetMax.y - top) > 0.01f) layout->SetOffsets(layout->offsetMin, {layout->offsetMax.x, top});
}

UIController& BuildOverlay(engine::Runtime& runtime) {
  SceneObject& overlay = runtime.CreateObject("Overlay");
  // In dp; the card and the end buttons are 360 dp wide at most, under the middle of the upright board. The
  // canvas itself is the whole screen: the hint button follows the board's corner wherever the camera puts it.
  auto& canvas = overlay.AddComponent<engine::ui::Canvas>();
  canvas.scaleMode = engine::ui::CanvasScaleMode::DensityIndependent;
  constexpr Vec2 kAreaMin{-0.5f * kOverlayWidth + kPanelInset, kPanelBottom};
  constexpr Vec2 kAreaMax{0.5f * kOverlayWidth - kPanelInset, kPanelTop};
  auto& ui = overlay.AddComponent<UIController>();
  ui.buttonSize = kColorButtonSize;
  ui.btnColorPrefab = ColorButtonTemplate();

  // The message card covers the control area once the game is over; its label is child 0.
  SceneObject& message = widgets::Box(runtime, "Message Area", overlay, {0.5f, 0}, {0.5f, 0}, kAreaMin, kAreaMax);
  engine::ui::Image& card = widgets::Rounded(message, kPanelColor, 44.0f);
  card.shadow.enabled = true;
  card.shadow.blur = 40.0f;
  card.shadow.color = engine::ui::theme::kCardShadow;
  SceneObject& text = widgets::Box(runtime, "Message", message, {0, 0}, {1, 1},
                                         {40.0f, kMessageBottom - kPanelBottom}, {-40.0f, -14.0f});
  widgets::Text(text, kMessageFontSize, engine::ui::theme::kTextDark, engine::ui::HorizontalAlignment::Center)
      .fontSizeMin = 30.0f;
  ui.MessageArea = message;
  auto& reach = overlay.AddComponent<EndCardReach>();
  reach.boardLine = kRow0Y - kPinHoleRadius - kCardBelowRow0;
  reach.card = message;

  SceneObject& buttons = widgets::Box(runtime, "Button Area", overlay, {0.5f, 0}, {0.5f, 0}, kAreaMin, kAreaMax);
  const engine::Ref<UIController> handlers(ui);
  EndButton(runtime, buttons, "Play Again", "txtPlayAgain", engine::ui::theme::kPrimary, engine::ui::theme::kTextLight)
      .onClick.Subscribe([handlers] {
        if (UIController* live = handlers.Get()) live->LoadSceneAgain();
      });
  EndButton(runtime, buttons, "Main Menu", "txtBackToMenu", kSecondaryButton, engine::ui::theme::kTextDark)
      .onClick.Subscribe([handlers] {
        if (UIController* live = handlers.Get()) live->BackToMain();
      });
  EndButton(runtime, buttons, "Share Result", "txtShareResult", kSecondaryButton, engine::ui::theme::kTextDark)
      .onClick.Subscribe([handlers] {
        if (UIController* live = handlers.Get()) live->ShareResult();
      });
  SpreadEndButtons(buttons);
  ui.ButtonArea = buttons;
  return ui;
}

}  // namespace board_scene
