// The play aids of the board: the codes-left line above the guess row, the mark of a guess that could not
// have been the code, the hint button in the board's top-right corner (beside the code cover's housing),
// and the look-back panel the end overlay opens.
#include <string>

#include "aids/look_back_screen.h"
#include "aids/play_aids.h"
#include "engine/core/object_template.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/ui_theme.h"
#include "engine/ui/vertical_layout.h"
#include "engine/ui/world_rich_text_label.h"
#include "scenes/board_scene_parts.h"
#include "widgets/widgets.h"
#include "screens/ui_controller.h"

namespace board_scene {
namespace {

using engine::SceneObject;

// Builds the mark as a template, a small sphere that shares its lacquer material with the code
// cover and casts no shadow. Nothing appears in the scene here; BuildPlayAids hands the template
// on as markPrefab.
engine::TemplateRef MarkTemplate(const Look& look) {
  engine::TemplateRef mark = engine::MakeTemplate("Mark");
  auto& renderer = mark->Root().AddComponent<engine::MeshRenderer>();
  renderer.mesh = engine::meshes::Sphere(kMarkRadius, 16, 10);
  renderer.sharedMaterial = look.lacquer;
  renderer.castShadows = false;
  return mark;
}

}  // namespace

// Adds PlayAids to the game object, which already carries the CodeGenerator and the GameCycle,
// then creates the objects it works with and stores them in its fields. The overlay must exist
// first, because the hint button becomes a child of its owner.
aids::PlayAids& BuildPlayAids(engine::Runtime& runtime, const Look& look, SceneObject& game, UIController& overlay) {
  auto& aids = game.AddComponent<aids::PlayAids>();

  SceneObject& line = runtime.CreateObject("Codes Left");
  line.SetPosition({kCodesLeftX, kCodesLeftY, 0.0f});
  auto& label = line.AddComponent<engine::ui::WorldRichTextLabel>();
  label.size = {kCodesLeftWidth, 84.0f};
  label.worldUnitsPerPixel = kCodesLeftUnitsPerPixel;
  // The position marks the text's left end at half its height, so a longer count grows to the
  // right and its start stays put.
  label.pivot = {0.0f, 0.5f};
  label.fontSize = kCodesLeftFontSize;
  label.color = kCodesLeftText;
  // With wrapping off the text keeps to one line; where room is short it shrinks, down to
  // kCodesLeftFontSizeMin, instead of breaking.
  label.enableWordWrapping = false;
  label.enableAutoSizing = true;  // only where few slots bring the finish key near (board_scene_fit.cpp)
  label.fontSizeMin = kCodesLeftFontSizeMin;
  label.verticalAlignment = engine::ui::VerticalAlignment::Middle;
  line.SetActive(false);  // until the first row
  aids.codesLeftLabel = label;

  // Only a starting box, 200 by 140 at the owner's lower left; the corners stored in aids below
  // carry the button's place at the board.
  SceneObject& hint = widgets::Box(runtime, "Hint", overlay.Owner(), {0, 0}, {0, 0}, {0, 0}, {200, 140});
  const widgets::ButtonLook hintLook{.fill = kHintButton,
                                           .cornerRadius = engine::ui::theme::kCornerRadius + 6.0f,
                                           .shadow = {.enabled = true},
                                           .text = engine::ui::theme::kTextLight,
                                           .fontSize = kHintFontSize,
                                           .labelInset = {14.0f, 10.0f}};
  const widgets::ButtonParts parts = widgets::RoundedButton(runtime, hint, "Label", hintLook, "txtHint");
  parts.label.fontSizeMin = 26.0f;
  aids.hintButton = parts.button;
  aids.hintCornerMin = kHintCornerMin;
  aids.hintCornerMax = kHintCornerMax;
  aids.markPrefab = MarkTemplate(look);
  aids.markX = kMarkX;
  return aids;
}

// Builds the look-back panel under the overlay's owner and the button that opens it in the
// overlay's ButtonArea, which must already be set because it is dereferenced here.
aids::LookBackScreen& BuildLookBack(engine::Runtime& runtime, UIController& overlay) {
  namespace ui = engine::ui;
  SceneObject& root = overlay.Owner();
  SceneObject& panel = widgets::Box(runtime, "Look Back", root, {0, 0}, {1, 1}, {kPanelInset, kPanelBottom},
                                          {-kPanelInset, -kLookBackTopInset});
  ui::Image& card = widgets::Rounded(panel, kLookBackColor, 44.0f);
  card.shadow.enabled = true;
  card.shadow.blur = 40.0f;
  card.shadow.color = ui::theme::kCardShadow;

  SceneObject& title = widgets::Box(runtime, "Title", panel, {0, 1}, {1, 1}, {40, -120}, {-40, -20});
  widgets::Localized(title, "txtLookBackTitle", 54.0f, ui::theme::kTextDark, ui::HorizontalAlignment::Center);

  // The insets leave room for the neighbours: the title ends 120 below the panel's top and the
  // rows start at 130; the back button reaches up to 170 and the rows stop at 190.
  SceneObject& viewport = widgets::Box(runtime, "Rows", panel, {0, 0}, {1, 1}, {20, 190}, {-20, -130});
  viewport.AddComponent<ui::ScrollList>();
  // Anchored to the viewport's top with no height and its pivot on the top edge, so the height it
  // gains extends downwards and the first row stays at the top.
  SceneObject& content = widgets::Box(runtime, "Rows Content", viewport, {0, 1}, {1, 1}, {0, 0}, {0, 0},
                                            {0.5f, 1.0f});
  auto& stack = content.AddComponent<ui::VerticalLayout>();
  stack.spacing = 4.0f;
  stack.paddingBottom = 24.0f;

  auto& screen = panel.AddComponent<aids::LookBackScreen>();
  screen.panel = panel;
  screen.content = content;
  // Same list and order as the generator's ValidColors, so a colour index in a stored guess picks
  // the same colour here as on the board.
  screen.pinColours.assign(kValidColors.begin(), kValidColors.end());
  // One ink per pin colour, in the order of pinColours, so one index serves both lists. A
  // luminance exactly at kSymbolInkSwitch still gets the light ink.
  for (const engine::Color colour : kValidColors)
    screen.pinInks.push_back(Luminance(colour) > kSymbolInkSwitch ? kSymbolDarkInk : kSymbolLightInk);
  screen.pegDark = kPegDark;
  screen.pegWhite = kPegWhite;
  screen.textColour = ui::theme::kTextDark;

  SceneObject& back = widgets::Box(runtime, "Back", panel, {0.5f, 0}, {0.5f, 0}, {-240, 28}, {240, 170});
  const widgets::ButtonLook backLook{.fill = kSecondaryButton,
                                           .cornerRadius = ui::theme::kCornerRadius + 10.0f,
                                           .shadow = {.enabled = true},
                                           .text = ui::theme::kTextDark,
                                           .fontSize = kButtonFontSize,
                                           .labelInset = {24.0f, 12.0f},
                                           .edge = ui::theme::kControlEdge,
                                           .edgeWidth = ui::theme::kControlEdgeWidth};
  // The click handlers outlive this function, so they hold a Ref by value and ask it at each
  // click; once the screen is gone, Get gives null and the click does nothing.
  const engine::Ref<aids::LookBackScreen> self(screen);
  widgets::RoundedButton(runtime, back, "Label", backLook, "txtBack").button.onClick.Subscribe([self] {
    if (aids::LookBackScreen* live = self.Get()) live->Close();
  });

  // Its button after the other end buttons, which then share the row with it.
  SceneObject& open = widgets::Box(runtime, "Look Back Button", *overlay.ButtonArea, {0, 0}, {0, 0}, {0, 0},
                                         {0, 0});
  const widgets::ButtonParts parts = widgets::RoundedButton(runtime, open, "Label", backLook, "txtLookBack");
  parts.label.fontSizeMin = 28.0f;
  parts.button.onClick.Subscribe([self] {
    if (aids::LookBackScreen* live = self.Get()) live->Open();
  });
  // Has to follow the creation of the look-back button, whose box was made with zero size and
  // takes its share of the row here.
  SpreadEndButtons(*overlay.ButtonArea);
  return screen;
}

}  // namespace board_scene
