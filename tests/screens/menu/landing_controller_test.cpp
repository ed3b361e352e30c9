// LandingController through its frame loop: the first frame against empty and filled stores, the settings and their
// rounding, the continue offer, leaving for the board, the panels, the achievements list, language and links.
#include "screens/landing_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "achievements/achievement_file.h"
#include "engine/platform/ads/ad_service.h"
#include "tests/screens/menu/menu_rig.h"

namespace {

using menu::test::MenuRig;
using menu::test::SceneValues;
using ::testing::ElementsAre;

engine::Vec3 Scale(const engine::Ref<engine::SceneObject>& object) {
  return object->LocalScale();
}

// [SECTION] first frame

TEST(LandingControllerFirstFrame, AnEmptyStoreGetsTheDefaultsAndTheSceneKeepsItsValues) {
  // The scene's lengths 3, 7 and 4 differ from the defaults 5, 12 and 8, so each check below can
  // tell whether a value came from the scene or from the store.
  MenuRig rig(SceneValues{.soundOn = false, .musicOn = true, .codeLength = 3, .numTrials = 7, .numColors = 4});
  rig.Open();
  LandingController& menu = rig.Controller();

  for (auto [key, value] :
       {std::pair{"UseSound", 1}, {"UseMusic", 1}, {"CodeLength", 5}, {"NumTrials", 12}, {"NumColors", 8}})
    EXPECT_EQ(rig.Prefs().TryGetInt(key), value) << key;
  EXPECT_FALSE(menu.audioToggle->IsOn());  // the scene's state, not the default just written
  EXPECT_EQ(rig.soundHandlerCalls, 0);
  // A stored setting puts the mixer at 0 or -80 in the tests below; -10 is neither, so no sound
  // setting was applied here.
  EXPECT_FLOAT_EQ(rig.Volume("fxVolume"), -10.0f);
  EXPECT_FLOAT_EQ(menu.codeLength->Value(), 3.0f);
  EXPECT_FLOAT_EQ(menu.numTrials->Value(), 7.0f);
  EXPECT_FLOAT_EQ(menu.numColors->Value(), 4.0f);
  EXPECT_EQ(rig.LabelText(menu.codeLength), "3");
  EXPECT_EQ(rig.LabelText(menu.numTrials), "7");

  // No saved game: the continue button is gone after the frame and its pin is at 0.7 of its scale.
  EXPECT_FALSE(menu.continueBtn.IsLive());
  EXPECT_FALSE(menu.IsContinueOffered());
  // The full scale is 2, 3 and 4, so 0.7 of it is 1.4, 2.1 and 2.8. Different values per axis also
  // show that each axis is scaled from its own size.
  const engine::Vec3 pin = Scale(menu.continuePin);
  EXPECT_FLOAT_EQ(pin.x, 1.4f);
  EXPECT_FLOAT_EQ(pin.y, 2.1f);
  EXPECT_FLOAT_EQ(pin.z, 2.8f);
  // Shrinking again on a later frame would give 1.4 * 0.7 = 0.98, so the unchanged value after 30
  // frames shows the step is not repeated.
  rig.Step(30);
  EXPECT_FLOAT_EQ(Scale(menu.continuePin).x, 1.4f);  // once only

  // The defaults wait for the next save.
  EXPECT_FALSE(rig.SavedStore()->HasKey("CodeLength"));
  EXPECT_EQ(rig.Entries().size(), Tarvo::Utility::AchievementManager::achievements.size());
}

TEST(LandingControllerFirstFrame, StoredSettingsAreShownWithoutNoticeAndKeepTheContinueOffer) {
  // Each scene value differs from the one stored below, 5 against 3, 12 against 9 and 8 against 6,
  // so a slider left alone would be noticed.
  MenuRig rig(SceneValues{.codeLength = 5, .numTrials = 12, .numColors = 8});
  rig.Prefs().SetInt("CodeLength", 3);
  rig.Prefs().SetInt("NumTrials", 9);
  rig.Prefs().SetInt("NumColors", 6);
  rig.Prefs().SetInt("UseSound", 1);
  rig.Prefs().SetInt("UseMusic", 0);
  rig.Prefs().SetString("LastGame", R"({"saveCode":[1,2,3]})");
  // The language is stored along with the rest because the last check expects no pending change,
  // and a missing setting could be filled in with its default.
  rig.Prefs().SetInt("SELECTED_LANGUAGE", 0);
  // Saving empties the list of pending changes, so a count of zero at the end speaks only for what
  // the menu did.
  rig.Prefs().Save();
  rig.Open();
  LandingController& menu = rig.Controller();

  EXPECT_FLOAT_EQ(menu.codeLength->Value(), 3.0f);
  EXPECT_FLOAT_EQ(menu.numTrials->Value(), 9.0f);
  EXPECT_FLOAT_EQ(menu.numColors->Value(), 6.0f);
  EXPECT_EQ(rig.LabelText(menu.codeLength), "3");
  EXPECT_EQ(rig.LabelText(menu.numTrials), "9");
  EXPECT_EQ(rig.LabelText(menu.numColors), "6");
  // Had a slider handler run, the continue button would be gone.
  EXPECT_TRUE(menu.IsContinueOffered());
  EXPECT_FLOAT_EQ(Scale(menu.continuePin).x, 2.0f);
  EXPECT_TRUE(menu.audioToggle->IsOn());
  EXPECT_FLOAT_EQ(rig.Volume("fxVolume"), 0.0f);
  EXPECT_FALSE(menu.musicToggle->IsOn());
  EXPECT_FLOAT_EQ(rig.Volume("musicVolume"), -80.0f);
  EXPECT_EQ(rig.Prefs().PendingChangeCount(), 0u);  // nothing was missing, nothing written
}

// The two failures take different paths: 42 is an integer outside the slider's range, while "lots"
// is no integer at all. Both end at the setting's default, and each logs its own message.
TEST(LandingControllerFirstFrame, ABadStoredSettingIsShownAsTheBoardWillReadIt) {
  MenuRig rig;
  rig.Prefs().SetInt("CodeLength", 42);
  rig.Prefs().SetString("NumTrials", "lots");
  rig.Open();
  LandingController& menu = rig.Controller();
  EXPECT_EQ(rig.LabelText(menu.codeLength), "5");
  EXPECT_EQ(rig.LabelText(menu.numTrials), "12");
  EXPECT_TRUE(rig.device.Log().Contains("[LandingController] CodeLength 42 is outside the slider's range; showing 5"));
  EXPECT_TRUE(rig.device.Log().Contains("[LandingController] NumTrials holds no integer; showing 12"));
}

// One row of the sound table: what the store and the scene say before the first frame, then what
// the toggle, mixer, handler count and saved file must show after it.
struct SoundCase {
  const char* what;
  std::optional<int> stored;  // nullopt: a text where an integer belongs
  bool sceneOn;
  bool toggleOn;  // afterwards
  float fxVolume;
  int handlerCalls;                  // ToggleSound runs only when the switch changes
  std::optional<int> savedUseSound;  // in the file: ToggleSound saves
};

class LandingControllerSound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(LandingControllerSound, StoredSoundSwitchesTheToggleWithNoticeAndSetsTheMixer) {
  const SoundCase& c = GetParam();
  MenuRig rig(SceneValues{.soundOn = c.sceneOn});
  // An empty stored value puts a text under the same key, which reaches the wrong-type path rather
  // than the missing-key path of the empty-store test.
  if (c.stored) {
    rig.Prefs().SetInt("UseSound", *c.stored);
  } else {
    rig.Prefs().SetString("UseSound", "on");
  }
  rig.Open();
  EXPECT_EQ(rig.Controller().audioToggle->IsOn(), c.toggleOn) << c.what;
  EXPECT_FLOAT_EQ(rig.Volume("fxVolume"), c.fxVolume) << c.what;
  EXPECT_EQ(rig.soundHandlerCalls, c.handlerCalls) << c.what;
  // The setup writes to memory without saving, so the key can reach the file only through a save
  // made while opening. An empty result therefore means that ToggleSound did not run.
  EXPECT_EQ(rig.SavedStore()->TryGetInt("UseSound"), c.savedUseSound) << c.what;
}

// Only 1 counts as on. With 2 stored and the toggle on, the toggle is switched off, its handler
// runs once and saves 0, and the mixer goes to -80. When store and toggle already agree, the mixer
// is still set but nothing is saved.
INSTANTIATE_TEST_SUITE_P(
    Table, LandingControllerSound,
    ::testing::Values(SoundCase{"0 turns a switched-on toggle off", 0, true, false, -80.0f, 1, 0},
                      SoundCase{"1 turns a switched-off toggle on", 1, false, true, 0.0f, 1, 1},
                      SoundCase{"1 on a switched-on toggle changes nothing", 1, true, true, 0.0f, 0, std::nullopt},
                      SoundCase{"0 on a switched-off toggle", 0, false, false, -80.0f, 0, std::nullopt},
                      SoundCase{"any value but 1 is off", 2, true, false, -80.0f, 1, 0},
                      SoundCase{"a text is off too", std::nullopt, true, false, -80.0f, 1, 0}));

// [SECTION] settings

struct RoundingCase {
  float value;
  int whole;
};

// Runs each row below against all three sliders' handlers, since they share one rounding rule.
class LandingControllerRounding : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(LandingControllerRounding, EachSliderStoresAndShowsTheNearestWholeNumberHalvesToEven) {
  const RoundingCase& c = GetParam();
  MenuRig rig;
  rig.Open();
  LandingController& menu = rig.Controller();
  struct Handler {
    void (LandingController::*operation)(float);
    engine::Ref<engine::ui::Slider> LandingController::*slider;
    const char* key;
  };
  // Pointers to members pair each handler with its slider and its key. The handlers are called
  // directly, so the value arrives unrounded and without passing through the slider first.
  for (const Handler& h : {Handler{&LandingController::CodeLengthChanged, &LandingController::codeLength, "CodeLength"},
                           Handler{&LandingController::TrialsChanged, &LandingController::numTrials, "NumTrials"},
                           Handler{&LandingController::ColorsChanged, &LandingController::numColors, "NumColors"}}) {
    (menu.*h.operation)(c.value);
    EXPECT_EQ(rig.Prefs().TryGetInt(h.key), c.whole) << h.key << " " << c.value;
    // The label has to show the same whole number that was stored, so the player sees the value
    // that is kept.
    EXPECT_EQ(rig.LabelText(menu.*h.slider), std::to_string(c.whole)) << h.key << " " << c.value;
  }
  EXPECT_FALSE(rig.SavedStore()->HasKey("CodeLength"));  // the handlers do not save
}

// Halves go to the even neighbour: 6.5 gives 6 and 7.5 gives 8, 2.5 gives 2 and 3.5 gives 4.
// Rounding halves up would give 7 for 6.5 and 3 for 2.5, so those two rows tell the rules apart.
INSTANTIATE_TEST_SUITE_P(Table, LandingControllerRounding,
                         ::testing::Values(RoundingCase{7.5f, 8}, RoundingCase{6.5f, 6}, RoundingCase{4.4f, 4},
                                           RoundingCase{4.6f, 5}, RoundingCase{2.5f, 2}, RoundingCase{3.5f, 4},
                                           RoundingCase{12.0f, 12}, RoundingCase{14.49f, 14}, RoundingCase{1.5f, 2}));

TEST(LandingControllerSettings, MovingASliderWithdrawsTheContinueOfferOnceAndKeepsTheSavedGame) {
  MenuRig rig;
  // An empty JSON object is enough: the offer depends on the key being there, not on a playable
  // game inside it.
  rig.Prefs().SetString("LastGame", "{}");
  rig.Open();
  LandingController& menu = rig.Controller();
  ASSERT_TRUE(menu.IsContinueOffered());

  // The withdrawal has two stages. The offer ends and the pin shrinks at once, while the button
  // object itself goes only when the frame is stepped.
  menu.codeLength->SetValue(2.0f);  // as a drag would: through the slider's notice
  EXPECT_FALSE(menu.IsContinueOffered());
  EXPECT_FLOAT_EQ(Scale(menu.continuePin).x, 1.4f);
  // The second change must see that the offer is already withdrawn, even though the button still
  // exists. Otherwise the pin would shrink twice, to 0.98.
  menu.numTrials->SetValue(10.0f);  // same frame: the button is still there, marked for removal
  EXPECT_FLOAT_EQ(Scale(menu.continuePin).x, 1.4f);
  rig.Step();
  EXPECT_FALSE(menu.continueBtn.IsLive());
  // By now the button is gone, so the handler has to cope with a dead reference and still store
  // its value.
  menu.numColors->SetValue(3.0f);
  EXPECT_FLOAT_EQ(Scale(menu.continuePin).x, 1.4f);
  // Withdrawing the offer changes the menu only; the stored game stays until a new game is
  // started.
  EXPECT_EQ(rig.Prefs().GetString("LastGame"), "{}");
  EXPECT_EQ(rig.Prefs().TryGetInt("NumColors"), 3);
}

TEST(LandingControllerSettings, TheMusicSwitchStoresUseMusicWhichTheGameStartReports) {
  MenuRig rig;
  rig.Open();
  LandingController& menu = rig.Controller();
  // SetIsOn goes through the toggle's notice, so the handler runs as for a tap: it sets the mixer
  // and saves straight away, unlike the slider handlers.
  menu.musicToggle->SetIsOn(false);
  EXPECT_FLOAT_EQ(rig.Volume("musicVolume"), -80.0f);
  EXPECT_EQ(rig.SavedStore()->TryGetInt("UseMusic"), 0);
  menu.audioToggle->SetIsOn(false);
  EXPECT_FLOAT_EQ(rig.Volume("fxVolume"), -80.0f);
  EXPECT_EQ(rig.SavedStore()->TryGetInt("UseSound"), 0);
  menu.StartGame();
  const auto events = rig.AnalyticsEvents();
  ASSERT_EQ(events.size(), 1u);
  // Parameters are compared as JSON text. These two are numbers and have no quotes, while the
  // "continue" parameter in the tests below is a string and has them.
  EXPECT_EQ(MenuRig::Parameter(events[0], "use_music"), "0");
  EXPECT_EQ(MenuRig::Parameter(events[0], "use_sound"), "0");
}

// Leaving the settings panel (its Back button or Escape) is where the sliders' values are saved; a language is
// saved as soon as it is chosen. The saved store stands for the next run after a kill.
TEST(LandingControllerSettings, LeavingTheSettingsPanelOrChoosingALanguageSaves) {
  // The lambdas capture nothing, so they convert to plain function pointers and take the rig as an
  // argument.
  struct Way {
    const char* name;
    void (*leave)(MenuRig&);
  };
  const Way ways[] = {
      {"Back", [](MenuRig& rig) { rig.Controller().BackToMenu(); }},
      {"Escape", [](MenuRig& rig) { rig.PressKey(engine::Key::Escape); }},
  };
  for (const Way& way : ways) {
    // A new rig for each way out keeps the first way's save from satisfying the checks of the
    // second.
    MenuRig rig;
    rig.Open();
    LandingController& menu = rig.Controller();
    menu.ShowSettings();
    menu.codeLength->SetValue(2.0f);
    menu.numTrials->SetValue(6.0f);
    EXPECT_FALSE(rig.SavedStore()->HasKey("CodeLength")) << way.name;  // in memory while the panel is open
    way.leave(rig);
    EXPECT_EQ(rig.SavedStore()->TryGetInt("CodeLength"), 2) << way.name;
    EXPECT_EQ(rig.SavedStore()->TryGetInt("NumTrials"), 6) << way.name;
  }
  MenuRig rig;
  rig.Open();
  rig.Controller().LanguageClick(3);
  EXPECT_EQ(rig.SavedStore()->TryGetInt("SELECTED_LANGUAGE"), 3);
}

// [SECTION] leaving for the board

TEST(LandingControllerLeaving, NewGameDeletesTheSavedGameReportsSavesAndTellsTheAdHandlerBeforeTheBoard) {
  MenuRig rig(SceneValues{.withAdHandler = true});
  rig.Prefs().SetInt("Consent", 1);  // the handler starts its start-advert sequence
  rig.Prefs().SetString("LastGame", "{}");
  // A mark left by an earlier continue. It is set so that its absence on arrival proves StartGame
  // removed it.
  rig.Prefs().SetInt("ContinueLast", 1);
  // Both keys must be in the file beforehand; otherwise their absence later would prove nothing
  // about the deletion being saved.
  rig.Prefs().Save();
  rig.Open();
  rig.Step();
  // Makes sure a sequence is really running, so that the count of 0 on arrival means the handler
  // was told to stop and not that it had nothing to do.
  ASSERT_GT(QVDHandling::Instance()->RunningSequenceCount(), 0);

  rig.Controller().StartGame();
  EXPECT_FALSE(rig.arrival.loaded);  // the load is applied at the start of the next frame
  rig.Step();
  EXPECT_TRUE(rig.arrival.loaded);
  EXPECT_EQ(rig.runtime.ActiveScene(), 1);
  // The arrival values describe the moment the board loads. Deleting, saving, reporting and
  // telling the handler must all be finished by then, because the board's scene replaces the menu.
  EXPECT_EQ(rig.arrival.savedLastGame, std::nullopt);
  EXPECT_EQ(rig.arrival.savedContinueLast, std::nullopt);
  EXPECT_EQ(rig.arrival.analyticsEvents, 1u);
  EXPECT_EQ(rig.arrival.adHandlerSequences, 0);
  const auto events = rig.AnalyticsEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["name"], "level_start");
  EXPECT_EQ(MenuRig::Parameter(events[0], "continue"), "\"false\"");
}

