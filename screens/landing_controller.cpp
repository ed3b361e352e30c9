#include "screens/landing_controller.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "achievements/achievement_manager.h"
#include "engine/audio/audio_service.h"
#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/device/url_opener.h"
#include "engine/platform/motion.h"
#include "engine/platform/preference_store.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text_label.h"
#include "localization/text_getter.h"
#include "localization/text_manager.h"
#include "rules/board_settings.h"
#include "rules/calendar_date.h"
#include "rules/daily_code.h"
#include "rules/daily_launch.h"
#include "rules/daily_record.h"
#include "services/qvd_handling.h"
#include "services/statix_events.h"

namespace {

using Tarvo::Localization::Languages;
using Tarvo::Localization::TextManager;
using Tarvo::Utility::AchievementManager;

// These are the names values are stored under. With a changed spelling HasKey no longer finds what
// an earlier run saved, and the first frame treats the setting as missing.
constexpr std::string_view kUseSound = "UseSound";
constexpr std::string_view kUseMusic = "UseMusic";
constexpr std::string_view kLastGame = "LastGame";
constexpr std::string_view kContinueLast = "ContinueLast";
constexpr std::string_view kFxVolume = "fxVolume";
constexpr std::string_view kMusicVolume = "musicVolume";
constexpr int kBoardScene = 1;

// With alpha 0 the image stays in the entry but nothing of it is seen.
constexpr engine::Color kNotReachedImage{0.0f, 0.0f, 0.0f, 0.0f};

// A reference without a live object is skipped, so a panel that is not set does not stop the
// others from switching.
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* target = object.Get()) target->SetActive(active);
}

// The slider's value label: the first rich-text label in its object or below, hidden panels included.
void ShowValue(engine::ui::Slider& slider, int value) {
  if (auto* label = slider.Owner().GetComponentInChildren<engine::ui::RichTextLabel>(true))
    label->SetText(std::to_string(value));
}

// A switch setting stored as an integer: 1 is on, anything else off. Not an integer at all counts as off, said once.
bool StoredSwitch(std::string_view key) {
  const std::optional<int> stored = engine::Prefs().TryGetInt(key);
  if (!stored) engine::log::Warning("[LandingController] " + std::string(key) + " holds no integer; taken as off");
  // An empty optional is unequal to 1, so a missing integer gives false, as does a stored 2.
  return stored == 1;
}

}  // namespace

// [SECTION] first frame

void LandingController::OnFirstFrame() {
  ShowStoredSwitchesAndSliders();
  if (!engine::Prefs().HasKey(kLastGame)) RemoveContinue();
  LoadAchievements();
  ShowSelectedLanguage();
  ShowDailyEntry();
  if (engine::ui::Toggle* toggle = reduceMotionToggle.Get()) toggle->SetIsOnWithoutNotify(engine::ReduceMotion());
}

// After a store that could not be written took the file's rows (SaveNotice's try again): what the player stored
// while this run showed defaults comes onto the screen.
void LandingController::ShowStored() {
  ShowStoredSwitchesAndSliders();
  ShowSelectedLanguage();
  if (TextManager::LanguageChange.HasListeners()) TextManager::LanguageChange.Raise();
  ShowDailyEntry();
  if (engine::ui::Toggle* toggle = reduceMotionToggle.Get()) toggle->SetIsOnWithoutNotify(engine::ReduceMotion());
}

// Steps 1 to 5 of the first frame.
void LandingController::ShowStoredSwitchesAndSliders() {
  ShowStoredSound();
  ShowStoredMusic();
  ShowStoredSetting(codeLength.Get(), BoardSettings::kCodeLength.key, BoardSettings::kCodeLength.fallback);
  ShowStoredSetting(numTrials.Get(), BoardSettings::kNumTrials.key, BoardSettings::kNumTrials.fallback);
  ShowStoredSetting(numColors.Get(), BoardSettings::kNumColors.key, BoardSettings::kNumColors.fallback);
}

