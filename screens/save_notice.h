// SaveNotice: the menu's word to the player that their progress is not reaching the disk right now — the
// preference store could not be written (a read-only file or folder, a file another program kept locked at start,
// a save that failed) or the achievement file could not be read or written. Nothing else the game meets is told
// to the player; this is the one failure that would lose their games.
//
// The notice is a card over the name at the top of the main panel (the scene builds it hidden, under the panel's
// heading, so it shows and hides with the main panel and never covers a button). It says
// "Your progress can't be saved right now" with two buttons: Try again writes this run's changes into the files,
// merged with what they hold (rules/progress_merge.h, AchievementManager::TryAgain); a try that fails keeps the
// card and says so in a second line. "Not now" puts it away for the rest of the run. Until one of them, it stays
// on the main panel, across visits to the board; a problem that clears by itself (a save that got through after
// all) takes it away. A new run tells the player again while the problem lasts. It does not move or animate:
// shown or hidden, the screen is still.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"

class SaveNotice : public engine::ComponentOf<SaveNotice> {
 public:
  // [SECTION] references set with the scene
  engine::Ref<engine::SceneObject> card;         // the notice; shown only while progress cannot be saved
  engine::Ref<engine::SceneObject> failedLine;   // "Still not saved.": shown after a try that failed
  engine::Ref<engine::ui::Button> tryAgainButton;  // keeps the keyboard focus after a failed try
  engine::Ref<engine::ui::Button> focusAfter;      // takes the keyboard focus when the card goes (the panel's first)
  std::function<void()> onSaved;                 // after a try that wrote everything: the menu shows the stored values

  // [SECTION] operations the scene binds to the buttons
  void TryAgain();  // writes what can be written; all written: the card goes, else it says the try failed
  void Dismiss();   // "Not now": the card goes for the rest of the run

  bool IsShown() const;
  static bool ProgressSaveFails();   // the preferences or the achievements are not reaching their files
  static void ForgetRunForTesting();  // as at the start of a run: not dismissed, no try failed

 protected:
  void OnFirstFrame() override;  // shows the card when progress cannot be saved
  void OnFrame() override;       // follows the problem: it may start or clear while the menu is shown

 private:
  void Show(bool shown);
  static inline bool _dismissed = false;  // this run
  static inline bool _tryFailed = false;  // the last try failed: its line shows until one succeeds
};