TEST(LandingControllerLeaving, ContinueKeepsTheSavedGameAndMarksItForTheBoard) {
  MenuRig rig;
  rig.Prefs().SetString("LastGame", R"({"saveTurn":3})");
  rig.Open();
  // Raised through the button's own event, so the wiring from the button to Continue is tested
  // too.
  rig.Controller().continueBtn->onClick.Raise();
  rig.Step();
  EXPECT_TRUE(rig.arrival.loaded);
  EXPECT_EQ(rig.arrival.savedLastGame, R"({"saveTurn":3})");
  // The saved game stays as it was, and ContinueLast set to 1 in the file is what tells the board
  // to resume it.
  EXPECT_EQ(rig.arrival.savedContinueLast, 1);
  EXPECT_EQ(rig.arrival.analyticsEvents, 1u);
  EXPECT_EQ(rig.arrival.adHandlerSequences, -1);  // no handler: the notice is skipped
  EXPECT_EQ(MenuRig::Parameter(rig.AnalyticsEvents().at(0), "continue"), "\"true\"");
}

// A scene load waits for the next frame, so two start requests can arrive before the menu is gone.
// The first one decides.
TEST(LandingControllerLeaving, ASecondStartInTheSameFrameIsIgnored) {
  MenuRig rig;
  rig.Prefs().SetString("LastGame", "{}");
  rig.Open();
  rig.Controller().StartGame();
  // If this call were carried out, it would report a second event and save ContinueLast as 1, for
  // a game that StartGame has just deleted.
  rig.Controller().Continue();
  rig.Step();
  EXPECT_EQ(rig.arrival.analyticsEvents, 1u);
  EXPECT_EQ(rig.arrival.savedContinueLast, std::nullopt);
  EXPECT_EQ(rig.arrival.savedLastGame, std::nullopt);
}