void LandingController::ShowStoredSound() {
  engine::PreferenceStore& prefs = engine::Prefs();
  if (!prefs.HasKey(kUseSound)) {
    // A default: a store that read nothing keeps the player's own row when it is written again.
    prefs.SetDefaultInt(kUseSound, 1);
    return;
  }
  const bool on = StoredSwitch(kUseSound);
  // With notice: ToggleSound stores the same value when this changes the switch.
  if (engine::ui::Toggle* toggle = audioToggle.Get()) toggle->SetIsOn(on);
  Mixer().SetFloat(kFxVolume, on ? kVolumeOn : kVolumeOff);
}

void LandingController::ShowStoredMusic() {
  engine::PreferenceStore& prefs = engine::Prefs();
  if (!prefs.HasKey(kUseMusic)) prefs.SetDefaultInt(kUseMusic, 1);
  const bool on = StoredSwitch(kUseMusic);
  if (engine::ui::Toggle* toggle = musicToggle.Get()) toggle->SetIsOnWithoutNotify(on);
  Mixer().SetFloat(kMusicVolume, on ? kVolumeOn : kVolumeOff);
}

void LandingController::ShowStoredSetting(engine::ui::Slider* slider, std::string_view key, int fallback) {
  engine::PreferenceStore& prefs = engine::Prefs();
  if (!prefs.HasKey(key)) {
    prefs.SetDefaultInt(key, fallback);
    return;
  }
  ENGINE_ASSERT(slider, "LandingController: set codeLength, numTrials and numColors to the settings sliders");
  const std::string name(key);
  int shown = fallback;
  if (const std::optional<int> stored = prefs.TryGetInt(key)) {
    shown = RoundHalfToEven(slider->ClampValue(static_cast<float>(*stored)));
    if (shown != *stored)
      engine::log::Warning("[LandingController] " + name + " " + std::to_string(*stored) +
                           " is outside the slider's range; showing " + std::to_string(shown));
  } else {
    engine::log::Warning("[LandingController] " + name + " holds no integer; showing " + std::to_string(fallback));
  }
  slider->SetValueWithoutNotify(static_cast<float>(shown));
  ShowValue(*slider, shown);
}

// [SECTION] sound and settings

void LandingController::ToggleSound(bool toggle) {
  engine::Prefs().SetInt(kUseSound, toggle ? 1 : 0);
  Mixer().SetFloat(kFxVolume, toggle ? kVolumeOn : kVolumeOff);
  // This saves the whole store, so first-run defaults and slider values still held in memory are
  // written too.
  engine::Prefs().Save();
}

void LandingController::ToggleMusic(bool toggle) {
  engine::Prefs().SetInt(kUseMusic, toggle ? 1 : 0);
  Mixer().SetFloat(kMusicVolume, toggle ? kVolumeOn : kVolumeOff);
  engine::Prefs().Save();
}

void LandingController::ToggleReduceMotion(bool toggle) {
  engine::Prefs().SetInt(engine::kReduceMotionKey, toggle ? 1 : 0);
}

// This callback and the next two differ only in the slider and key they hand to SettingChanged,
// which does the rounding, the label and the storing.
void LandingController::CodeLengthChanged(float length) {
  SettingChanged(codeLength.Get(), BoardSettings::kCodeLength.key, length);
}

void LandingController::TrialsChanged(float trials) {
  SettingChanged(numTrials.Get(), BoardSettings::kNumTrials.key, trials);
}

void LandingController::ColorsChanged(float colors) {
  SettingChanged(numColors.Get(), BoardSettings::kNumColors.key, colors);
}

void LandingController::SettingChanged(engine::ui::Slider* slider, std::string_view key, float value) {
  const int whole = RoundHalfToEven(value);
  // The slider is needed only for its label; without one the value is still stored.
  if (slider) ShowValue(*slider, whole);
  engine::Prefs().SetInt(key, whole);
  // A changed setting withdraws the offer to continue for the rest of this visit; "LastGame" itself stays.
  if (IsContinueOffered()) RemoveContinue();
}

