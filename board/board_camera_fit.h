// BoardCameraFit: shows the board's frame whole and as large as the screen allows. The scene gives it the frame
// (a world rectangle on the plane z = 0: the plate in play with its margins and the banner's strip above it);
// the camera is moved in x and y to look at the frame's centre and its vertical field of view is set so that
// the frame's width or its height fills the screen, whichever needs more; the rest of the screen is split
// evenly around the frame. The camera keeps its distance and keeps looking along +z, so touches still land on
// the plane z = 0. The frame's top strip stands for the banner's strip of the screen (topStripDp): where the
// screen's shape makes that strip taller than the frame's (a wide window, a large one), the rest of the frame
// is fitted into the screen below it instead.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

// The strip at the screen's top a frame is fitted below.
struct BoardTopStrip {
  float frameHeight = 0.0f;     // the frame's top that may lie under it, in world units
  float screenFraction = 0.0f;  // its share of the screen's height
};

class BoardCameraFit : public engine::ComponentOf<BoardCameraFit> {
 public:
  struct Pose {
    engine::Vec3 position;  // the frame's centre in x and y, the camera's own distance behind z = 0
    float fieldOfView;      // vertical, in degrees
  };

  engine::Vec2 frameMin{-4.5f, -8.0f};  // the frame's lower-left corner on z = 0
  engine::Vec2 frameMax{4.5f, 8.0f};    // and its upper-right one
  float frameStrip = 0.0f;  // the frame's top, in world units, that lies under the strip
  float topStripDp = 0.0f;  // the strip at the screen's top kept free, in dp (Screen::PixelsPerDp)

  // The camera at distance in front of z = 0 that shows the frame whole on a screen of aspect (width / height).
  // With a strip: the frame's rest (below frameHeight) stays below the strip's share of the screen.
  static Pose PoseFor(engine::Vec2 frameMin, engine::Vec2 frameMax, float distance, float aspect,
                      BoardTopStrip strip = {});

  void SetFrame(engine::Vec2 min, engine::Vec2 max);  // and fits the camera to it at once

 protected:
  void OnFirstFrame() override { Fit(); }
  void OnFrame() override { Fit(); }  // the window may turn or resize

 private:
  void Fit();
};
