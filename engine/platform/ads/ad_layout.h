// Where the advertising service's surfaces sit on the screen, in pixels (bottom-left origin), from the screen's
// size (engine/render/screen.h), at the scale the game's UI is laid out in. Shared by every presenter, so that
// the headless hit tests and the drawn panels agree.
#pragma once

#include "engine/platform/ads/ad_types.h"

namespace engine::ads {

struct ConsentDialogRects {
  ScreenRect panel;    // the dialog's card
  ScreenRect accept;   // the accept button
  ScreenRect refuse;   // the refuse button
};

class AdLayout {
 public:
  static constexpr float kBannerHeightDp = 50.0f;   // the strip both scenes keep free at the top
  static constexpr float kBannerMaxWidthDp = 728.0f;

  static float DpToPixels(float dp);                  // at the game UI's scale (Screen::PixelsPerDp)
  static ScreenRect Banner(Alignment alignment);      // an automatic-size banner: full width up to 728 dp
  static ScreenRect FullScreen();                     // the whole screen
  static ConsentDialogRects ConsentDialog();          // a centred card with two buttons along its bottom
};

}  // namespace engine::ads