// The value is split into its floor and a fraction from 0 up to 1. 4.5 gives 4 and 0.5, and 4 is
// even, so the result is 4; 5.5 gives 5 and 0.5, and 5 is odd, so the result is 6. -2.5 has the
// floor -3 and becomes -2. The value must fit an int.
int LandingController::RoundHalfToEven(float value) {
  ENGINE_ASSERT(std::isfinite(value), "RoundHalfToEven: pass a slider value, not NaN or infinity");
  const float below = std::floor(value);
  const float fraction = value - below;
  int whole = static_cast<int>(below);
  // The test is != 0 rather than == 1 because the remainder of a negative odd number is -1.
  if (fraction > 0.5f || (fraction == 0.5f && whole % 2 != 0)) ++whole;
  return whole;
}

// An object marked for removal may still be reachable through continueBtn. Checking the mark keeps
// a second slider move from running RemoveContinue again.
bool LandingController::IsContinueOffered() const {
  const engine::ui::Button* button = continueBtn.Get();
  return button && !button->Owner().IsMarkedForRemoval();
}

// Meant to run once per visit, since the pin's current scale is multiplied: a second run would
// leave it at 0.49 of its size instead of 0.7. SettingChanged therefore asks IsContinueOffered
// first.
void LandingController::RemoveContinue() {
  if (engine::ui::Button* button = continueBtn.Get()) GetRuntime().Destroy(button->Owner());
  if (engine::SceneObject* pin = continuePin.Get()) pin->SetLocalScale(pin->LocalScale() * kContinuePinShrink);
}

// [SECTION] leaving the menu

void LandingController::StartGame() {
  // Without this, a second press before the board loads would report another game start.
  if (*_leaving) return;
  engine::PreferenceStore& prefs = engine::Prefs();
  // An earlier Continue may have left this key at 1, so it goes together with the saved game.
  if (prefs.HasKey(kContinueLast)) prefs.DeleteKey(kContinueLast);
  if (prefs.HasKey(kLastGame)) prefs.DeleteKey(kLastGame);
  StatixEvents::SendGameStart(false);
  prefs.Save();
  LeaveForBoard();
}

// Does not check for "LastGame" itself; it relies on the first frame having removed the button
// when there is nothing to continue.
void LandingController::Continue() {
  if (*_leaving) return;
  StatixEvents::SendGameStart(true);
  engine::Prefs().SetInt(kContinueLast, 1);
  engine::Prefs().Save();
  LeaveForBoard();
}

void LandingController::StartDaily() {
  if (*_leaving) return;
  std::optional<DailyRecord::Start> start = DailyRecord::Begin(LocalCalendar::Today());
  if (!start) {  // today's was played (or there is none yet): its result and the streaks are on the statistics
    // _leaving is still false on this path, so the menu stays usable and another game can be
    // started.
    ShowStatistics();
    return;
  }
  // Counted as a game start like any other; "LastGame" and "ContinueLast" stay as they are.
  StatixEvents::SendGameStart(start->saved.has_value());
  // The request is placed before the scene load is asked for. It moves the start's contents away,
  // so the report above has to read start->saved first.
  DailyLaunch::Request(std::move(*start));
  LeaveForBoard();
}

// The callers finish their own reporting and storing before this call. The flag is set here and
// not at their top, because StartDaily may still turn back to the statistics.
void LandingController::LeaveForBoard() {
  if (QVDHandling* handler = QVDHandling::Instance()) handler->GameStart();
  _leaving = true;
  GetRuntime().LoadScene(kBoardScene);
}

void LandingController::Quit() {
  if (_quitHandler) _quitHandler();
}

// The handler is static, so it belongs to no single controller and outlasts each of them. Passing
// an empty function clears it.
void LandingController::SetQuitHandler(std::function<void()> handler) {
  _quitHandler = std::move(handler);
}

// [SECTION] panels

