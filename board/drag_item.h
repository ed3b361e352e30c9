// DragItem: a pin the player drags with a finger: a palette pin (isClue false) or a placed pin (isClue
// true, a copy a drop left in a guess slot). Each pin reads the first game touch every frame on its own: a
// touch that begins inside the pin's collider bounds picks it up and tilts it, the pin follows the finger
// lifted towards the viewer, and when the finger lifts the pin goes home and the guess slot under the finger
// (a collider on layer 9) takes it: a palette pin leaves a copy, a placed pin moves there; what sat in the
// slot is removed. A placed pin let go away from every slot is taken off the board.
#pragma once

#include "engine/core/component.h"
#include "engine/core/fresh.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {
class AudioSource;  // engine/audio/audio_source.h
}  // namespace engine

class DragItem : public engine::ComponentOf<DragItem> {
 public:
  static constexpr int kSlotLayerMask = 512;                   // layer 9 alone: the guess slots
  static constexpr float kTiltDegrees = 45.0f;                 // about kTiltAxis, while held
  static constexpr engine::Vec3 kTiltAxis{1.0f, -1.0f, 0.0f};  // world axis of the tilt
  static constexpr engine::Vec3 kLift{0.0f, 0.0f, -0.5f};      // a held pin's offset from the finger's point
  static constexpr float kRayStartZ = -5.0f;                   // the drop ray: from z = -5 along +z
  static constexpr float kRayLength = 5.0f;                    // up to the plane of the touches, z = 0
  static constexpr engine::Vec3 kSeat{0.0f, -0.0005f, 0.2f};   // a pin's local position in its slot

  bool isClue = false;                              // false: a palette pin; true: a pin placed in a slot
  engine::Ref<engine::AudioSource> _AudioPlacePin;  // played when the pin lands in a slot

  bool IsHeld() const { return *MoveIt; }                     // held by the finger
  engine::Vec3 RestPosition() const { return *oldPosition; }  // local position taken on its first frame

  // Puts this pin in slot as a drop there does: replaces the slot's pin, copies a palette pin (or moves a
  // placed one), plays the sound and has the board recompute its completeness flag. Returns the pin now in
  // the slot. The desktop keys use it too.
  engine::SceneObject& DropOnSlot(engine::SceneObject& slot);

 protected:
  void OnFirstFrame() override;  // the layer mask and the rest position
  void OnFrame() override;       // the first touch: pick up, follow, drop

 private:
  void Drop(engine::Vec3 worldPoint);
  bool Contains(engine::Vec3 worldPoint) const;  // inside the sphere collider's world bounds

  engine::Fresh<engine::Vec3> oldPosition{engine::Vec3(0.0f)};
  engine::Fresh<bool> MoveIt{false};
  engine::Fresh<int> layerMask{kSlotLayerMask};
};
