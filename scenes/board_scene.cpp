#include "scenes/board_scene.h"

// [SECTION] the scene: render settings, camera, key light, the rules' objects, then the parts of
// board_scene_parts.h in their order   [SECTION] registration

#include <algorithm>
#include <cmath>

#include "achievements/achievement_manager.h"
#include "board/board_camera_fit.h"
#include "board/game_field_controller.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "localization/text_manager.h"
#include "rules/code_generator.h"
#include "game/game_cycle.h"
#include "scenes/board_scene_parts.h"
#include "screens/ui_controller.h"

using namespace board_scene;

namespace {

using engine::Quat;
using engine::SceneObject;

// Turns an object's forward axis (+z) along direction.
Quat LookAlong(Vec3 direction) {
  // direction need not have length 1 but must not be zero, which cannot be normalised.
  const Vec3 d = glm::normalize(direction);
  // Yaw comes from the horizontal part: (0, 0, 1) gives 0 degrees and (1, 0, 0) gives 90.
  const float yaw = glm::degrees(std::atan2(d.x, d.z));
  // Straight down, (0, -1, 0), gives a pitch of 90 degrees. The clamp matters when rounding leaves
  // d.y slightly beyond 1, where asin would return NaN.
  const float pitch = glm::degrees(std::asin(std::clamp(-d.y, -1.0f, 1.0f)));
  return engine::EulerDegrees({pitch, yaw, 0.0f});
}

}  // namespace

// [SECTION] the scene

void BuildBoardScene(engine::Runtime& runtime) {
  const Look look;

  engine::RenderSettings& settings = runtime.GetSystem<engine::RenderSettings>();
  settings.ambientSkyColor = kAmbientSky;
  settings.ambientGroundColor = kAmbientGround;
  settings.ambientIntensity = kAmbientIntensity;
  settings.shadowMapSize = kShadowMapSize;
  settings.fadeInSeconds = kFadeInSeconds;

  SceneObject& cameraObject = runtime.CreateObject("Main Camera");
  cameraObject.SetPosition(kCameraPosition);  // no rotation: it looks along +z
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.fieldOfView = kCameraFieldOfView;
  camera.nearClip = kCameraNear;
  camera.farClip = kCameraFar;
  camera.backgroundColor = kBackground;
  // Framed for the full board until the board controller knows what is played (FitBoardToPlay).
  const BoardFit full =
      FitFor({.rows = kMostRows, .codeLength = kMostSlots, .colours = static_cast<int>(kValidColors.size())});
  auto& fit = cameraObject.AddComponent<BoardCameraFit>();
  fit.frameMin = full.frameMin;
  fit.frameMax = full.frameMax;
  fit.frameStrip = kFrameStrip;
  fit.topStripDp = kBannerStripDp;

  SceneObject& lightObject = runtime.CreateObject("Key Light");
  lightObject.SetRotation(LookAlong(kLightDirection));
  auto& light = lightObject.AddComponent<engine::Light>();
  light.color = kLightColor;
  light.intensity = kLightIntensity;
  light.shadows = true;
  light.shadowSoftness = kShadowSoftness;
  light.shadowStrength = kShadowStrength;

  // The rules: the code, the turn cycle, the stores the end of a game writes to.
  SceneObject& game = runtime.CreateObject("Game");
  auto& generator = game.AddComponent<CodeGenerator>();
  generator.ValidColors.assign(kValidColors.begin(), kValidColors.end());
  auto& cycle = game.AddComponent<GameCycle>();
  runtime.CreateObject("Text Manager").AddComponent<Tarvo::Localization::TextManager>();
  runtime.CreateObject("Achievement Store").AddComponent<Tarvo::Utility::AchievementManager>();

  GameFieldController& field = BuildBoard(runtime, look);
  BuildControlArea(runtime, look, field, cycle, game);
  UIController& overlay = BuildOverlay(runtime);
  cycle.uicontrol = overlay;
  BuildPlayAids(runtime, look, game, overlay);
  BuildLookBack(runtime, overlay);
}

// [SECTION] registration

void RegisterBoardScene(engine::Runtime& runtime) {
  runtime.RegisterScene(kBoardSceneIndex, "Board", BuildBoardScene);
}

void OpenBoardSceneForTest(engine::Runtime& runtime, double step) {
  RegisterBoardScene(runtime);
  // The scene is loaded by its number, so it has to be registered first.
  runtime.LoadScene(kBoardSceneIndex);
  runtime.Step(step);
}