// [SECTION] panels

using Shown = std::array<bool, 6>;  // main, manual, about, settings, achievements, pinTextHolder

// The order here must match the order given for Shown, since the table rows are compared by
// position. ActiveSelf reads each object's own flag.
Shown Panels(const LandingController& c) {
  return {c.MenuHolder->ActiveSelf(),     c.ManualHolder->ActiveSelf(),       c.AboutHolder->ActiveSelf(),
          c.SettingsHolder->ActiveSelf(), c.AchievementsHolder->ActiveSelf(), c.pinTextHolder->ActiveSelf()};
}

TEST(LandingControllerPanels, EachOperationSetsExactlyItsObjects) {
  // The operations run in order on a fresh menu, and only the final state is compared. An empty
  // list checks the state right after opening.
  struct Row {
    const char* path;
    std::vector<void (LandingController::*)()> operations;
    Shown shown;
  };
  using C = LandingController;
  // In each row the pin text is shown exactly when the main panel is. The last row opens all four
  // sub-panels in turn, so BackToMenu has to hide each of them, not just the one opened last.
  const std::vector<Row> table = {
      {"start", {}, {true, false, false, false, false, true}},
      {"manual", {&C::ShowManual}, {false, true, false, false, false, false}},
      {"about", {&C::ShowAbout}, {false, false, true, false, false, false}},
      {"settings", {&C::ShowSettings}, {false, false, false, true, false, false}},
      {"achievements", {&C::ShowAchievements}, {false, false, false, false, true, false}},
      {"settings, back", {&C::ShowSettings, &C::BackToMenu}, {true, false, false, false, false, true}},
      {"achievements, back", {&C::ShowAchievements, &C::BackToMenu}, {true, false, false, false, false, true}},
      // A show touches only its own objects: the settings panel stays under the manual.
      {"settings, manual", {&C::ShowSettings, &C::ShowManual}, {false, true, false, true, false, false}},
      {"all, back",
       {&C::ShowManual, &C::ShowAbout, &C::ShowSettings, &C::ShowAchievements, &C::BackToMenu},
       {true, false, false, false, false, true}},
  };
  for (const Row& row : table) {
    MenuRig rig;
    rig.Open();
    for (auto operation : row.operations) (rig.Controller().*operation)();
    EXPECT_EQ(Panels(rig.Controller()), row.shown) << row.path;
  }
}

