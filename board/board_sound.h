// The board's two sounds, the landing of a turn row and the click of a placed pin, played through the
// mixer's "fx" group. They live in a unit of their own because engine/audio and engine/animation both
// declare engine::ClipRef: no source file may include both, and the board controller needs the animator.
#pragma once

#include "engine/core/ref.h"

namespace engine {
class AudioSource;
class CopyMap;
class SceneObject;
}  // namespace engine

enum class BoardSound { RowLanding, PinClick };  // a turn row lands; a pin clicks into a guess slot

// An audio source on object for one of the board's sounds, through the "fx" group.
engine::Ref<engine::AudioSource> AddBoardSound(engine::SceneObject& object, BoardSound sound, float volume);
void PlayBoardSound(const engine::Ref<engine::AudioSource>& source);       // plays it when it is live
bool IsBoardSoundPlaying(const engine::Ref<engine::AudioSource>& source);  // a live source that plays now
void RemapBoardSound(const engine::CopyMap& map, engine::Ref<engine::AudioSource>& source);  // into a copied tree