void LandingController::BackToMenu() {
  // Slider moves are kept in memory while the panel is open; leaving it is their save point, so a kill in the
  // menu afterwards keeps them. Every setting of the panel saves here.
  const engine::SceneObject* settings = SettingsHolder.Get();
  // This has to come before the panels are switched: once SettingsHolder is hidden below, the test
  // would fail and nothing would be saved.
  if (settings && settings->ActiveSelf()) engine::Prefs().Save();
  // Every sub-panel is hidden without asking which one is open, so this works from any of them.
  SetActive(MenuHolder, true);
  SetActive(ManualHolder, false);
  SetActive(AboutHolder, false);
  SetActive(SettingsHolder, false);
  SetActive(AchievementsHolder, false);
  SetActive(StatisticsHolder, false);
  SetActive(pinTextHolder, true);
  ShowDailyEntry();  // in the language chosen meanwhile
}

// Like the other Show methods, this hides only the main panel and no other sub-panel. It expects
// to be called from the main panel; otherwise two sub-panels would be visible together.
void LandingController::ShowManual() {
  SetActive(MenuHolder, false);
  SetActive(ManualHolder, true);
  SetActive(pinTextHolder, false);
}

void LandingController::ShowAbout() {
  SetActive(MenuHolder, false);
  SetActive(AboutHolder, true);
  SetActive(pinTextHolder, false);
}

void LandingController::ShowSettings() {
  SetActive(SettingsHolder, true);
  SetActive(MenuHolder, false);
  SetActive(pinTextHolder, false);
}

void LandingController::ShowAchievements() {
  SetActive(AchievementsHolder, true);
  SetActive(MenuHolder, false);
  SetActive(pinTextHolder, false);
}

void LandingController::ShowStatistics() {
  SetActive(StatisticsHolder, true);
  SetActive(MenuHolder, false);
  SetActive(pinTextHolder, false);
  // The figures are refreshed at each opening, since they may have changed after the last one.
  if (StatisticsPanel* panel = statistics.Get()) panel->Refresh();
}

void LandingController::OnFrame() {
  if (!GetRuntime().GetInput().GetKeyDown(engine::Key::Escape)) return;
  // An open question is modal: the back key answers it (cancel) and leaves the panel open.
  if (StatisticsPanel* panel = statistics.Get(); panel && panel->IsAsking()) {
    panel->CancelReset();
    return;
  }
  // The back key leaves a sub-panel; on the main panel it does nothing, so a stray press never quits the game.
  const engine::SceneObject* menu = MenuHolder.Get();
  // A hidden main panel is the sign that a sub-panel is open, because every Show method for a
  // panel hides it.
  if (menu && !menu->ActiveSelf()) BackToMenu();
}

// [SECTION] services, language, outside pages

void LandingController::ShowCMP() {
  // By type, not Instance(): the handler lives on from the first menu visit (it survives scene loads).
  if (QVDHandling* handler = GetRuntime().FindObjectOfType<QVDHandling>()) handler->ShowCMP();
}

// The number must be a valid Languages value, as the cast does not check it. The daily entry is
// put together from several texts and is not redrawn here; BackToMenu does that.
void LandingController::LanguageClick(int language) {
  TextManager::SetSelectedLanguage(static_cast<Languages>(language));
  engine::Prefs().Save();
  ShowSelectedLanguage();
}

void LandingController::ShowSelectedLanguage() {
  const auto selected = static_cast<std::size_t>(TextManager::GetSelectedLanguage());
  // The position in languageMarks is the numeric Languages value, so the list must keep the enum's
  // order. Value 2 shows the third mark and hides the rest; a value beyond the list hides them
  // all.
  for (std::size_t i = 0; i < languageMarks.size(); ++i) SetActive(languageMarks[i], i == selected);
}

void LandingController::TwitterClick() {
  engine::OpenUrl(socialPageUrl);
}

void LandingController::YoutubeClick() {
  engine::OpenUrl(videoChannelUrl);
}

// [SECTION] daily entry

