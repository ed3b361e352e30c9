// A small menu scene around one LandingController, with every reference it takes and the widgets bound to its
// operations as a scene binds them, on a throw-away device (data folder, preference store, log). Scene 1 is a probe
// that records what had reached the store, the analytics and the ad handler by the time the board was built.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "achievements/achievement_manager.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/runtime.h"
#include "engine/device/url_opener.h"
#include "engine/platform/analytics/analytics_service.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "localization/text_getter.h"
#include "localization/text_manager.h"
#include "screens/landing_controller.h"
#include "services/qvd_handling.h"
#include "tests/engine/services_sdk/sdk_test_support.h"

namespace menu::test {

inline constexpr engine::Color kIconGold{1.0f, 0.75f, 0.2f, 1.0f};
inline constexpr engine::Color kDividerColor{0.9f, 0.9f, 0.9f, 1.0f};
inline constexpr engine::Color kEntryText{0.1f, 0.1f, 0.2f, 1.0f};

// What the scene sets before the first frame; the controller must leave these alone where it reads nothing.
struct SceneValues {
  bool soundOn = true;
  bool musicOn = true;
  // The three slider values are whole numbers inside the ranges Build gives the sliders: 1 to 5
  // here, 4 to 15 for numTrials and 2 to 8 for numColors.
  float codeLength = 3.0f;
  float numTrials = 7.0f;
  float numColors = 4.0f;
  bool withAdHandler = false;
};

// The state when scene 1 was built.
struct BoardArrival {
  // Tells a scene 1 that was never reached from one that was reached with nothing saved, since the
  // other fields look the same in both cases.
  bool loaded = false;
  std::optional<std::string> savedLastGame;  // as a fresh store opened on the file sees them
  std::optional<int> savedContinueLast;
  std::size_t analyticsEvents = 0;  // buffered since the rig began
  int adHandlerSequences = -1;      // the handler's running timed sequences (-1: no handler)
};

// The constructor only clears shared state and registers the two scenes; no widget exists until
// Open loads scene 0 and Build runs. Controller, Entries and the other accessors that go through
// the controller therefore need Open first. Each load of scene 0 builds a new set of widgets from
// the same SceneValues, and loading scene 1 fills `arrival`.
class MenuRig {
 public:
  explicit MenuRig(SceneValues values = {}) : _values(values) {
    Tarvo::Utility::AchievementManager::ResetForTesting();
    Tarvo::Localization::TextManager::ResetForTesting();
    Tarvo::Localization::TextManager::LanguageChange.Clear();
    engine::analytics::AnalyticsService::Instance().Flush();  // earlier tests' events go to their own folders
    // Comes after the flush, so anything the flush wrote into this folder is dropped too, and
    // AnalyticsEvents counts from zero for this rig.
    std::filesystem::remove(device.Folder() / "analytics.jsonl");
    engine::SetUrlHandler([this](const std::string& url) { openedUrls.push_back(url); });
    LandingController::SetQuitHandler([this] { ++quitRequests; });
    mixer.SetFloat("fxVolume", -10.0f);  // neither on nor off: shows whether the first frame touched it
    mixer.SetFloat("musicVolume", -10.0f);
    runtime.RegisterScene(0, "Menu", [this](engine::Runtime& rt) { Build(rt); });
    runtime.RegisterScene(1, "Board", [this](engine::Runtime&) { RecordArrival(); });
  }
  // The URL and quit handlers are global and capture this rig, so they are cleared here, before
  // the members they write to are destroyed.
  ~MenuRig() {
    engine::SetUrlHandler({});
    LandingController::SetQuitHandler({});
    Tarvo::Localization::TextManager::LanguageChange.Clear();
  }
  // The registered scenes and handlers hold the address of this object, so a copy would still
  // report to the first rig.
  MenuRig(const MenuRig&) = delete;
  MenuRig& operator=(const MenuRig&) = delete;

  // Loads the menu and runs its first frame.
  void Open() {
    runtime.LoadScene(0);
    Step();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Step(engine::test::kStep);
  }
  // The key is held for one frame and released in the next, so the scene sees both edges. Each
  // call therefore advances the game by two frames.
  void PressKey(engine::Key key) {
    runtime.GetInput().KeyDown(key);
    Step();
    runtime.GetInput().KeyUp(key);
    Step();
  }

