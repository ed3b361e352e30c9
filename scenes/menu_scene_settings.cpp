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
  // One row: the caption (two lines at most) and the value on the left, the slider, a full touch target high, on
  // the right.
  SceneObject& block = b.Row(name + "Block", content, kTargetHeight);
  SceneObject& caption = b.Box(name + "Caption", block, {0, 0}, {0.4f, 1}, {0, 0}, {-110, 0});
  Localized(caption, key, kBodyText, kPanelText).fontSizeMin = kBodyText * 0.8f;
  SceneObject& sliderObject = b.Box(name, block, {0.4f, 0}, {1, 1}, {0, 0}, {0, 0});
  auto& slider = sliderObject.AddComponent<ui::Slider>();
  slider.minValue = min;
  slider.maxValue = max;
  slider.wholeNumbers = true;
  slider.SetValueWithoutNotify(sceneValue);
  // The value label belongs to the slider's own tree (the controller writes it there), drawn left of its track.
  SceneObject& value = b.Box(name + "Value", sliderObject, {0, 0}, {0, 1}, {-110, 0}, {-16, 0});
  Text(value, 60.0f, theme::kPrimary, ui::HorizontalAlignment::Right)
      .SetText(std::to_string(static_cast<int>(sceneValue)));
  return slider;
}

// A row holding a switch card (SwitchCard).
Ref<ui::Toggle> SwitchRow(const Builder& b, SceneObject& content, const std::string& name, const std::string& key,
                          bool on) {
  SceneObject& row = b.Row(name + "Switch", content, kTargetHeight);
  return SwitchCard(b, row, name, key, on);
}

}  // namespace

SettingsPanel BuildSettings(const Builder& b, SceneObject& canvas) {
  const MenuSceneSettings& s = b.settings;
  SettingsPanel settings;
  settings.panel = BuildSubPanel(b, canvas, "SettingsHolder", "txtSettingsTitle");
  SceneObject& content = *settings.panel.content;
  // The whole panel fits a 9:16 screen unscrolled, both switches included.
  auto& stack = *content.GetComponent<ui::VerticalLayout>();
  stack.spacing = 10.0f;
  stack.paddingBottom = 32.0f;
  settings.codeLength =
      SliderBlock(b, content, "CodeLength", "txtCodeLength", s.codeLengthMin, s.codeLengthMax, s.codeLengthMax);
  settings.numTrials = SliderBlock(b, content, "NumTrials", "txtRows", s.trialsMin, s.trialsMax, 12.0f);
  settings.numColors = SliderBlock(b, content, "NumColors", "txtColors", s.colorsMin, s.colorsMax, s.colorsMax);

  // The switches: each card takes the tap on its whole width.
  settings.symbols = SwitchRow(b, content, "PinSymbols", "txtPinSymbols", PinSymbol::Shown());
  settings.reduceMotion = SwitchRow(b, content, "ReduceMotion", "txtReduceMotion", engine::ReduceMotion());

  SceneObject& heading = b.Row("LanguageHeading", content, 56.0f);
  Localized(heading, "txtLanguage", kBodyText, kPanelText);
  for (int row = 0; row < 3; ++row) {
    SceneObject& line = b.Row("Languages" + std::to_string(row), content, kTargetHeight);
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
      ui::Image& ring = b.Card(mark, {0.29f, 0.337f, 0.886f, 0.14f}, kButtonRadius, false);
      ring.raycastTarget = false;
      ring.outlineColor = theme::kPrimary;
      ring.outlineWidth = 6.0f;
      mark.SetActive(false);
      settings.marks.push_back(mark);
    }
  }
  // The privacy settings and the two outside pages share one row, in thirds.
  SceneObject& links = b.Row("Links", content, kTargetHeight + 2.0f);
  Ref<ui::Button>* const outside[] = {&settings.privacy, &settings.social, &settings.video};
  const char* const names[] = {"Privacy", "SocialPage", "VideoChannel"};
  const char* const keys[] = {"txtPrivacy", "txtSocialPage", "txtVideoChannel"};
  for (int column = 0; column < 3; ++column) {
    const float left = static_cast<float>(column) / 3.0f;
    const float gap = kSpacing * 2.0f / 3.0f;
    SceneObject& object = b.Box(names[column], links, {left, 0}, {left + 1.0f / 3.0f, 1},
                                {column == 0 ? 0.0f : gap / 2, 0}, {column == 2 ? 0.0f : -gap / 2, 0});
    *outside[column] = b.MakeButton(object, keys[column], Style::Secondary);
  }
  return settings;
}

}  // namespace menu_scene