TEST(LandingControllerPanels, EscapeOnASubPanelGoesBackAndOnTheMainPanelDoesNothing) {
  MenuRig rig;
  rig.Open();
  rig.Controller().ShowAchievements();
  rig.PressKey(engine::Key::Escape);
  EXPECT_EQ(Panels(rig.Controller()), (Shown{true, false, false, false, false, true}));
  // The main panel is showing by now, so a second Escape must change nothing: no quit request and
  // no change of scene.
  rig.PressKey(engine::Key::Escape);
  EXPECT_EQ(Panels(rig.Controller()), (Shown{true, false, false, false, false, true}));
  EXPECT_EQ(rig.quitRequests, 0);
  EXPECT_EQ(rig.runtime.ActiveScene(), 0);
}

// [SECTION] achievements list

TEST(LandingControllerAchievements, EntriesFollowTheListAndOnlyReachedOnesKeepTheTemplatesLook) {
  engine::test::DeviceSandbox* device = nullptr;
  MenuRig rig;
  device = &rig.device;
  Tarvo::Utility::AchievementRecords reached;
  reached.emplace("win1", Tarvo::Utility::AchievementRecord{1, 1});
  reached.emplace("beginner", Tarvo::Utility::AchievementRecord{1, 1});
  const auto bytes = Tarvo::Utility::AchievementFile::Encode(reached);
  // The file has to exist before the menu opens, because the list is filled while opening. The
  // text view is given its length, since encoded bytes may contain zeros that would cut it short.
  engine::test::WriteText(device->Folder() / "Achievements.prg",
                          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  rig.Prefs().SetInt("SELECTED_LANGUAGE", 1);  // German: the names are looked up, not copied from the keys
  rig.Open();

  const auto& defined = Tarvo::Utility::AchievementManager::achievements;
  const auto entries = rig.Entries();
  // The loop below indexes the definitions by entry number, so a different count has to stop the
  // test here.
  ASSERT_EQ(entries.size(), defined.size());
  auto* texts = Tarvo::Localization::TextManager::Instance();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    engine::SceneObject& entry = *entries[i];
    const auto* label = entry.GetComponentInChildren<engine::ui::RichTextLabel>(true);
    const auto* icon = entry.FindChild("Body")->FindChild("Icon")->GetComponent<engine::ui::Image>();
    const auto* divider = entry.FindChild("Divider")->GetComponent<engine::ui::Image>();
    const std::string& id = defined[i].id;
    EXPECT_EQ(label->Text(), texts->GetText(defined[i].displayName, Tarvo::Localization::Languages::de)) << id;
    // Both sides of the check above come from the same lookup, so a name without a text could
    // match itself there. This line rules that out.
    EXPECT_NE(label->Text(), "Undefined") << id;
    const bool isReached = id == "win1" || id == "beginner";
    // An entry that was not reached gets a fully transparent icon and the grey text colour, while
    // a reached one keeps the template's gold icon and text colour.
    EXPECT_EQ(icon->color, isReached ? menu::test::kIconGold : engine::Color(0, 0, 0, 0)) << id;
    EXPECT_EQ(label->color, isReached ? menu::test::kEntryText : LandingController::kNotReachedText) << id;
    EXPECT_EQ(divider->color, menu::test::kDividerColor) << id;  // only the first image changes
  }
}