  LandingController& Controller() { return *_controller; }
  engine::PreferenceStore& Prefs() { return device.Prefs(); }
  // The store as the next run of the app would find it: only what was saved.
  std::unique_ptr<engine::PreferenceStore> SavedStore() const {
    return std::make_unique<engine::PreferenceStore>(device.Folder() / "preferences.sqlite3");
  }
  float Volume(const char* parameter) const {
    // EXPECT_TRUE does not leave the function, and ASSERT_TRUE would not compile in one that
    // returns a value. After a failed lookup the caller still gets a number, so the recorded
    // failure is what counts.
    float decibels = 1.0f;
    EXPECT_TRUE(mixer.GetFloat(parameter, decibels));
    return decibels;
  }
  std::string LabelText(const engine::Ref<engine::ui::Slider>& slider) const {
    // The slider must have come from MakeSlider or carry a label of its own, because the search
    // result is used without a null check.
    return slider->Owner().GetComponentInChildren<engine::ui::RichTextLabel>(true)->Text();
  }
  // Lists the direct children of the achievements content in child order, not their descendants.
  // The pointers are borrowed from the scene, so fetch them again after the list is rebuilt or the
  // scene is reloaded.
  std::vector<engine::SceneObject*> Entries() const {
    std::vector<engine::SceneObject*> entries;
    engine::SceneObject& content = _controller->achievementsContent->Owner();
    for (int i = 0; i < content.ChildCount(); ++i) entries.push_back(content.GetChild(i));
    return entries;
  }
  // The events the analytics received since the rig began, flushed to the folder and read back.
  std::vector<nlohmann::json> AnalyticsEvents() const {
    // Events wait in a buffer, so without this flush the file would lack the latest ones. Reading
    // therefore also writes to the device folder.
    engine::analytics::AnalyticsService::Instance().Flush();
    std::vector<nlohmann::json> events;
    // The file holds one JSON object per line. Empty lines are skipped, while a malformed line
    // makes the parser throw and fails the test.
    std::istringstream lines(engine::test::ReadText(device.Folder() / "analytics.jsonl"));
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) events.push_back(nlohmann::json::parse(line));
    return events;
  }
  // Returns the value as JSON text, so a string keeps its quotes: a language of de comes back as
  // "de" with the quotes included, and the integer 1 as 1. The unquoted word missing can thus not
  // be confused with a string value. The event must have a "parameters" array; if a name occurs
  // twice, the first one wins.
  static std::string Parameter(const nlohmann::json& event, const std::string& name) {
    for (const auto& parameter : event["parameters"])
      if (parameter["name"] == name) return parameter["value"].dump();
    return "missing";
  }

  engine::test::DeviceSandbox device;  // first: the store outlives the runtime's scenes
  // Declared before the runtime, and so destroyed after it, because the controller in the scene
  // keeps a plain pointer to this mixer.
  engine::AudioMixer mixer;
  engine::Runtime runtime;
  BoardArrival arrival;
  std::vector<std::string> openedUrls;
  int quitRequests = 0;
  // Counts notifications from the sound toggle, whether or not the controller is still there to
  // receive them.
  int soundHandlerCalls = 0;

 private:
  engine::SceneObject& Box(engine::Runtime& rt, const std::string& name, engine::SceneObject& parent, bool active) {
    engine::SceneObject& object = rt.CreateObject(name, &parent);
    object.AddComponent<engine::ui::RectLayout>().Stretch();
    object.SetActive(active);
    return object;
  }

  engine::Ref<engine::ui::Slider> MakeSlider(engine::Runtime& rt, engine::SceneObject& parent, const std::string& name,
                                             float min, float max, float value) {
    engine::SceneObject& object = Box(rt, name, parent, true);
    auto& slider = object.AddComponent<engine::ui::Slider>();
    slider.minValue = min;
    slider.maxValue = max;
    slider.wholeNumbers = true;
    slider.SetValueWithoutNotify(value);
    // The value label sits a level down, as in the real scene, to show the search goes into the children.
    engine::SceneObject& row = Box(rt, name + "Value", object, true);
    // The cast drops the fraction, so 3.0f gives "3"; passing the float itself to std::to_string
    // would give "3.000000".
    Box(rt, "Text", row, true).AddComponent<engine::ui::RichTextLabel>().SetText(std::to_string(int(value)));
    return slider;
  }

