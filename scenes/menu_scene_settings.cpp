// The settings panel: the code length, rows and colours sliders, the language buttons, the outside pages.
#include <string>

#include "board/pin_symbol.h"
#include "engine/platform/motion.h"
#include "engine/ui/vertical_layout.h"
#include "localization/languages.h"
#include "scenes/menu_scene_parts.h"

namespace menu_scene {

namespace {

// The names the language buttons show, each in its own language, in Languages order.
constexpr const char* kLanguageNames[Tarvo::Localization::kLanguageCount] = {
    "English", "Deutsch", "Русский", "Español", "Français", "Italiano", "Türkçe", "Português", "Nederlands"};

Ref<ui::Slider> SliderBlock(const Builder& b, SceneObject& content, const std::string& name, const std::string& key,
                            float min, float max, float sceneValue) {
  SceneObject& block = b.Row(name + "Block", content, 148.0f);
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

// A card with a label and a switch; a tap anywhere on the card flips the switch.
Ref<ui::Toggle> SwitchRow(const Builder& b, SceneObject& content, const std::string& name, const std::string& key,
                          bool on) {
  SceneObject& row = b.Row(name + "Switch", content, 120.0f);
  b.Card(row, kSecondaryFill, kButtonRadius, false);
  SceneObject& label = b.Box(name + "Label", row, {0, 0}, {1, 1}, {32, 0}, {-216, 0});
  Localized(label, key, kBodyText, kPanelText);
  SceneObject& toggleObject = b.Box(name + "Toggle", row, {1, 0.5f}, {1, 0.5f}, {-204, -60}, {-16, 60});
  auto& toggle = toggleObject.AddComponent<ui::Toggle>();
  toggle.SetIsOnWithoutNotify(on);
  const Ref<ui::Toggle> ref(toggle);
  row.AddComponent<ui::Button>().onClick.Subscribe([ref] {
    if (ui::Toggle* target = ref.Get()) target->SetIsOn(!target->IsOn());
  });
  return ref;
}

}  // namespace

SettingsPanel BuildSettings(const Builder& b, SceneObject& canvas) {
  const MenuSceneSettings& s = b.settings;
  SettingsPanel settings;
  settings.panel = BuildSubPanel(b, canvas, "SettingsHolder", "txtSettingsTitle");
  SceneObject& content = *settings.panel.content;
  content.GetComponent<ui::VerticalLayout>()->spacing = 6.0f;  // the whole panel fits a 9:16 screen unscrolled
  settings.codeLength =
      SliderBlock(b, content, "CodeLength", "txtCodeLength", s.codeLengthMin, s.codeLengthMax, s.codeLengthMax);
  settings.numTrials = SliderBlock(b, content, "NumTrials", "txtRows", s.trialsMin, s.trialsMax, 12.0f);
  settings.numColors = SliderBlock(b, content, "NumColors", "txtColors", s.colorsMin, s.colorsMax, s.colorsMax);

  // The switches: each card takes the tap on its whole width.
  settings.symbols = SwitchRow(b, content, "PinSymbols", "txtPinSymbols", PinSymbol::Shown());
  settings.reduceMotion = SwitchRow(b, content, "ReduceMotion", "txtReduceMotion", engine::ReduceMotion());

  SceneObject& heading = b.Row("LanguageHeading", content, 52.0f);
  Localized(heading, "txtLanguage", kBodyText + 4, kPanelText);
  for (int row = 0; row < 3; ++row) {
    SceneObject& line = b.Row("Languages" + std::to_string(row), content, 116.0f);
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

}  // namespace menu_scene