TEST(LandingControllerAchievements, ALanguageChangeRelabelsTheEntriesAndKeepsTheirGrey) {
  using Tarvo::Localization::Languages;
  MenuRig rig;
  rig.Prefs().SetInt("SELECTED_LANGUAGE", 0);
  rig.Open();
  // Kept from before the language changes, so that comparing the objects later shows whether the
  // labels were updated in place or the list was rebuilt.
  const auto entries = rig.Entries();
  auto* texts = Tarvo::Localization::TextManager::Instance();
  const auto& defined = Tarvo::Utility::AchievementManager::achievements;
  // A failed ASSERT_EQ returns from this lambda only, which also keeps the loop from running over
  // a list that no longer matches.
  auto expectAll = [&](Languages language, const char* when) {
    ASSERT_EQ(rig.Entries(), entries) << when;  // the same entries: the list is not refilled
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const auto* label = entries[i]->GetComponentInChildren<engine::ui::RichTextLabel>(true);
      EXPECT_EQ(label->Text(), texts->GetText(defined[i].displayName, language)) << when;
      EXPECT_EQ(label->color, LandingController::kNotReachedText) << when;
    }
  };
  // First case: the language changes while the list is hidden, and the labels must be right once
  // the panel has been shown and a frame has run.
  rig.Controller().LanguageClick(static_cast<int>(Languages::tr));  // while the panel is hidden
  rig.Controller().ShowAchievements();
  rig.Step();
  expectAll(Languages::tr, "shown after the change");
  // Second case: the panel is open and no frame runs before the check, so the labels must change
  // within the click itself.
  rig.Controller().LanguageClick(static_cast<int>(Languages::de));
  expectAll(Languages::de, "changed while shown");
}

