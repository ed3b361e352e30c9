// SocialMediaShare: the share button's component. Share() opens the platform's share sheet with the invitation
// text in the selected language, one space and the invite link, and a screenshot of the screen; the sheet's
// completion only writes the result to the log. ShareText takes the same path with a text only. The sheet's short
// confirmation speaks the selected language too (txtShareReady, txtShareSaved, txtShareCopied, txtShareFailed).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/platform/share/share_types.h"

class SocialMediaShare : public engine::ComponentOf<SocialMediaShare> {
 public:
  std::string shareTextref = "txtShare";                  // text key of the invitation
  std::string shareLink = "https://tarvo.example/vaskor";  // the invite link (set with the scene)

  void Share();   // bound to the share button
  // A text of the game's own, alone: no link, no screenshot (a finished game's screen shows its code).
  static void ShareText(std::string text);
  // The sheet's completion. Static: it may arrive after this component's scene is gone.
  static void FinishedSharing(engine::share::ShareResult result);
};
