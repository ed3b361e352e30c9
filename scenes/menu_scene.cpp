// Scene 0 in builder code: the services, the canvas with the screens of menu_scene_parts.h, the LandingController,
// and how the widgets are bound to it.
#include "scenes/menu_scene.h"

#include "board/pin_symbol.h"

#include <cstddef>
#include <string>
#include <utility>

#include "achievements/achievement_manager.h"
#include "engine/audio/audio_service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_system.h"
#include "localization/text_manager.h"
#include "scenes/menu_scene_parts.h"
#include "screens/landing_controller.h"
#include "screens/save_notice.h"
#include "screens/social_media_share.h"
#include "screens/statistics_panel.h"
#include "services/qvd_handling.h"
#include "services/statix_init.h"

using namespace menu_scene;

namespace {

// Calls an operation of the controller from a widget's event, as long as the controller lives.
template <class... Args>
auto Call(Ref<LandingController> controller, void (LandingController::*operation)(Args...)) {
  // The parameter types are taken from the member pointer, so one template serves clicks, which
  // pass nothing, and value changes, which hand their new value straight to the operation. The Ref
  // is looked up at each event, not once at binding: an event that comes after the controller is
  // gone does nothing.
  return [controller, operation](Args... args) {
    if (LandingController* target = controller.Get()) (target->*operation)(args...);
  };
}

// Once the keyboard is in use, the focus moves into a panel that opens, so Enter and the arrows act on it.
void FocusFirstIn(engine::Runtime& runtime, const Ref<SceneObject>& panel) {
  ui::UiSystem& uiSystem = runtime.GetSystem<ui::UiSystem>();
  // An empty panel reference ends here too, so callers may pass a holder without testing it first.
  if (!uiSystem.IsFocusVisible() || !panel) return;
  // A panel without a Selectable leaves the focus where it was.
  if (auto* first = panel->GetComponentInChildren<ui::Selectable>()) uiSystem.SetFocus(first);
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

// Works in three stages that depend on each other: the builders make the widgets, the controller
// is given references to them, and only then are the widgets' events bound to the controller. The
// settings may be a temporary (the default argument is one), so handlers that run after the return
// must hold copies of what they need from them.
void BuildMenuScene(engine::Runtime& runtime, const MenuSceneSettings& settings) {
  const Builder b{runtime, settings};
  BuildServices(runtime);
  BuildBackdrop(b);

  SceneObject& canvasObject = runtime.CreateObject("Canvas");
  auto& canvas = canvasObject.AddComponent<ui::Canvas>();
  canvas.scaleMode = ui::CanvasScaleMode::DensityIndependent;
  canvas.referenceResolution = settings.referenceResolution;
  canvas.maxSize = settings.largestSize;
  // 1920 reference pixels at 3 a dp are 640 dp, the height below which the card is scaled down.
  canvas.minHeight = settings.referenceResolution.y;
  // The strip is 190 reference pixels, about 63 dp at full scale, so the 50 dp banner leaves some
  // 13 dp free. A scaled-down canvas shrinks the strip but not the banner, hence the banner's
  // height in dp as well.
  canvas.topStrip = settings.bannerStrip;
  canvas.topStripDp = settings.bannerDp;
  runtime.GetSystem<ui::UiSystem>();
  MainPanel main = BuildMainPanel(b, canvasObject);
  // Needs the finished main panel, because it dereferences that panel's pinText.
  NoticeParts notice = BuildSaveNotice(b, *main.pinText);
  SettingsPanel settingsPanel = BuildSettings(b, canvasObject);
  SubPanel achievements = BuildAchievements(b, canvasObject);
  SubPanel manual = BuildManual(b, canvasObject);
  SubPanel about = BuildAbout(b, canvasObject);
  StatisticsParts statistics = BuildStatistics(b, canvasObject);

  // The fields are filled after AddComponent has returned, so code that runs while the component
  // is being created finds them unset.
  auto& controller = runtime.CreateObject("LandingController").AddComponent<LandingController>();
  controller.continuePin = main.emblem;
  controller.continueBtn = main.continueButton;
  controller.audioToggle = main.sound;
  controller.musicToggle = main.music;
  controller.codeLength = settingsPanel.codeLength;
  controller.numTrials = settingsPanel.numTrials;
  controller.numColors = settingsPanel.numColors;
  controller.reduceMotionToggle = settingsPanel.reduceMotion;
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
  controller.dailyLabel = main.dailyLabel;
  controller.StatisticsHolder = statistics.panel.holder;
  controller.statistics = statistics.statistics;

  // [SECTION] bindings
  const Ref<LandingController> self(controller);
  // The handlers outlive this function: they capture Refs and this pointer by value, and the
  // runtime must outlive the widgets. A capture by reference of a local such as main or self would
  // dangle at the first click.
  engine::Runtime* rt = &runtime;
  // The operation runs first and the focus moves afterwards, so the search for a first widget
  // meets the panel as the controller has left it.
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
  // Going back puts the focus on the main panel's first widget, not on the button that had opened
  // the sub-panel. The loop takes pointers to spare copies; they are not kept beyond it.
  for (const SubPanel* panel : {&settingsPanel.panel, &achievements, &manual, &about, &statistics.panel})
    opens(panel->back, &LandingController::BackToMenu, main.holder);
  opens(main.statistics, &LandingController::ShowStatistics, statistics.panel.holder);
  // StartDaily returns nothing, so the statistics holder's state, read after the call, tells which
  // way it went. Testing it before the call would miss the panel that has just opened.
  main.daily->onClick.Subscribe([self, rt, holder = statistics.panel.holder] {
    Call(self, &LandingController::StartDaily)();
    if (holder->ActiveSelf()) FocusFirstIn(*rt, holder);  // today's was played: its statistics opened
  });
  const Ref<StatisticsPanel> stats = statistics.statistics;
  // The same guard as Call, which accepts operations of LandingController only. The focus is not
  // moved here.
  auto answers = [stats](Ref<ui::Button> button, void (StatisticsPanel::*answer)()) {
    button->onClick.Subscribe([stats, answer] {
      if (StatisticsPanel* panel = stats.Get()) (panel->*answer)();
    });
  };
  answers(statistics.reset, &StatisticsPanel::AskReset);
  answers(statistics.cancel, &StatisticsPanel::CancelReset);
  answers(statistics.confirm, &StatisticsPanel::ConfirmReset);

  auto& saveNotice = runtime.CreateObject("SaveNotice").AddComponent<SaveNotice>();
  saveNotice.card = notice.card;
  saveNotice.failedLine = notice.failedLine;
  saveNotice.tryAgainButton = notice.tryAgain;
  saveNotice.focusAfter = main.newGame;
  // Wrapped by Call as well, so a save that succeeds after the controller is gone is harmless to
  // it.
  saveNotice.onSaved = Call(self, &LandingController::ShowStored);
  const Ref<SaveNotice> noticeRef(saveNotice);
  notice.tryAgain->onClick.Subscribe([noticeRef] {
    if (SaveNotice* target = noticeRef.Get()) target->TryAgain();
  });
  notice.notNow->onClick.Subscribe([noticeRef] {
    if (SaveNotice* target = noticeRef.Get()) target->Dismiss();
  });

  main.newGame->onClick.Subscribe(Call(self, &LandingController::StartGame));
  main.continueButton->onClick.Subscribe(Call(self, &LandingController::Continue));
  // The one button tested before use: the main panel has no Quit when settings.quitButton is off,
  // the default in the browser build.
  if (main.quit) main.quit->onClick.Subscribe(Call(self, &LandingController::Quit));
  // The component sits on the share button's own object and so shares its lifetime.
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
  settingsPanel.reduceMotion->onValueChanged.Subscribe(Call(self, &LandingController::ToggleReduceMotion));
  // A click carries no value, so Call does not fit and each handler keeps its own copy of i. The
  // position in languages is what LanguageClick receives: reordering the buttons changes which
  // number each one sends.
  for (int i = 0; i < static_cast<int>(settingsPanel.languages.size()); ++i)
    settingsPanel.languages[static_cast<std::size_t>(i)]->onClick.Subscribe([self, i] {
      if (LandingController* target = self.Get()) target->LanguageClick(i);
    });
  // Stored like every setting: the store is written when the player leaves the panel.
  settingsPanel.symbols->onValueChanged.Subscribe([rt](bool on) {
    // The static switch is set before ShowPinSymbols goes through the runtime, so anything that
    // reads it there gets the new state.
    PinSymbol::SetShown(on);
    ShowPinSymbols(*rt, on);
  });
  settingsPanel.privacy->onClick.Subscribe(Call(self, &LandingController::ShowCMP));
  settingsPanel.social->onClick.Subscribe(Call(self, &LandingController::TwitterClick));
  settingsPanel.video->onClick.Subscribe(Call(self, &LandingController::YoutubeClick));
}

// Builds nothing yet. The settings move into the registered function, which owns them, so each
// load of the scene builds from the same values.
void RegisterMenuScene(engine::Runtime& runtime, MenuSceneSettings settings) {
  runtime.RegisterScene(kMenuSceneIndex, "Menu",
                        [settings = std::move(settings)](engine::Runtime& rt) { BuildMenuScene(rt, settings); });
}