// [SECTION] language, links, quit, consent

std::vector<int> ShownMarks(const LandingController& menu) {
  std::vector<int> shown;
  for (std::size_t i = 0; i < menu.languageMarks.size(); ++i)
    if (menu.languageMarks[i]->ActiveSelf()) shown.push_back(static_cast<int>(i));
  return shown;
}

TEST(LandingControllerServices, TheSelectedLanguagesButtonCarriesTheMark) {
  MenuRig rig;
  rig.Prefs().SetInt("SELECTED_LANGUAGE", 1);
  rig.Open();
  // At the start the mark follows the stored language. After the click on 8 only that one may
  // remain, so the mark on 1 has to be taken away.
  EXPECT_THAT(ShownMarks(rig.Controller()), ElementsAre(1));
  rig.Controller().LanguageClick(8);
  EXPECT_THAT(ShownMarks(rig.Controller()), ElementsAre(8));
}

TEST(LandingControllerServices, LanguageLinksQuitAndConsent) {
  MenuRig rig(SceneValues{.withAdHandler = true});
  rig.Open();
  rig.Step(2);
  LandingController& menu = rig.Controller();

  std::vector<int> heard;
  // The listener asks for the selected language while the notice is running. Hearing 6 and then 2
  // shows that the selection is updated before listeners are told.
  Tarvo::Localization::TextManager::LanguageChange.Subscribe(
      [&] { heard.push_back(static_cast<int>(Tarvo::Localization::TextManager::GetSelectedLanguage())); });
  menu.LanguageClick(6);
  menu.LanguageClick(2);
  EXPECT_THAT(heard, ElementsAre(6, 2));
  EXPECT_EQ(rig.Prefs().TryGetInt("SELECTED_LANGUAGE"), 2);

  menu.TwitterClick();
  menu.YoutubeClick();
  EXPECT_THAT(rig.openedUrls, ElementsAre("https://social.example/tarvo", "https://video.example/tarvo"));

  menu.Quit();
  EXPECT_EQ(rig.quitRequests, 1);

  auto& sdk = rig.runtime.GetSystem<engine::ads::AdService>();
  // The dialog of the first run has to be out of the way first. The check that it is closed makes
  // the later opening the work of ShowCMP alone.
  sdk.AnswerConsent(true);  // the first run's dialog, answered
  rig.Step(2);
  ASSERT_FALSE(sdk.IsConsentDialogOpen());
  menu.ShowCMP();
  EXPECT_TRUE(sdk.IsConsentDialogOpen());
}

TEST(LandingControllerServices, ConsentSettingsWithoutAnAdHandlerDoNothing) {
  MenuRig rig;
  rig.Open();
  rig.Controller().ShowCMP();
  rig.Step();
  // FindSystem gives null when there is no such system, so this shows that ShowCMP returned
  // without bringing an ad service into being.
  EXPECT_EQ(rig.runtime.FindSystem<engine::ads::AdService>(), nullptr);
}

}  // namespace
