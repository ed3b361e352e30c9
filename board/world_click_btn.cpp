#include "board/world_click_btn.h"

#include <algorithm>
#include <cmath>

#include "board/game_field_controller.h"
#include "board/turn_cycle_link.h"
#include "engine/core/assert.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/motion.h"
#include "engine/render/mesh_renderer.h"

void WorldClickBtn::OnFirstFrame() {
  auto* renderer = GetComponent<engine::MeshRenderer>();
  ENGINE_ASSERT(renderer, "WorldClickBtn needs a MeshRenderer with an emissive material on its object");
  _mat = renderer->material();
}

float WorldClickBtn::GlowFactor(double seconds) {
  // A ping-pong of length 1: up from 0 to 1 in the first second, back down in the next.
  const double phase = std::fmod(std::max(seconds, 0.0), 2.0);
  const double wave = phase <= 1.0 ? phase : 2.0 - phase;
  return engine::LinearToGamma(static_cast<float>(wave));
}

void WorldClickBtn::OnFrame() {
  const GameFieldController* board = GameFieldController::Instance();
  isActive = board && board->canFinishTurn;
  const engine::Color emission =
      isActive ? glowBase * (engine::ReduceMotion() ? kSteadyGlow : GlowFactor(GetRuntime().GetClock().Time()))
               : engine::Color::Black();
  // Only a change is written: every write is a new material revision for the renderer to upload.
  if (*_mat && emission != *_written) {
    (*_mat)->SetColor("_EmissionColor", emission);
    _written = emission;
  }
}

void WorldClickBtn::Press() {
  if (isActive) {
    if (TurnCycleLink* cycle = TurnCycleLink::InPlay()) cycle->AddTrialToBoard();
    if (GameFieldController* board = GameFieldController::Instance()) board->canFinishTurn = false;
    isActive = false;
  }
  Owner().Translate({0.0f, 0.0f, kPressDepth}, engine::Space::World);
}

void WorldClickBtn::Release() {
  Owner().Translate({0.0f, 0.0f, -kPressDepth}, engine::Space::World);
}
