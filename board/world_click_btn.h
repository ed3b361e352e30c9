// WorldClickBtn: the finish-turn button, a 3D key on the board. While the board reports a complete guess
// (canFinishTurn) it is armed: its emission pulses from black to glowBase and back every 2 s, and a press
// submits the guess to the turn cycle once. Every press moves it in by 0.1 along world z, its release out.
#pragma once

#include "engine/core/component.h"
#include "engine/core/fresh.h"
#include "engine/core/math.h"
#include "engine/render/material.h"

class WorldClickBtn : public engine::ComponentOf<WorldClickBtn> {
 public:
  static constexpr float kPressDepth = 0.1f;  // world z travel of a press

  engine::Color glowBase = engine::Color::Black();  // the glow at full brightness
  bool isActive = false;                            // a copy of the board's canFinishTurn, every frame

  void Press();                             // what a press on the collider does (also the desktop's Enter and Space)
  void Release();                           // what its release does
  static float GlowFactor(double seconds);  // the triangle wave of period 2 s through the sRGB curve
  static constexpr float kSteadyGlow = 1.0f;  // the glow held at the wave's top while motion is reduced
  const engine::MaterialRef& GlowMaterial() const { return *_mat; }  // its own material, from the first frame

 protected:
  void OnFirstFrame() override;  // takes its own material instance
  void OnFrame() override;       // isActive and the emission
  void OnPress() override { Press(); }
  void OnRelease() override { Release(); }

 private:
  engine::Fresh<engine::MaterialRef> _mat;
  engine::Fresh<engine::Color> _written{engine::Color::Clear()};  // the emission last set
};
