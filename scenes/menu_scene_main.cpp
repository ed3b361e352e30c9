// The main panel: the name, the tagline and the pin emblem, the card of buttons and the sound and music switches.
#include <string>
#include "engine/ui/vertical_layout.h"
#include "scenes/menu_scene_parts.h"

namespace menu_scene {

MainPanel BuildMainPanel(const Builder& b, SceneObject& canvas) {
  const MenuSceneSettings& s = b.settings;
  MainPanel panel;

  // The name, the tagline and the pin emblem: shown only with the main panel.
  // Kept compact: on a 9:16 screen the card below needs every row's height, the daily's row included.
  SceneObject& pinText = b.Box("PinTextHolder", canvas, {0, 1}, {1, 1}, {s.sideMargin, -(s.bannerStrip + 400.0f)},
                               {-s.sideMargin, -s.bannerStrip});
  panel.pinText = pinText;
  SceneObject& emblem = b.Box("ContinuePin", pinText, {0.5f, 1}, {0.5f, 1}, {-260, -130}, {260, -10});
  const int heads[] = {0, 2, 5, 3};  // colour indices
  for (int i = 0; i < 4; ++i)
    PinHead(b, emblem, "Head" + std::to_string(i), s.pinColors[static_cast<std::size_t>(heads[i])],
            {-186.0f + 124.0f * static_cast<float>(i), 0.0f}, 100.0f, heads[i]);
  panel.emblem = emblem;
  // A veil of the sky behind the name and the tagline: the falling pins pass behind it dimmed, and the texts
  // keep their contrast over any pin.
  SceneObject& veil = b.Box("TitleVeil", pinText, {0, 1}, {1, 1}, {0, -404}, {0, -140});
  Color sky = s.skyColor;
  sky.a = 0.8f;
  b.Card(veil, sky, kCardRadius, false).raycastTarget = false;
  SceneObject& title = b.Box("Title", pinText, {0, 1}, {1, 1}, {0, -320}, {0, -130});
  Text(title, 200.0f, kTitle, ui::HorizontalAlignment::Center).SetText("<b>Vaskor</b>");
  SceneObject& tagline = b.Box("Tagline", pinText, {0, 1}, {1, 1}, {0, -400}, {0, -320});
  Localized(tagline, "txtTagline", 58.0f, kTagline, ui::HorizontalAlignment::Center);

  // The card of buttons: it hangs from its top and fits its rows, so it closes up when the continue button goes.
  SceneObject& holder = b.Box("MenuHolder", canvas, {0, 1}, {1, 1}, {s.sideMargin, -(s.bannerStrip + 1600.0f)},
                              {-s.sideMargin, -(s.bannerStrip + 420.0f)}, {0.5f, 1.0f});
  panel.holder = holder;
  b.Card(holder, theme::kCard, kCardRadius, false);  // no shadow: on the night sky it would not show
  auto& column = holder.AddComponent<ui::VerticalLayout>();
  column.spacing = kSpacing - 6.0f;
  column.paddingTop = column.paddingBottom = kPadding - 10.0f;
  column.paddingLeft = column.paddingRight = kPadding;
  column.fitHeight = true;

  panel.newGame = b.MakeButton(b.Row("NewGame", holder, s.buttonHeight + 20.0f), "txtNewGame", Style::Primary);
  // The daily entry (two lines: the daily's number, then whether today's is played) beside the statistics.
  SceneObject& dailyRow = b.Row("DailyRow", holder, s.buttonHeight);
  SceneObject& daily = b.Box("Daily", dailyRow, {0, 0}, {0.62f, 1}, {0, 0}, {-kSpacing / 2.0f, 0});
  panel.daily = b.MakeButton(daily, "", Style::Secondary, " ");
  panel.dailyLabel = *daily.GetComponentInChildren<ui::RichTextLabel>();
  panel.dailyLabel->fontSize = 42.0f;
  panel.dailyLabel->fontSizeMin = 30.0f;
  SceneObject& statistics = b.Box("Statistics", dailyRow, {0.62f, 0}, {1, 1}, {kSpacing / 2.0f, 0}, {0, 0});
  panel.statistics = b.MakeButton(statistics, "txtStatistics", Style::Secondary);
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
    if (pair.rightButton == &panel.quit && !s.quitButton) {
      *pair.leftButton = b.MakeButton(b.Fill(pair.left, row), pair.leftKey, Style::Secondary);
      continue;
    }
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
  for (int i = 0; i < 2; ++i)
    *both[i].toggle = SwitchCard(b, b.Half(both[i].name, switches, i == 1), both[i].name, both[i].key, true);
  return panel;
}

}  // namespace menu_scene