  // Order matters here: the text and achievement managers are created before the controller, and
  // all of the controller's references are assigned before Open steps the first frame. The widget
  // callbacks are subscribed last, so setting the starting values cannot reach the controller.
  void Build(engine::Runtime& rt) {
    engine::SceneObject& root = rt.CreateObject("Canvas");
    root.AddComponent<engine::ui::Canvas>();
    rt.GetSystem<engine::ui::UiSystem>();
    rt.CreateObject("TextManager").AddComponent<Tarvo::Localization::TextManager>();
    rt.CreateObject("AchievementManager").AddComponent<Tarvo::Utility::AchievementManager>();
    // Without this object QVDHandling::Instance() has nothing from this scene to return, and
    // adHandlerSequences keeps its -1.
    if (_values.withAdHandler) rt.CreateObject("QVDHandling").AddComponent<QVDHandling>();

    engine::SceneObject& menu = Box(rt, "MenuHolder", root, true);
    engine::SceneObject& continueObject = Box(rt, "Continue", menu, true);
    auto& continueButton = continueObject.AddComponent<engine::ui::Button>();
    engine::SceneObject& pin = rt.CreateObject("ContinuePin", &menu);
    // The three factors differ, so a scale that was reset, made uniform or had its axes swapped
    // can be told from the one set here.
    pin.SetLocalScale({2.0f, 3.0f, 4.0f});
    auto& sound = Box(rt, "Sound", menu, true).AddComponent<engine::ui::Toggle>();
    sound.SetIsOnWithoutNotify(_values.soundOn);
    auto& music = Box(rt, "Music", menu, true).AddComponent<engine::ui::Toggle>();
    music.SetIsOnWithoutNotify(_values.musicOn);

    engine::SceneObject& settings = Box(rt, "SettingsHolder", root, false);
    auto length = MakeSlider(rt, settings, "CodeLength", 1, 5, _values.codeLength);
    auto trials = MakeSlider(rt, settings, "NumTrials", 4, 15, _values.numTrials);
    auto colors = MakeSlider(rt, settings, "NumColors", 2, 8, _values.numColors);

    engine::SceneObject& achievements = Box(rt, "AchievementsHolder", root, false);
    engine::SceneObject& content = Box(rt, "Content", achievements, true);

    // Each entry has three branches: Body with the Icon inside it, Text, and Divider. Icon and
    // Divider both carry an Image, the first one level deeper, so their different colours show
    // which of the two was found or changed.
    _prefab = engine::MakeTemplate("Entry");
    engine::SceneObject& body = _prefab->AddChild(_prefab->Root(), "Body");
    engine::SceneObject& icon = _prefab->AddChild(body, "Icon");
    icon.AddComponent<engine::ui::Image>().color = kIconGold;
    engine::SceneObject& text = _prefab->AddChild(_prefab->Root(), "Text");
    auto& label = text.AddComponent<engine::ui::RichTextLabel>();
    label.color = kEntryText;
    text.AddComponent<Tarvo::Localization::TextGetter>();
    _prefab->AddChild(_prefab->Root(), "Divider").AddComponent<engine::ui::Image>().color = kDividerColor;

    auto& controller = rt.CreateObject("LandingController").AddComponent<LandingController>();
    controller.continuePin = pin;
    controller.continueBtn = continueButton;
    controller.audioToggle = sound;
    controller.musicToggle = music;
    controller.codeLength = length;
    controller.numTrials = trials;
    controller.numColors = colors;
    controller.masterMixer = &mixer;
    controller.ManualHolder = Box(rt, "ManualHolder", root, false);
    controller.AboutHolder = Box(rt, "AboutHolder", root, false);
    controller.MenuHolder = menu;
    controller.SettingsHolder = settings;
    controller.AchievementsHolder = achievements;
    controller.achievementsContent = content.GetComponent<engine::ui::RectLayout>();
    controller.achievementPrefab = _prefab;
    controller.pinTextHolder = Box(rt, "PinTextHolder", root, true);
    controller.socialPageUrl = "https://social.example/tarvo";
    controller.videoChannelUrl = "https://video.example/tarvo";
    // Marks are added in index order, so languageMarks[i] is the object named Mark plus i, with
    // one for each language.
    for (int i = 0; i < Tarvo::Localization::kLanguageCount; ++i)
      controller.languageMarks.push_back(rt.CreateObject("Mark" + std::to_string(i), &settings));
    _controller = &controller;

    // The callbacks capture this reference rather than the raw controller and test it before each
    // call, so a widget event without a live controller does nothing.
    engine::Ref<LandingController> self(controller);
    sound.onValueChanged.Subscribe([this, self](bool on) {
      ++soundHandlerCalls;
      if (self) self->ToggleSound(on);
    });
    music.onValueChanged.Subscribe([self](bool on) {
      if (self) self->ToggleMusic(on);
    });
    length->onValueChanged.Subscribe([self](float v) {
      if (self) self->CodeLengthChanged(v);
    });
    trials->onValueChanged.Subscribe([self](float v) {
      if (self) self->TrialsChanged(v);
    });
    colors->onValueChanged.Subscribe([self](float v) {
      if (self) self->ColorsChanged(v);
    });
    continueButton.onClick.Subscribe([self] {
      if (self) self->Continue();
    });
  }

  void RecordArrival() {
    arrival.loaded = true;
    auto saved = SavedStore();
    // The HasKey test keeps an absent key apart from a saved empty string: absent leaves the
    // optional unset.
    if (saved->HasKey("LastGame")) arrival.savedLastGame = saved->GetString("LastGame");
    arrival.savedContinueLast = saved->TryGetInt("ContinueLast");
    engine::analytics::AnalyticsService::Instance().Flush();
    arrival.analyticsEvents = AnalyticsEvents().size();
    if (QVDHandling* handler = QVDHandling::Instance()) arrival.adHandlerSequences = handler->RunningSequenceCount();
  }

  SceneValues _values;
  engine::TemplateRef _prefab;
  // Null until Build has run, and pointed at the new controller each time scene 0 is loaded. The
  // scene owns the object.
  LandingController* _controller = nullptr;
};

}  // namespace menu::test
