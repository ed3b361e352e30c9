// Scene 0 in builder code. Index:
//   [SECTION] look           colours and sizes of the menu's cards, buttons and labels
//   [SECTION] builder        small helpers: boxes, labels, buttons, cards
//   [SECTION] backdrop       camera, light and one PinSpawner per pin colour
//   [SECTION] main panel     title with the pin emblem, the buttons and the two switches
//   [SECTION] sub-panels     settings, achievements (and its entry template), manual, about
//   [SECTION] scene          the services and the controller, and how the widgets are bound to it
#include "scenes/menu_scene.h"

#include <string>
#include <utility>
#include <vector>

#include "achievements/achievement_manager.h"
#include "board/pin_spawner.h"
#include "engine/audio/audio_service.h"
#include "engine/core/object_template.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_theme.h"
#include "engine/ui/vertical_layout.h"
#include "localization/languages.h"
#include "localization/text_getter.h"
#include "localization/text_manager.h"
#include "localization/text_version_getter.h"
#include "scenes/scene_widgets.h"
#include "screens/hyperlink_handler.h"
#include "screens/landing_controller.h"
#include "screens/social_media_share.h"
#include "services/qvd_handling.h"
#include "services/statix_init.h"

namespace {

using engine::Color;
using engine::Ref;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;
namespace theme = engine::ui::theme;
using scene_widgets::Localized;
using scene_widgets::Text;

// [SECTION] look

constexpr Color kTitle{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kTagline{0.80f, 0.83f, 1.0f, 1.0f};
constexpr Color kSecondaryFill{0.93f, 0.94f, 1.0f, 1.0f};
constexpr Color kPanelText = theme::kTextDark;
constexpr Color kBadgeGold{1.0f, 0.74f, 0.18f, 1.0f};
constexpr Color kBadgeRing{0.80f, 0.82f, 0.88f, 1.0f};
constexpr Color kBoardWood{0.78f, 0.58f, 0.38f, 1.0f};
constexpr Color kPegDark{0.13f, 0.13f, 0.16f, 1.0f};
constexpr Color kPegWhite{0.98f, 0.98f, 0.97f, 1.0f};
constexpr Color kHole{0.45f, 0.31f, 0.19f, 1.0f};

constexpr float kCardRadius = 48.0f;
constexpr float kButtonRadius = 36.0f;
constexpr float kButtonText = 54.0f;
constexpr float kBodyText = 46.0f;
constexpr float kHeaderHeight = 170.0f;
constexpr float kSpacing = 28.0f;
constexpr float kPadding = 48.0f;

enum class Style { Primary, Accent, Secondary };

// The names the language buttons show, each in its own language, in Languages order.
constexpr const char* kLanguageNames[Tarvo::Localization::kLanguageCount] = {
    "English", "Deutsch", "Русский", "Español", "Français", "Italiano", "Türkçe", "Português", "Nederlands"};

// [SECTION] builder

struct Builder {
  engine::Runtime& runtime;
  const MenuSceneSettings& settings;

  // An object with a RectLayout: anchors and offsets as a RectLayout takes them.
  SceneObject& Box(const std::string& name, SceneObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin,
                   Vec2 offsetMax, Vec2 pivot = {0.5f, 0.5f}) const {
    return scene_widgets::Box(runtime, name, parent, anchorMin, anchorMax, offsetMin, offsetMax, pivot);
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
    ui::Image& image = scene_widgets::Rounded(object, color, radius);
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
    scene_widgets::ButtonLook look{.fill = style == Style::Primary  ? theme::kPrimary
                                           : style == Style::Accent ? theme::kAccent
                                                                    : kSecondaryFill,
                                   .cornerRadius = kButtonRadius,
                                   .shadow = {},
                                   .text = style == Style::Primary ? theme::kTextLight : kPanelText,
                                   .fontSize = key.empty() ? kButtonText * 0.85f : kButtonText,
                                   .labelInset = {24, 8}};
    if (style != Style::Secondary) look.shadow = {true, {0.10f, 0.12f, 0.40f, 0.30f}, {0, -14}, 36, 0};
    const scene_widgets::ButtonParts parts =
        scene_widgets::RoundedButton(runtime, object, object.Name() + "Label", look, key);
    if (key.empty()) parts.label.SetText(fixedText);
    return parts.button;
  }
};

// Calls an operation of the controller from a widget's event, as long as the controller lives.
template <class... Args>
auto Call(Ref<LandingController> controller, void (LandingController::*operation)(Args...)) {
  return [controller, operation](Args... args) {
    if (LandingController* target = controller.Get()) (target->*operation)(args...);
  };
}

// Once the keyboard is in use, the focus moves into a panel that opens, so Enter and the arrows act on it.
void FocusFirstIn(engine::Runtime& runtime, const Ref<SceneObject>& panel) {
  ui::UiSystem& uiSystem = runtime.GetSystem<ui::UiSystem>();
  if (!uiSystem.IsFocusVisible() || !panel) return;
  if (auto* first = panel->GetComponentInChildren<ui::Selectable>()) uiSystem.SetFocus(first);
}

// [SECTION] backdrop

void BuildBackdrop(const Builder& b) {
  const MenuSceneSettings& s = b.settings;
  auto& render = b.runtime.GetSystem<engine::RenderSettings>();
  render.ambientSkyColor = Color(0.70f, 0.74f, 0.95f);
  render.ambientGroundColor = Color(0.25f, 0.22f, 0.35f);
  render.ambientIntensity = 1.0f;
  render.fadeInSeconds = 0.0f;  // shown at once, also at the start

  SceneObject& cameraObject = b.runtime.CreateObject("Main Camera");
  cameraObject.SetPosition({0.0f, 0.0f, s.backdropDepth - s.cameraDistance});
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.fieldOfView = 60.0f;
  camera.backgroundColor = s.skyColor;

  SceneObject& lightObject = b.runtime.CreateObject("Key Light");
  lightObject.SetRotation(engine::EulerDegrees({38.0f, -28.0f, 0.0f}));
  auto& light = lightObject.AddComponent<engine::Light>();
  light.intensity = 1.4f;
  light.shadows = false;  // nothing receives them: the pins fall in open space

  SceneObject& backdrop = b.runtime.CreateObject("Backdrop");
  engine::PinShape shape;
  shape.segments = s.pinSegments;
  const engine::MeshRef pinMesh = engine::meshes::Pin(shape);
  for (std::size_t i = 0; i < s.pinColors.size(); ++i) {
    engine::TemplateRef pin = engine::MakeTemplate("Pin");
    pin->Root().SetLocalScale(Vec3(s.pinTemplateScale));
    auto& renderer = pin->Root().AddComponent<engine::MeshRenderer>();
    renderer.mesh = pinMesh;
    renderer.sharedMaterial = engine::Material::Create(engine::Material::kStandard);
    renderer.sharedMaterial->name = "Backdrop pin " + std::to_string(i);
    renderer.sharedMaterial->SetColor("_Color", s.pinColors[i]);
    renderer.sharedMaterial->SetFloat("_Glossiness", 0.8f);
    // A little glow of their own keeps the colours bright against the night sky.
    renderer.sharedMaterial->SetColor("_EmissionColor", s.pinColors[i] * s.pinGlow);
    renderer.castShadows = false;
    renderer.receiveShadows = false;

    SceneObject& spawnerObject = b.runtime.CreateObject("PinSpawner " + std::to_string(i), &backdrop);
    spawnerObject.SetPosition({0.0f, 0.0f, s.backdropDepth});
    auto& spawner = spawnerObject.AddComponent<PinSpawner>();
    spawner.pinPrefab = std::move(pin);
    spawner.poolSize = s.pinsPerColor;
  }
}

// [SECTION] main panel

struct MainPanel {
  Ref<SceneObject> holder, pinText, emblem;
  Ref<ui::Button> newGame, continueButton, settings, achievements, manual, about, share, quit;
  Ref<ui::Toggle> sound, music;
};

SceneObject& PinHead(const Builder& b, SceneObject& parent, const std::string& name, Color color, Vec2 center,
                     float diameter) {
  SceneObject& head =
      b.Box(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, center - Vec2(diameter / 2), center + Vec2(diameter / 2));
  ui::Image& image = b.Circle(head, color, diameter);
  image.shadow = {true, {0.0f, 0.0f, 0.0f, 0.35f}, {0, -8}, 18, 0};
  // A soft highlight makes the flat disc read as a glossy ball.
  SceneObject& shine = b.Box(name + "Shine", head, {0.22f, 0.52f}, {0.52f, 0.82f}, {0, 0}, {0, 0});
  b.Circle(shine, {1.0f, 1.0f, 1.0f, 0.45f}, diameter * 0.3f).cornerRadius = diameter * 0.15f;
  return head;
}

MainPanel BuildMainPanel(const Builder& b, SceneObject& canvas) {
  const MenuSceneSettings& s = b.settings;
  MainPanel panel;

  // The name, the tagline and the pin emblem: shown only with the main panel.
  SceneObject& pinText = b.Box("PinTextHolder", canvas, {0, 1}, {1, 1}, {s.sideMargin, -(s.bannerStrip + 470.0f)},
                               {-s.sideMargin, -s.bannerStrip});
  panel.pinText = pinText;
  SceneObject& emblem = b.Box("ContinuePin", pinText, {0.5f, 1}, {0.5f, 1}, {-260, -130}, {260, -10});
  const Color heads[] = {s.pinColors[0], s.pinColors[3], s.pinColors[2], s.pinColors[1]};
  for (int i = 0; i < 4; ++i)
    PinHead(b, emblem, "Head" + std::to_string(i), heads[i], {-186.0f + 124.0f * static_cast<float>(i), 0.0f}, 100.0f);
  panel.emblem = emblem;
  SceneObject& title = b.Box("Title", pinText, {0, 1}, {1, 1}, {0, -360}, {0, -140});
  Text(title, 200.0f, kTitle, ui::HorizontalAlignment::Center).SetText("<b>Vaskor</b>");
  SceneObject& tagline = b.Box("Tagline", pinText, {0, 1}, {1, 1}, {0, -450}, {0, -360});
  Localized(tagline, "txtTagline", 58.0f, kTagline, ui::HorizontalAlignment::Center);

  // The card of buttons: it hangs from its top and fits its rows, so it closes up when the continue button goes.
  SceneObject& holder = b.Box("MenuHolder", canvas, {0, 1}, {1, 1}, {s.sideMargin, -(s.bannerStrip + 1600.0f)},
                              {-s.sideMargin, -(s.bannerStrip + 500.0f)}, {0.5f, 1.0f});
  panel.holder = holder;
  b.Card(holder, theme::kCard, kCardRadius, false);  // no shadow: on the night sky it would not show
  auto& column = holder.AddComponent<ui::VerticalLayout>();
  column.spacing = kSpacing;
  column.paddingTop = column.paddingBottom = column.paddingLeft = column.paddingRight = kPadding;
  column.fitHeight = true;

  panel.newGame = b.MakeButton(b.Row("NewGame", holder, s.buttonHeight + 20.0f), "txtNewGame", Style::Primary);
  panel.continueButton = b.MakeButton(b.Row("Continue", holder, s.buttonHeight), "txtContinue", Style::Accent);
  struct Pair {
    const char* left;
    const char* leftKey;
    const char* right;
    const char* rightKey;
    Ref<ui::Button>* leftButton;
    Ref<ui::Button>* rightButton;
  };
  const Pair pairs[] = {
      {"Settings", "txtSettings", "Achievements", "txtAchievements", &panel.settings, &panel.achievements},
      {"Manual", "txtManual", "About", "txtAbout", &panel.manual, &panel.about},
      {"Share", "txtShareButton", "Quit", "txtQuit", &panel.share, &panel.quit},
  };
  for (const Pair& pair : pairs) {
    SceneObject& row = b.Row(std::string(pair.left) + "Row", holder, s.buttonHeight);
    *pair.leftButton = b.MakeButton(b.Half(pair.left, row, false), pair.leftKey, Style::Secondary);
    *pair.rightButton = b.MakeButton(b.Half(pair.right, row, true), pair.rightKey, Style::Secondary);
  }

  SceneObject& switches = b.Row("Switches", holder, s.buttonHeight);
  struct Switch {
    const char* name;
    const char* key;
    Ref<ui::Toggle>* toggle;
  };
  const Switch both[] = {{"Sound", "txtSound", &panel.sound}, {"Music", "txtMusic", &panel.music}};
  for (int i = 0; i < 2; ++i) {
    SceneObject& half = b.Half(both[i].name, switches, i == 1);
    b.Card(half, kSecondaryFill, kButtonRadius, false).raycastTarget = false;
    SceneObject& label = b.Box(std::string(both[i].name) + "Label", half, {0, 0}, {1, 1}, {32, 0}, {-216, 0});
    Localized(label, both[i].key, kBodyText, kPanelText);
    SceneObject& toggleObject =
        b.Box(std::string(both[i].name) + "Toggle", half, {1, 0.5f}, {1, 0.5f}, {-204, -60}, {-16, 60});
    auto& toggle = toggleObject.AddComponent<ui::Toggle>();
    toggle.SetIsOnWithoutNotify(true);
    *both[i].toggle = toggle;
  }
  return panel;
}

// [SECTION] sub-panels

struct SubPanel {
  Ref<SceneObject> holder;
  Ref<ui::Button> back;
  SceneObject* content = nullptr;  // the scrolled content, stacking its rows
};

// A card under the banner strip with a back button and a title, and a scrolling body below them.
SubPanel BuildSubPanel(const Builder& b, SceneObject& canvas, const std::string& name, const std::string& titleKey) {
  const MenuSceneSettings& s = b.settings;
  SubPanel panel;
  SceneObject& holder =
      b.Box(name, canvas, {0, 0}, {1, 1}, {s.sideMargin, s.bottomMargin}, {-s.sideMargin, -s.bannerStrip});
  panel.holder = holder;
  b.Card(holder, theme::kCard, kCardRadius, false);  // no shadow: on the night sky it would not show

  SceneObject& back =
      b.Box(name + "Back", holder, {0, 1}, {0, 1}, {kPadding, -kHeaderHeight + 10}, {kPadding + 300, -30});
  panel.back = b.MakeButton(back, "txtBack", Style::Secondary);
  SceneObject& title =
      b.Box(name + "Title", holder, {0, 1}, {1, 1}, {kPadding + 330, -kHeaderHeight + 10}, {-kPadding, -30});
  Localized(title, titleKey, 64.0f, kPanelText, ui::HorizontalAlignment::Right);
  SceneObject& divider =
      b.Box(name + "Rule", holder, {0, 1}, {1, 1}, {kPadding, -kHeaderHeight - 14}, {-kPadding, -kHeaderHeight - 10});
  b.Card(divider, theme::kDivider, 2, false).raycastTarget = false;

  SceneObject& viewport = b.Box(name + "Scroll", holder, {0, 0}, {1, 1}, {0, 24}, {0, -kHeaderHeight - 20});
  viewport.AddComponent<ui::ScrollList>();
  SceneObject& content = b.Box(name + "Content", viewport, {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1.0f});
  auto& stack = content.AddComponent<ui::VerticalLayout>();
  stack.spacing = kSpacing;
  stack.paddingTop = 12;
  stack.paddingBottom = kPadding;
  stack.paddingLeft = stack.paddingRight = kPadding;
  panel.content = &content;
  holder.SetActive(false);
  return panel;
}

struct SettingsPanel {
  SubPanel panel;
  Ref<ui::Slider> codeLength, numTrials, numColors;
  std::vector<Ref<ui::Button>> languages;
  std::vector<Ref<SceneObject>> marks;
  Ref<ui::Button> privacy, social, video;
};

Ref<ui::Slider> SliderBlock(const Builder& b, SceneObject& content, const std::string& name, const std::string& key,
                            float min, float max, float sceneValue) {
  SceneObject& block = b.Row(name + "Block", content, 176.0f);
  SceneObject& caption = b.Box(name + "Caption", block, {0, 1}, {1, 1}, {0, -64}, {-180, 0});
  Localized(caption, key, kBodyText + 4, kPanelText);
  SceneObject& sliderObject = b.Box(name, block, {0, 0}, {1, 0}, {0, 0}, {0, 120});
  auto& slider = sliderObject.AddComponent<ui::Slider>();
  slider.minValue = min;
  slider.maxValue = max;
  slider.wholeNumbers = true;
  slider.SetValueWithoutNotify(sceneValue);
  // The value label belongs to the slider's own tree (the controller writes it there), drawn above its right end.
  SceneObject& value = b.Box(name + "Value", sliderObject, {1, 1}, {1, 1}, {-170, -16}, {0, 56});
  Text(value, 60.0f, theme::kPrimary, ui::HorizontalAlignment::Right)
      .SetText(std::to_string(static_cast<int>(sceneValue)));
  return slider;
}

SettingsPanel BuildSettings(const Builder& b, SceneObject& canvas) {
  const MenuSceneSettings& s = b.settings;
  SettingsPanel settings;
  settings.panel = BuildSubPanel(b, canvas, "SettingsHolder", "txtSettingsTitle");
  SceneObject& content = *settings.panel.content;
  content.GetComponent<ui::VerticalLayout>()->spacing = 22.0f;  // the whole panel fits a 9:16 screen unscrolled
  settings.codeLength =
      SliderBlock(b, content, "CodeLength", "txtCodeLength", s.codeLengthMin, s.codeLengthMax, s.codeLengthMax);
  settings.numTrials = SliderBlock(b, content, "NumTrials", "txtRows", s.trialsMin, s.trialsMax, 12.0f);
  settings.numColors = SliderBlock(b, content, "NumColors", "txtColors", s.colorsMin, s.colorsMax, s.colorsMax);

  SceneObject& heading = b.Row("LanguageHeading", content, 64.0f);
  Localized(heading, "txtLanguage", kBodyText + 4, kPanelText);
  for (int row = 0; row < 3; ++row) {
    SceneObject& line = b.Row("Languages" + std::to_string(row), content, 124.0f);
    for (int column = 0; column < 3; ++column) {
      const int index = row * 3 + column;
      const float left = static_cast<float>(column) / 3.0f;
      const float gap = kSpacing * 2.0f / 3.0f;
      SceneObject& object =
          b.Box(std::string("Language ") + kLanguageNames[index], line, {left, 0}, {left + 1.0f / 3.0f, 1},
                {column == 0 ? 0.0f : gap / 2, 0}, {column == 2 ? 0.0f : -gap / 2, 0});
      settings.languages.push_back(b.MakeButton(object, {}, Style::Secondary, kLanguageNames[index]));
      // The mark sits under the label: a tinted fill with a ring in the primary colour.
      SceneObject& mark = b.Fill("Mark", object);
      object.GetChild(0)->SetParent(&object);  // the label goes last again: it draws over the mark
      ui::Image& ring = b.Card(mark, {0.36f, 0.42f, 1.0f, 0.14f}, kButtonRadius, false);
      ring.raycastTarget = false;
      ring.outlineColor = theme::kPrimary;
      ring.outlineWidth = 6.0f;
      mark.SetActive(false);
      settings.marks.push_back(mark);
    }
  }
  settings.privacy = b.MakeButton(b.Row("Privacy", content, s.buttonHeight), "txtPrivacy", Style::Secondary);
  SceneObject& links = b.Row("Links", content, s.buttonHeight);
  settings.social = b.MakeButton(b.Half("SocialPage", links, false), "txtSocialPage", Style::Secondary);
  settings.video = b.MakeButton(b.Half("VideoChannel", links, true), "txtVideoChannel", Style::Secondary);
  return settings;
}

// One entry of the achievements list: the badge (the first image: the controller clears it for one not yet
// reached, leaving its ring), the name (the first rich-text label) and a rule under them.
engine::TemplateRef AchievementEntry() {
  engine::TemplateRef entry = engine::MakeTemplate("Achievement");
  SceneObject& root = entry->Root();
  auto& layout = root.AddComponent<ui::RectLayout>();
  layout.SetAnchors({0, 1}, {1, 1});
  layout.SetOffsets({0, -130}, {0, 0});
  auto place = [&](const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin,
                   Vec2 offsetMax) -> SceneObject& {
    SceneObject& object = entry->AddChild(root, name);
    auto& rect = object.AddComponent<ui::RectLayout>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetOffsets(offsetMin, offsetMax);
    return object;
  };
  SceneObject& badge = place("Badge", {0, 0.5f}, {0, 0.5f}, {8, -40}, {88, 40});
  auto& medal = badge.AddComponent<ui::Image>();
  medal.color = kBadgeGold;
  medal.cornerRadius = 40.0f;
  medal.outlineColor = kBadgeRing;
  medal.outlineWidth = 6.0f;
  medal.raycastTarget = false;
  SceneObject& name = place("Name", {0, 0}, {1, 1}, {120, 6}, {0, -6});
  Text(name, kBodyText, kPanelText);
  name.AddComponent<Tarvo::Localization::TextGetter>();  // the controller sets its key: the name follows the language
  SceneObject& rule = place("Rule", {0, 0}, {1, 0}, {120, 0}, {0, 2});
  auto& line = rule.AddComponent<ui::Image>();
  line.color = theme::kDivider;
  line.raycastTarget = false;
  return entry;
}

// A clue row as it lies on the board: four pins and their pegs, with the two kinds of peg explained.
void ExampleRow(const Builder& b, SceneObject& content, const MenuSceneSettings& s) {
  SceneObject& row = b.Row("ExampleRow", content, 190.0f);
  SceneObject& plate = b.Box("Plate", row, {0.5f, 0.5f}, {0.5f, 0.5f}, {-330, -85}, {330, 85});
  b.Card(plate, kBoardWood, 40, true).raycastTarget = false;
  const Color pins[] = {s.pinColors[0], s.pinColors[2], s.pinColors[3], s.pinColors[2]};
  for (int i = 0; i < 4; ++i)
    PinHead(b, plate, "Pin" + std::to_string(i), pins[i], {-240.0f + 115.0f * static_cast<float>(i), 0.0f}, 92.0f);
  const Color pegs[] = {kPegDark, kPegDark, kPegWhite, kHole};
  for (int i = 0; i < 4; ++i) {
    const Vec2 at{215.0f + 56.0f * static_cast<float>(i % 2), 28.0f - 56.0f * static_cast<float>(i / 2)};
    SceneObject& peg =
        b.Box("Peg" + std::to_string(i), plate, {0.5f, 0.5f}, {0.5f, 0.5f}, at - Vec2(20), at + Vec2(20));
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

SubPanel BuildManual(const Builder& b, SceneObject& canvas) {
  SubPanel manual = BuildSubPanel(b, canvas, "ManualHolder", "txtManualTitle");
  ExampleRow(b, *manual.content, b.settings);
  SceneObject& text = b.Row("ManualText", *manual.content, 2350.0f);
  auto& label = Localized(text, "txtManualText", kBodyText, kPanelText, ui::HorizontalAlignment::Left,
                            ui::VerticalAlignment::Top);
  label.lineSpacing = 1.1f;
  text.AddComponent<HyperlinkHandler>();
  return manual;
}

SubPanel BuildAbout(const Builder& b, SceneObject& canvas) {
  SubPanel about = BuildSubPanel(b, canvas, "AboutHolder", "txtAboutTitle");
  SceneObject& emblem = b.Row("AboutEmblem", *about.content, 170.0f);
  const MenuSceneSettings& s = b.settings;
  const Color heads[] = {s.pinColors[1], s.pinColors[2], s.pinColors[3], s.pinColors[0]};
  for (int i = 0; i < 4; ++i)
    PinHead(b, emblem, "Head" + std::to_string(i), heads[i], {-186.0f + 124.0f * static_cast<float>(i), -10.0f},
            100.0f);
  SceneObject& name = b.Row("AboutName", *about.content, 200.0f);
  Text(name, 130.0f, theme::kPrimary, ui::HorizontalAlignment::Center).SetText("<b>Vaskor</b>");
  SceneObject& text = b.Row("AboutText", *about.content, 560.0f);
  auto& label = Text(text, kBodyText + 4, kPanelText, ui::HorizontalAlignment::Center, ui::VerticalAlignment::Top);
  label.lineSpacing = 1.15f;
  text.AddComponent<Tarvo::Localization::TextVersionGetter>().textFileKey = "txtAboutText";
  text.AddComponent<HyperlinkHandler>().linkTargets.emplace("mail", b.settings.contactAddress);
  return about;
}

// [SECTION] scene

void BuildServices(engine::Runtime& runtime) {
  runtime.CreateObject("TextManager").AddComponent<Tarvo::Localization::TextManager>();
  runtime.CreateObject("AchievementManager").AddComponent<Tarvo::Utility::AchievementManager>();
  // The first menu's handler survives every later load; a later menu's copy removes itself at creation.
  runtime.CreateObject("QVDHandling").AddComponent<QVDHandling>();
  runtime.CreateObject("StatixInit").AddComponent<StatixInit>();
}

}  // namespace

void BuildMenuScene(engine::Runtime& runtime, const MenuSceneSettings& settings) {
  const Builder b{runtime, settings};
  BuildServices(runtime);
  BuildBackdrop(b);

  SceneObject& canvasObject = runtime.CreateObject("Canvas");
  auto& canvas = canvasObject.AddComponent<ui::Canvas>();
  canvas.referenceResolution = settings.referenceResolution;
  canvas.matchWidthOrHeight = 0.0f;  // portrait screens at most 9:16 wide: match the width, gain height
  runtime.GetSystem<ui::UiSystem>();
  MainPanel main = BuildMainPanel(b, canvasObject);
  SettingsPanel settingsPanel = BuildSettings(b, canvasObject);
  SubPanel achievements = BuildSubPanel(b, canvasObject, "AchievementsHolder", "txtAchievementsTitle");
  achievements.content->GetComponent<ui::VerticalLayout>()->spacing = 0.0f;
  SubPanel manual = BuildManual(b, canvasObject);
  SubPanel about = BuildAbout(b, canvasObject);

  auto& controller = runtime.CreateObject("LandingController").AddComponent<LandingController>();
  controller.continuePin = main.emblem;
  controller.continueBtn = main.continueButton;
  controller.audioToggle = main.sound;
  controller.musicToggle = main.music;
  controller.codeLength = settingsPanel.codeLength;
  controller.numTrials = settingsPanel.numTrials;
  controller.numColors = settingsPanel.numColors;
  controller.masterMixer = &engine::Mixer();
  controller.ManualHolder = manual.holder;
  controller.AboutHolder = about.holder;
  controller.MenuHolder = main.holder;
  controller.SettingsHolder = settingsPanel.panel.holder;
  controller.AchievementsHolder = achievements.holder;
  controller.achievementsContent = achievements.content->GetComponent<ui::RectLayout>();
  controller.achievementPrefab = AchievementEntry();
  controller.pinTextHolder = main.pinText;
  controller.socialPageUrl = settings.socialPageUrl;
  controller.videoChannelUrl = settings.videoChannelUrl;
  controller.languageMarks = settingsPanel.marks;

  // [SECTION] bindings
  const Ref<LandingController> self(controller);
  engine::Runtime* rt = &runtime;
  auto opens = [self, rt](Ref<ui::Button> button, void (LandingController::*show)(), Ref<SceneObject> panel) {
    button->onClick.Subscribe([self, rt, show, panel] {
      Call(self, show)();
      FocusFirstIn(*rt, panel);
    });
  };
  opens(main.settings, &LandingController::ShowSettings, settingsPanel.panel.holder);
  opens(main.achievements, &LandingController::ShowAchievements, achievements.holder);
  opens(main.manual, &LandingController::ShowManual, manual.holder);
  opens(main.about, &LandingController::ShowAbout, about.holder);
  for (const SubPanel* panel : {&settingsPanel.panel, &achievements, &manual, &about})
    opens(panel->back, &LandingController::BackToMenu, main.holder);

  main.newGame->onClick.Subscribe(Call(self, &LandingController::StartGame));
  main.continueButton->onClick.Subscribe(Call(self, &LandingController::Continue));
  main.quit->onClick.Subscribe(Call(self, &LandingController::Quit));
  auto& share = main.share->Owner().AddComponent<SocialMediaShare>();
  share.shareLink = settings.shareLink;
  const Ref<SocialMediaShare> shareRef(share);
  main.share->onClick.Subscribe([shareRef] {
    if (SocialMediaShare* target = shareRef.Get()) target->Share();
  });
  main.sound->onValueChanged.Subscribe(Call(self, &LandingController::ToggleSound));
  main.music->onValueChanged.Subscribe(Call(self, &LandingController::ToggleMusic));
  settingsPanel.codeLength->onValueChanged.Subscribe(Call(self, &LandingController::CodeLengthChanged));
  settingsPanel.numTrials->onValueChanged.Subscribe(Call(self, &LandingController::TrialsChanged));
  settingsPanel.numColors->onValueChanged.Subscribe(Call(self, &LandingController::ColorsChanged));
  for (int i = 0; i < static_cast<int>(settingsPanel.languages.size()); ++i)
    settingsPanel.languages[static_cast<std::size_t>(i)]->onClick.Subscribe([self, i] {
      if (LandingController* target = self.Get()) target->LanguageClick(i);
    });
  settingsPanel.privacy->onClick.Subscribe(Call(self, &LandingController::ShowCMP));
  settingsPanel.social->onClick.Subscribe(Call(self, &LandingController::TwitterClick));
  settingsPanel.video->onClick.Subscribe(Call(self, &LandingController::YoutubeClick));
}

void RegisterMenuScene(engine::Runtime& runtime, MenuSceneSettings settings) {
  runtime.RegisterScene(kMenuSceneIndex, "Menu",
                        [settings = std::move(settings)](engine::Runtime& rt) { BuildMenuScene(rt, settings); });
}
