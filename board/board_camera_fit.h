// BoardCameraFit: keeps the board's whole width on screen. The scene frames the board for a 9:16 screen;
// on a taller one (most phones today) the camera's vertical field of view widens until the same width
// fits, and the extra height shows above and below. The camera keeps looking along +z, so touches still
// land on the plane z = 0.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

class BoardCameraFit : public engine::ComponentOf<BoardCameraFit> {
 public:
  engine::Vec2 visibleArea{9.0f, 16.0f};  // world units on the plane z = 0 that stay on screen

  static float FieldOfViewFor(engine::Vec2 area, float distance, float aspect);  // vertical, in degrees

 protected:
  void OnFirstFrame() override { Fit(); }
  void OnFrame() override { Fit(); }  // the window may turn or resize

 private:
  void Fit();
};
