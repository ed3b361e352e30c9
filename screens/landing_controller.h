// LandingController: runs the main menu (scene 0). Its first frame brings the stored settings onto the screen and
// writes the defaults of a first run; its operations, bound to the menu's widgets by the scene, switch the panels,
// store the settings, set the language, open the outside pages and the consent editor, and leave for the board
// (new game or continue), reporting the game start and telling the ad handler first.
//
// [SECTION] First frame, in this order
//   1. "UseSound": shown on audioToggle with notice (ToggleSound runs when that changes it) and applied to
//      "fxVolume"; written as 1 when missing.   2. "UseMusic": written as 1 when missing; shown on musicToggle
//      without notice and applied to "musicVolume".   3.–5. "CodeLength", "NumTrials", "NumColors": shown on their
//      sliders without notice and in the sliders' labels; written as 5, 12, 8 when missing.   6. No "LastGame": the
//      continue button goes.   7. LoadAchievements().   8. The selected language's mark is shown.
//   9. The daily entry shows today's daily (DailyRecord::MenuEntry): its number and whether it is played.
//   The first frame does not save the store (unless ToggleSound ran); the defaults reach it with the next save.
//
// The daily entry starts today's daily, or continues the one in progress, on the board (rules/daily_launch.h);
// once today's is finished it opens the statistics instead: one game a day, whatever the clock says later.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"
#include "engine/core/fresh.h"
#include "engine/core/math.h"
#include "engine/core/object_template.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/slider.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/toggle.h"
#include "screens/statistics_panel.h"

class LandingController : public engine::ComponentOf<LandingController> {
 public:
  static constexpr float kContinuePinShrink = 0.7f;  // continuePin's scale factor when the continue button goes
  static constexpr float kVolumeOn = 0.0f;           // dB of a switched-on mixer group
  static constexpr float kVolumeOff = -80.0f;        // dB of a switched-off (silent) group
  static constexpr engine::Color kNotReachedText{0.40f, 0.40f, 0.43f, 1.0f};  // a locked achievement: 5.7:1 on white

  // [SECTION] references set with the scene, in declaration order
  engine::Ref<engine::SceneObject> continuePin;         // shrinks to 0.7 of its scale when the continue button goes
  engine::Ref<engine::ui::Button> continueBtn;          // the continue button; its object is removed when it goes
  engine::Ref<engine::ui::Toggle> audioToggle;          // the sound switch
  engine::Ref<engine::ui::Toggle> musicToggle;          // the music switch
  engine::Ref<engine::ui::Slider> codeLength;           // code length setting; its value label is inside it
  engine::Ref<engine::ui::Slider> numTrials;            // number of trials setting
  engine::Ref<engine::ui::Slider> numColors;            // number of colours setting
  engine::AudioMixer* masterMixer = nullptr;            // the run's mixer ("fxVolume", "musicVolume"); null: Mixer()
  engine::Ref<engine::SceneObject> ManualHolder;        // manual panel
  engine::Ref<engine::SceneObject> AboutHolder;         // about panel
  engine::Ref<engine::SceneObject> MenuHolder;          // main panel
  engine::Ref<engine::SceneObject> SettingsHolder;      // settings panel
  engine::Ref<engine::SceneObject> AchievementsHolder;  // achievements panel
  engine::Ref<engine::ui::RectLayout> achievementsContent;      // the achievements list's content; entries go here
  engine::TemplateRef achievementPrefab;                        // one list entry: a rich-text label and an image inside
  engine::Ref<engine::SceneObject> pinTextHolder;               // shown only while the main panel is shown
  std::string socialPageUrl;                                    // the maker's social-media profile page (TwitterClick)
  std::string videoChannelUrl;                                  // the maker's video channel page (YoutubeClick)
  std::vector<engine::Ref<engine::SceneObject>> languageMarks;  // per Languages value: shown on the selected one
  engine::Ref<engine::ui::RichTextLabel> dailyLabel;            // the daily entry's two lines
  engine::Ref<engine::SceneObject> StatisticsHolder;            // statistics panel
  engine::Ref<StatisticsPanel> statistics;                      // the statistics card's figures and chart
  engine::Ref<engine::ui::Toggle> reduceMotionToggle;           // the settings panel's "Reduce motion" switch

  // [SECTION] operations the scene binds to its widgets
  void Quit();                           // ends the application (through the quit handler)
  void ToggleSound(bool toggle);         // stores "UseSound", sets "fxVolume", saves
  void ToggleMusic(bool toggle);         // stores "UseMusic", sets "musicVolume", saves
  void ToggleReduceMotion(bool toggle);  // stores "ReduceMotion" (saved with the other settings)
  void StartGame();                      // a new game: the saved game goes, then scene 1
  void Continue();                       // the saved game goes on: "ContinueLast" = 1, then scene 1
  void BackToMenu();                     // shows the main panel
  void ShowManual();                     // shows the manual panel
  void ShowAbout();                      // shows the about panel
  void ShowSettings();                   // shows the settings panel
  void ShowAchievements();               // shows the achievements panel
  void ShowCMP();                        // the ad handler's consent editor, when there is a handler
  void LoadAchievements();               // fills the achievements list (the first frame calls it)
  void CodeLengthChanged(float length);  // stores "CodeLength", whole-numbered
  void TrialsChanged(float trials);      // stores "NumTrials", whole-numbered
  void ColorsChanged(float colors);      // stores "NumColors", whole-numbered
  void LanguageClick(int language);      // selects a Languages value; every label follows
  void TwitterClick();                   // opens socialPageUrl
  void YoutubeClick();                   // opens videoChannelUrl
  void StartDaily();                     // today's daily (or the one in progress) on the board; played: ShowStatistics
  void ShowStatistics();                 // shows the statistics panel with today's counters
  void ShowStored();  // the stored settings and language onto the screen again (the store took the file's rows)

  bool IsContinueOffered() const;  // the continue button is there and not on its way out

  // The application's quit, which the platform layer owns; Quit() only asks for it. Empty: Quit() does nothing.
  static void SetQuitHandler(std::function<void()> handler);  // set by the app at start, cleared at its end

  static int RoundHalfToEven(float value);  // nearest whole number; exactly halfway goes to the even one

 protected:
  void OnFirstFrame() override;  // the steps above
  void OnFrame() override;       // Escape (the back key) on a sub-panel goes back to the main panel

 private:
  void ShowStoredSwitchesAndSliders();
  void ShowStoredSound();
  void ShowStoredMusic();
  void ShowStoredSetting(engine::ui::Slider* slider, std::string_view key, int fallback);
  void SettingChanged(engine::ui::Slider* slider, std::string_view key, float value);
  void RemoveContinue();
  void ShowSelectedLanguage();
  void ShowDailyEntry();
  void LeaveForBoard();
  engine::AudioMixer& Mixer() const;

  static inline std::function<void()> _quitHandler;
  engine::Fresh<bool> _leaving{false};  // a game start was asked for: the board loads at the next frame
};