void LandingController::ShowDailyEntry() {
  engine::ui::RichTextLabel* label = dailyLabel.Get();
  const TextManager* texts = TextManager::Instance();
  // The entry is left as it is when its label or the text manager is missing; unlike
  // LoadAchievements, this does not assert.
  if (!label || !texts) return;
  using Tarvo::Localization::ReplaceAll;
  const DailyRecord::Entry entry = DailyRecord::MenuEntry(LocalCalendar::Today());
  std::string title = ReplaceAll(texts->GetText("txtDailyTitle"), "[Number]", std::to_string(entry.number));
  std::string state;
  switch (entry.state) {
    case DailyRecord::State::Unavailable: {
      const CalendarDate first = DailyCode::kFirstDay;
      // A date with a four-digit year takes 10 characters and the terminator, so 16 is enough;
      // snprintf would cut a longer one short rather than write past the end.
      char date[16];
      std::snprintf(date, sizeof date, "%04d-%02d-%02d", first.year, first.month, first.day);
      // Replaces the numbered title made above, as this state shows the first day's date instead
      // of a number.
      title = texts->GetText("txtDailyButton");
      state = ReplaceAll(texts->GetText("txtDailyComing"), "[Date]", date);
      break;
    }
    case DailyRecord::State::NotPlayed: state = texts->GetText("txtDailyNew"); break;
    case DailyRecord::State::InProgress: state = texts->GetText("txtDailyInProgress"); break;
    case DailyRecord::State::Won:
      // The inner call fills in the rows used and the outer one the total. The total is the
      // daily's own constant, not the player's "NumTrials" setting.
      state = ReplaceAll(ReplaceAll(texts->GetText("txtDailyWon"), "[Used]", std::to_string(entry.rows)), "[Rows]",
                         std::to_string(DailyCode::kNumTrials));
      break;
    case DailyRecord::State::Lost: state = texts->GetText("txtDailyLost"); break;
  }
  // The tags are rich-text markup that sets off the title from the state on the second line.
  // Markup inside the language texts would take effect here as well.
  label->SetText("<b><color=#4A56E2>" + title + "</color></b>\n" + state);
}

// [SECTION] achievements list

void LandingController::LoadAchievements() {
  // Entries are added without clearing the content first, so a second call would list every
  // achievement twice.
  ENGINE_ASSERT(achievementPrefab, "LandingController: set achievementPrefab to the achievements list's entry");
  ENGINE_ASSERT(achievementsContent.IsLive(), "LandingController: set achievementsContent to the list's content");
  AchievementManager* store = AchievementManager::Instance();
  TextManager* texts = TextManager::Instance();
  ENGINE_ASSERT(store && texts, "LandingController: the menu scene needs an AchievementManager and a TextManager");
  engine::SceneObject& content = achievementsContent->Owner();
  for (const Tarvo::Utility::AchievementInfo& achievement : AchievementManager::achievements) {
    engine::SceneObject& entry = GetRuntime().Instantiate(*achievementPrefab, &content);
    // Passing true includes hidden objects in the search, so the label is found even while the
    // achievements panel is closed.
    auto* label = entry.GetComponentInChildren<engine::ui::RichTextLabel>(true);
    ENGINE_ASSERT(label, "achievementPrefab needs a RichTextLabel in its object tree");
    label->SetText(texts->GetText(achievement.displayName));
    // An entry whose label carries a TextGetter follows later language changes; the list itself is not refilled.
    if (auto* getter = label->GetComponent<Tarvo::Localization::TextGetter>())
      getter->textFileKey = achievement.displayName;
    // From here on only locked achievements are handled: the entry's first image is blanked, if
    // there is one, and the label is greyed.
    if (store->CheckAchievement(achievement.id)) continue;  // reached: the template's look
    if (auto* image = entry.GetComponentInChildren<engine::ui::Image>(true)) image->color = kNotReachedImage;
    label->color = kNotReachedText;
  }
}

// The engine:: qualifier is needed: a plain Mixer() would name this method and call itself without
// end.
engine::AudioMixer& LandingController::Mixer() const {
  return masterMixer ? *masterMixer : engine::Mixer();
}
