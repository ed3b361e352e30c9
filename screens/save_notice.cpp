/*
 * Each frame compares the save state of the preferences and achievements with the card and
 * switches the card when they disagree, unless the player has dismissed it. TryAgain retries the
 * failing stores and records the outcome for the second line. Both flags are static, so they
 * outlast this component when its scene is loaded again.
 */
#include "screens/save_notice.h"

#include "achievements/achievement_manager.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/preference_store.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "rules/progress_merge.h"

using Tarvo::Utility::AchievementManager;

bool SaveNotice::ProgressSaveFails() {
  return (engine::HasCurrentPrefs() && engine::Prefs().SaveFails()) || AchievementManager::SaveFails();
}

void SaveNotice::ForgetRunForTesting() {
  _dismissed = false;
  _tryFailed = false;
}

void SaveNotice::OnFirstFrame() {
  Show(!_dismissed && ProgressSaveFails());
}

void SaveNotice::OnFrame() {
  const bool wanted = !_dismissed && ProgressSaveFails();
  // Only a change gets through, so the log line and the focus move in Show don't repeat every
  // frame.
  if (wanted != IsShown()) Show(wanted);
}

bool SaveNotice::IsShown() const {
  const engine::SceneObject* notice = card.Get();
  return notice && notice->ActiveSelf();
}

void SaveNotice::Show(bool shown) {
  engine::ui::UiSystem& ui = GetRuntime().GetSystem<engine::ui::UiSystem>();
  engine::SceneObject* notice = card.Get();
  // The focus on one of the card's buttons goes on to the panel's first, rather than nowhere, when the card goes.
  if (!shown && notice && ui.IsFocusVisible()) {
    const engine::ui::Selectable* focused = ui.Focused();
    // Climbs from the focused widget through its parents, so a button nested at any depth in the
    // card is found; this must run before the card is hidden.
    for (const engine::SceneObject* at = focused ? &focused->Owner() : nullptr; at; at = at->Parent())
      if (at == notice) {
        if (engine::ui::Button* next = focusAfter.Get()) ui.SetFocus(next);
        break;
      }
  }
  if (notice) notice->SetActive(shown);
  if (engine::SceneObject* line = failedLine.Get()) line->SetActive(shown && _tryFailed);
  if (shown) engine::log::Info("[SaveNotice] The player is told that their progress cannot be saved");
}

void SaveNotice::TryAgain() {
  bool saved = true;
  if (engine::HasCurrentPrefs() && engine::Prefs().SaveFails()) saved = engine::Prefs().TryAgain(ProgressMergeRules());
  // TryAgain stands left of && so that the achievements are still written after the preferences
  // failed: false then true gives false, with both attempted.
  if (AchievementManager::SaveFails()) saved = AchievementManager::TryAgain() && saved;
  _tryFailed = !saved;
  if (saved) {
    Show(false);
    if (onSaved) onSaved();
    return;
  }
  if (engine::SceneObject* line = failedLine.Get()) line->SetActive(true);
  // The button that was pressed stays where the keyboard is, so Enter tries once more.
  engine::ui::UiSystem& ui = GetRuntime().GetSystem<engine::ui::UiSystem>();
  if (engine::ui::Button* button = tryAgainButton.Get(); button && ui.IsFocusVisible()) ui.SetFocus(button);
}

void SaveNotice::Dismiss() {
  _dismissed = true;
  Show(false);
}
