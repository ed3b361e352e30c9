// The real menu scene (scenes/menu_scene.h) on a throw-away device at the canvas's reference resolution, headless,
// with taps injected at the screen centres of its widgets.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "achievements/achievement_manager.h"
#include "engine/core/runtime.h"
#include "engine/device/url_opener.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_system.h"
#include "localization/text_manager.h"
#include "scenes/menu_scene.h"
#include "screens/landing_controller.h"
#include "screens/save_notice.h"
#include "services/qvd_handling.h"
#include "tests/engine/services_sdk/sdk_test_support.h"
#include "tests/support/file_faults.h"

namespace menu::test {

inline constexpr const char* kPanels[] = {"MenuHolder",   "SettingsHolder", "AchievementsHolder",
                                          "ManualHolder", "AboutHolder",    "StatisticsHolder"};

// Class-wide state of the game's singletons and the label event, as at the start of a run.
inline void ResetRun() {
  Tarvo::Utility::AchievementManager::ResetForTesting();
  Tarvo::Localization::TextManager::ResetForTesting();
  Tarvo::Localization::TextManager::LanguageChange.Clear();
  SaveNotice::ForgetRunForTesting();
}

class MenuSceneFixture : public ::testing::Test {
 protected:
  MenuSceneFixture() {
    ResetRun();
    engine::SetUrlHandler([this](const std::string& url) { openedUrls.push_back(url); });
  }
  ~MenuSceneFixture() override {
    vaskor_faults_clear();
    engine::SetUrlHandler({});
    _runtime.reset();
    ResetRun();
    engine::Screen::SetSize(540, 960);
    engine::Screen::SetDpi(160.0f);
  }

  // A new run of the app on the same device: a fresh runtime opening scene 0.
  void Open(int width = 1080, int height = 1920, int frames = 2) {
    _runtime.reset();
    ResetRun();
    engine::Screen::SetSize(width, height);
    _runtime = std::make_unique<engine::Runtime>();
    RegisterMenuScene(*_runtime, menuSettings);
    _runtime->RegisterScene(1, "Board", [this](engine::Runtime&) { ++boardLoads; });
    _runtime->LoadScene(0);
    Step(frames);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) _runtime->Step(engine::test::kStep);
  }
  MenuSceneSettings menuSettings;  // what Open() builds scene 0 with
  engine::Runtime& Runtime() { return *_runtime; }
  // Shows one panel of kPanels as its button would, and lays it out.
  void Show(std::string_view panel) {
    LandingController& menu = Controller();
    menu.BackToMenu();
    if (panel == "SettingsHolder") menu.ShowSettings();
    if (panel == "AchievementsHolder") menu.ShowAchievements();
    if (panel == "ManualHolder") menu.ShowManual();
    if (panel == "AboutHolder") menu.ShowAbout();
    if (panel == "StatisticsHolder") menu.ShowStatistics();
    Step(2);
  }
  LandingController& Controller() { return *_runtime->FindObjectOfType<LandingController>(true); }
  engine::ui::UiSystem& Ui() { return _runtime->GetSystem<engine::ui::UiSystem>(); }

  engine::SceneObject& Find(std::string_view name) {
    engine::SceneObject* object = _runtime->FindObject(name);
    if (!object) ADD_FAILURE() << "no object " << name;
    return *object;
  }
  static engine::Vec2 CentreOf(const engine::SceneObject& object) {
    return object.GetComponent<engine::ui::RectLayout>()->ScreenRect().Center();
  }
  void Tap(engine::Vec2 point) {
    _runtime->GetInput().PointerDown(0, point);
    Step();
    _runtime->GetInput().PointerUp(0, point);
    Step();
  }
  void Tap(std::string_view objectName) { Tap(CentreOf(Find(objectName))); }
  void Key(engine::Key key) {
    _runtime->GetInput().KeyDown(key);
    Step();
    _runtime->GetInput().KeyUp(key);
    Step();
  }

  // The next run finds the preferences file as it is now (what the store holds is saved first) but cannot write
  // it, as with a read-only file. Tests may run as root, where a chmod stops nothing: file faults refuse the
  // writes (tests/support/file_faults.h). False where faults cannot be injected (the browser build).
  bool MakeStoreReadOnly() {
    if (!device.Prefs().Save()) ADD_FAILURE() << "the store could not be saved first";
    if (vaskor_faults_add("openw", "preferences.sqlite3", EACCES, -1) != 0) return false;
    device.Reopen();
    return device.Prefs().GetAccess() == engine::PreferenceStore::Access::ReadOnly;
  }
  void MakeStoreWritable() { vaskor_faults_clear(); }

  // Every label drawn now (active in the hierarchy), in creation order.
  std::vector<engine::ui::TextLabel*> ShownLabels() { return _runtime->FindObjectsOfType<engine::ui::TextLabel>(); }

  engine::test::DeviceSandbox device;
  std::vector<std::string> openedUrls;
  int boardLoads = 0;

 private:
  std::unique_ptr<engine::Runtime> _runtime;
};

}  // namespace menu::test
