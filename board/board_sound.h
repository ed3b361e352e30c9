// The board's two sounds, the landing of a turn row and the click of a placed pin: which clip each plays and
// through which mixer group ("fx", whose volume the menu's sound switch sets), in one place for the scene
// builder. The board controller and the pins play the sources they are given.
#pragma once

#include "engine/core/ref.h"

namespace engine {
class AudioSource;
class SceneObject;
}  // namespace engine

enum class BoardSound { RowLanding, PinClick };  // a turn row lands; a pin clicks into a guess slot

// An audio source on object for one of the board's sounds, through the "fx" group.
engine::Ref<engine::AudioSource> AddBoardSound(engine::SceneObject& object, BoardSound sound, float volume);
