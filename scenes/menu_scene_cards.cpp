// What every panel of the menu is made from: the round pin heads and the sub-panels' card.
#include <cstdint>
#include <string>
#include <vector>

#include "board/pin_symbol.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/vertical_layout.h"
#include "scenes/pin_colours.h"
#include "scenes/menu_scene_parts.h"

namespace menu_scene {

namespace {

// The symbol of a colour index as a white sprite with its shape in the alpha.
engine::TextureRef SymbolSprite(int index) {
  // Pixels per side: Coverage has to yield 96 × 96 = 9216 alphas, which become the 36864 bytes of
  // the RGBA texture. The colour stays white throughout, so the image's own colour sets the ink.
  constexpr int kSize = 96;
  std::vector<std::uint8_t> rgba;
  for (std::uint8_t alpha : PinSymbol::Coverage(index, kSize)) rgba.insert(rgba.end(), {255, 255, 255, alpha});
  return engine::Texture::Create(kSize, kSize, engine::TextureFormat::RGBA8, rgba);
}

}  // namespace

void ShowPinSymbols(engine::Runtime& runtime, bool shown) {
  // The true asks for inactive objects as well: without it, symbols once switched off would not be
  // found again to be switched on.
  for (PinSymbolMark* mark : runtime.FindObjectsOfType<PinSymbolMark>(true)) mark->Owner().SetActive(shown);
}

SceneObject& PinHead(const Builder& b, SceneObject& parent, const std::string& name, Color color, Vec2 center,
                     float diameter, int colourIndex) {
  // Both anchors are the parent's centre, so center is an offset from there: the about panel's
  // first head, center (-186, -10) and diameter 100, spans (-236, -60) to (-136, 40).
  SceneObject& head =
      b.Box(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, center - Vec2(diameter / 2), center + Vec2(diameter / 2));
  ui::Image& image = b.Circle(head, color, diameter);
  image.shadow = {true, {0.0f, 0.0f, 0.0f, 0.35f}, {0, -8}, 18, 0};
  // A soft highlight makes the flat disc read as a glossy ball.
  SceneObject& shine = b.Box(name + "Shine", head, {0.22f, 0.52f}, {0.52f, 0.82f}, {0, 0}, {0, 0});
  // The anchors span 0.3 of the head each way, so a corner radius of half that makes a circle: 15
  // for a head of 100.
  b.Circle(shine, {1.0f, 1.0f, 1.0f, 0.45f}, diameter * 0.3f).cornerRadius = diameter * 0.15f;
  // An index outside the shapes gives a plain head, and SymbolSprite is not asked for a shape that
  // does not exist.
  if (colourIndex >= 0 && colourIndex < PinSymbol::kShapeCount) {
    // As on the board: about 0.63 of the head's radius, dark ink on light pins, light ink on dark ones.
    SceneObject& symbol = b.Box("Symbol", head, {0.5f, 0.5f}, {0.5f, 0.5f}, Vec2(-0.315f * diameter), Vec2(0.315f * diameter));
    auto& print = symbol.AddComponent<ui::Image>();
    print.sprite = SymbolSprite(colourIndex);
    // The ink follows the colour passed in, not the index; a luminance exactly at the switch gets
    // the light ink.
    print.color = Luminance(color) > kSymbolInkSwitch ? kSymbolDarkInk
                                                                                : kSymbolLightInk;
    print.raycastTarget = false;
    // The symbol is built even while symbols are off, only inactive; the mark is how
    // ShowPinSymbols finds it later, so no head has to be rebuilt.
    symbol.AddComponent<PinSymbolMark>();
    symbol.SetActive(PinSymbol::Shown());
  }
  return head;
}

Ref<ui::Toggle> SwitchCard(const Builder& b, SceneObject& card, const std::string& name, const std::string& key,
                           bool on) {
  SceneObject& toggleObject = b.Fill(name + "Toggle", card);
  ui::Image& face = b.Card(toggleObject, kSecondaryFill, kButtonRadius, false);
  face.outlineColor = theme::kControlEdge;
  face.outlineWidth = theme::kControlEdgeWidth;
  auto& toggle = toggleObject.AddComponent<ui::Toggle>();
  toggle.switchHeight = 108.0f;
  toggle.switchInset = 16.0f;
  // Setting the start value is not a change by the player, so it raises no event.
  toggle.SetIsOnWithoutNotify(on);
  SceneObject& label = b.Box(name + "Label", toggleObject, {0, 0}, {1, 1}, {32, 0}, {-216, 0});
  Localized(label, key, kBodyText, kPanelText);
  return toggle;
}

SubPanel BuildSubPanel(const Builder& b, SceneObject& canvas, const std::string& name, const std::string& titleKey) {
  const MenuSceneSettings& s = b.settings;
  SubPanel panel;
  // With the default settings on a 1080 × 1920 canvas the card is 984 wide and 1674 high; taller
  // canvases stretch it. BuildAbout replaces these anchors to hang a shorter card from the top.
  SceneObject& holder =
      b.Box(name, canvas, {0, 0}, {1, 1}, {s.sideMargin, s.bottomMargin}, {-s.sideMargin, -s.bannerStrip});
  panel.holder = holder;
  b.Card(holder, theme::kCard, kCardRadius, false);  // no shadow: on the night sky it would not show

  SceneObject& back =
      b.Box(name + "Back", holder, {0, 1}, {0, 1}, {kPadding, -kHeaderHeight + 4}, {kPadding + 300, -kHeaderHeight + 4 + kTargetHeight});
  panel.back = b.MakeButton(back, "txtBack", Style::Secondary);
  // The title starts 30 to the right of the back button's edge (330 against 300), so the two boxes
  // do not overlap.
  SceneObject& title =
      b.Box(name + "Title", holder, {0, 1}, {1, 1}, {kPadding + 330, -kHeaderHeight + 10}, {-kPadding, -30});
  Localized(title, titleKey, 64.0f, kPanelText, ui::HorizontalAlignment::Right);
  SceneObject& divider =
      b.Box(name + "Rule", holder, {0, 1}, {1, 1}, {kPadding, -kHeaderHeight - 14}, {-kPadding, -kHeaderHeight - 10});
  b.Card(divider, theme::kDivider, 2, false).raycastTarget = false;

  // BuildAbout adds the same 20 above and 24 below when it fits its card to the text; a change
  // here has to be made there too.
  SceneObject& viewport = b.Box(name + "Scroll", holder, {0, 0}, {1, 1}, {0, 24}, {0, -kHeaderHeight - 20});
  viewport.AddComponent<ui::ScrollList>();
  // The box starts with no height, and its pivot at the top makes it grow downwards, so the first
  // row stays at the viewport's top.
  SceneObject& content = b.Box(name + "Content", viewport, {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1.0f});
  auto& stack = content.AddComponent<ui::VerticalLayout>();
  // These are starting values: BuildAchievements sets the spacing to 0 afterwards, and BuildAbout
  // reads spacing and paddings back to work out its card's height.
  stack.spacing = kSpacing;
  stack.paddingTop = 12;
  stack.paddingBottom = kPadding;
  stack.paddingLeft = stack.paddingRight = kPadding;
  panel.content = &content;
  // The card is returned switched off, and the callers add their rows to it in that state.
  holder.SetActive(false);
  return panel;
}

}  // namespace menu_scene
