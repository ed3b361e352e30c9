#include "board/drag_item.h"

#include <vector>

#include "board/game_field_controller.h"
#include "board/input_helper.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

void DragItem::OnFirstFrame() {
  layerMask = kSlotLayerMask;
  oldPosition = Owner().LocalPosition();
}

bool DragItem::Contains(engine::Vec3 worldPoint) const {
  const auto* collider = GetComponent<engine::SphereCollider>();
  return collider && collider->WorldBounds().Contains(worldPoint);
}

void DragItem::OnFrame() {
  const std::vector<engine::Touch> touches = InputHelper::GetTouches();
  if (touches.empty()) return;
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;

  // Only the first touch counts. Its point lies on the plane that the camera's depth reaches: z = 0 for
  // the board's camera, which looks along +z from negative z.
  const engine::Touch& touch = touches.front();
  const float depth = -camera->Owner().Position().z;
  const engine::Vec3 point = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, depth});
  engine::SceneObject& pin = Owner();

  switch (touch.phase) {
    case engine::TouchPhase::Began:
      if (Contains(point)) {
        MoveIt = true;
        pin.SetRotation(engine::AngleAxis(kTiltDegrees, kTiltAxis));
      }
      break;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary:
      if (*MoveIt) pin.SetPosition(point + kLift);
      break;
    case engine::TouchPhase::Ended:
      if (*MoveIt) Drop(point);
      break;
    case engine::TouchPhase::Cancelled:
      break;  // held where it is; the next touch that moves takes it on
  }
}

void DragItem::Drop(engine::Vec3 worldPoint) {
  engine::SceneObject& pin = Owner();
  pin.SetLocalPosition(*oldPosition);
  pin.SetRotation(engine::QuatIdentity());

  const engine::Ray ray{{worldPoint.x, worldPoint.y, kRayStartZ}, {0.0f, 0.0f, 1.0f}};
  engine::RaycastHit hit;
  if (engine::physics::Raycast(ray, kRayLength, *layerMask, hit)) {
    DropOnSlot(hit.collider->Owner());
  } else if (isClue) {
    GetRuntime().Destroy(pin);  // dragged off the board
    if (GameFieldController* board = GameFieldController::Instance()) board->canFinishTurn = false;
  }
  MoveIt = false;
}

engine::SceneObject& DragItem::DropOnSlot(engine::SceneObject& slot) {
  engine::Runtime& runtime = GetRuntime();
  // Whatever sat in the slot goes at the end of the frame. Every pin that stays is removed, not only child
  // 0: two pins held together and dropped on one slot must not both stay.
  for (int i = 0; i < slot.ChildCount(); ++i)
    if (!slot.GetChild(i)->IsMarkedForRemoval()) runtime.Destroy(*slot.GetChild(i));

  engine::SceneObject* placed = &Owner();
  if (!isClue) {
    placed = &runtime.Instantiate(Owner(), nullptr, /*keepWorld=*/false);
    placed->GetComponent<DragItem>()->isClue = true;
  }
  placed->SetLocalPosition(kSeat);
  placed->SetRotation(engine::QuatIdentity());
  placed->SetParent(&slot, /*keepWorld=*/false);
  if (auto* renderer = placed->GetComponent<engine::MeshRenderer>()) renderer->castShadows = false;

  if (engine::AudioSource* sound = _AudioPlacePin.Get()) sound->Play();
  if (GameFieldController* board = GameFieldController::Instance()) board->CheckPinsComplete();
  return *placed;
}
