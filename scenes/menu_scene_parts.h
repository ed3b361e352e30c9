// The parts the menu scene is built from; scenes/menu_scene.cpp puts them together and binds them to the
// LandingController. One file a screen: the backdrop (menu_scene_backdrop.cpp), the main panel
// (menu_scene_main.cpp), and the sub-panels settings, achievements, manual and about (menu_scene_settings.cpp …
// menu_scene_about.cpp), each on the card of menu_scene_cards.cpp.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object_template.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_theme.h"
#include "scenes/menu_scene.h"
#include "widgets/widgets.h"

class StatisticsPanel;

namespace menu_scene {

using engine::Color;
using engine::Ref;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;
namespace theme = engine::ui::theme;
using widgets::Localized;
using widgets::Text;

// [SECTION] look

inline constexpr Color kTitle{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kTagline{0.80f, 0.83f, 1.0f, 1.0f};
inline constexpr Color kSecondaryFill{0.93f, 0.94f, 1.0f, 1.0f};
inline constexpr Color kPanelText = theme::kTextDark;
inline constexpr Color kBadgeGold{1.0f, 0.74f, 0.18f, 1.0f};
inline constexpr Color kBadgeRing{0.80f, 0.82f, 0.88f, 1.0f};
inline constexpr Color kBoardWood{0.78f, 0.58f, 0.38f, 1.0f};
inline constexpr Color kPegDark{0.13f, 0.13f, 0.16f, 1.0f};
inline constexpr Color kPegWhite{0.98f, 0.98f, 0.97f, 1.0f};
inline constexpr Color kHole{0.45f, 0.31f, 0.19f, 1.0f};

inline constexpr float kCardRadius = 48.0f;
inline constexpr float kButtonRadius = 36.0f;
inline constexpr float kButtonText = 54.0f;
inline constexpr float kBodyText = 46.0f;
inline constexpr float kHeaderHeight = 170.0f;
inline constexpr float kSpacing = 28.0f;
inline constexpr float kPadding = 48.0f;
// The least height of a touch target: 1080 reference pixels are 360 dp, so 44 dp are 132; a little more.
inline constexpr float kTargetHeight = 138.0f;

enum class Style { Primary, Accent, Secondary };

// [SECTION] builder

struct Builder {
  engine::Runtime& runtime;
  const MenuSceneSettings& settings;

  // An object with a RectLayout: anchors and offsets as a RectLayout takes them.
  SceneObject& Box(const std::string& name, SceneObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin,
                   Vec2 offsetMax, Vec2 pivot = {0.5f, 0.5f}) const {
    return widgets::Box(runtime, name, parent, anchorMin, anchorMax, offsetMin, offsetMax, pivot);
  }
  SceneObject& Fill(const std::string& name, SceneObject& parent, float inset = 0.0f) const {
    return Box(name, parent, {0, 0}, {1, 1}, {inset, inset}, {-inset, -inset});
  }
  // A row of the given height for a VerticalLayout (which sets its width and place).
  SceneObject& Row(const std::string& name, SceneObject& parent, float height) const {
    return Box(name, parent, {0, 1}, {1, 1}, {0, -height}, {0, 0});
  }
  // The left or right half of a row, with a gap between the halves.
  SceneObject& Half(const std::string& name, SceneObject& row, bool right) const {
    const float gap = kSpacing / 2.0f;
    return right ? Box(name, row, {0.5f, 0}, {1, 1}, {gap, 0}, {0, 0})
                 : Box(name, row, {0, 0}, {0.5f, 1}, {0, 0}, {-gap, 0});
  }

  ui::Image& Card(SceneObject& object, Color color, float radius, bool shadow) const {
    ui::Image& image = widgets::Rounded(object, color, radius);
    if (shadow) image.shadow = {true, theme::kCardShadow, {0, -14}, 36, 0};
    return image;
  }
  ui::Image& Circle(SceneObject& object, Color color, float diameter) const {
    auto& image = Card(object, color, diameter / 2.0f, false);
    image.raycastTarget = false;
    return image;
  }

  // A button filling `object`, with a localized label (or a fixed text when key is empty).
  ui::Button& MakeButton(SceneObject& object, const std::string& key, Style style,
                         const std::string& fixedText = {}) const {
    widgets::ButtonLook look{.fill = style == Style::Primary  ? theme::kPrimary
                                           : style == Style::Accent ? theme::kAccent
                                                                    : kSecondaryFill,
                                   .cornerRadius = kButtonRadius,
                                   .shadow = {},
                                   .text = style == Style::Primary ? theme::kTextLight : kPanelText,
                                   .fontSize = key.empty() ? kButtonText * 0.85f : kButtonText,
                                   .labelInset = {24, 8}};
    if (style != Style::Secondary) look.shadow = {true, {0.10f, 0.12f, 0.40f, 0.30f}, {0, -14}, 36, 0};
    const widgets::ButtonParts parts =
        widgets::RoundedButton(runtime, object, object.Name() + "Label", look, key);
    // A light face on the white card needs an edge to be seen as a control; the primary blue stands out alone.
    if (style != Style::Primary) {
      ui::Image& face = *object.GetComponent<ui::Image>();
      face.outlineColor = style == Style::Accent ? theme::kAccentEdge : theme::kControlEdge;
      face.outlineWidth = theme::kControlEdgeWidth;
    }
    if (key.empty()) parts.label.SetText(fixedText);
    return parts.button;
  }
};

// A round pin head with a highlight, centred at center (reference pixels from the middle of parent). With a colour
// index it carries that colour's pin symbol on a child "Symbol", shown while symbols are on (ShowPinSymbols).
SceneObject& PinHead(const Builder& b, SceneObject& parent, const std::string& name, Color color, Vec2 center,
                     float diameter, int colourIndex = -1);
// Marks a menu pin head's symbol.
class PinSymbolMark : public engine::ComponentOf<PinSymbolMark> {};
// Shows or hides the symbols of every menu pin head.
void ShowPinSymbols(engine::Runtime& runtime, bool shown);

// A light card with a label and a switch at its right: the whole card is the Toggle ("<name>Toggle"), so a tap
// anywhere on it flips the switch and the focus ring goes round the card.
Ref<ui::Toggle> SwitchCard(const Builder& b, SceneObject& card, const std::string& name, const std::string& key,
                           bool on);

struct SubPanel {
  Ref<SceneObject> holder;
  Ref<ui::Button> back;
  SceneObject* content = nullptr;  // the scrolled content, stacking its rows
};

// A card under the banner strip with a back button and a title, and a scrolling body below them.
SubPanel BuildSubPanel(const Builder& b, SceneObject& canvas, const std::string& name, const std::string& titleKey);

// [SECTION] the screens, in the order the scene builds them

// Camera, light and one PinSpawner per pin colour, behind the canvas.
void BuildBackdrop(const Builder& b);

struct MainPanel {
  Ref<SceneObject> holder, pinText, emblem;
  Ref<ui::Button> newGame, continueButton, settings, achievements, manual, about, share, quit;
  Ref<ui::Button> daily, statistics;  // the daily entry and the statistics button, in one row under new game
  Ref<ui::RichTextLabel> dailyLabel;  // the daily entry's two lines
  Ref<ui::Toggle> sound, music;
};

// Title with the pin emblem, the buttons and the two switches.
MainPanel BuildMainPanel(const Builder& b, SceneObject& canvas);

struct NoticeParts {
  Ref<SceneObject> card, failedLine;
  Ref<ui::Button> notNow, tryAgain;
};

// The save notice over the main panel's heading (its name, tagline and emblem), hidden (screens/save_notice.h).
NoticeParts BuildSaveNotice(const Builder& b, SceneObject& heading);

struct SettingsPanel {
  SubPanel panel;
  Ref<ui::Slider> codeLength, numTrials, numColors;
  std::vector<Ref<ui::Button>> languages;
  std::vector<Ref<SceneObject>> marks;
  Ref<ui::Button> privacy, social, video;
  Ref<ui::Toggle> symbols;  // "Symbols on pins"
  Ref<ui::Toggle> reduceMotion;  // the "Reduce motion" switch
};

// The three sliders, the language buttons with their marks, the privacy and outside-page buttons.
SettingsPanel BuildSettings(const Builder& b, SceneObject& canvas);
// The achievements card; the controller fills its content with AchievementEntry copies.
SubPanel BuildAchievements(const Builder& b, SceneObject& canvas);
engine::TemplateRef AchievementEntry();
// The example row with its legend, and the manual's text.
SubPanel BuildManual(const Builder& b, SceneObject& canvas);
// The emblem, the name and the about text with its version and mail link.
SubPanel BuildAbout(const Builder& b, SceneObject& canvas);

struct StatisticsParts {
  SubPanel panel;
  Ref<StatisticsPanel> statistics;            // on the panel's holder
  Ref<ui::Button> reset, cancel, confirm;     // the reset button and the question's two answers
};

// The figures, the streaks, the chart and the reset with its question (built last: the question covers all).
StatisticsParts BuildStatistics(const Builder& b, SceneObject& canvas);

}  // namespace menu_scene
