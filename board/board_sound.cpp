/*
 * Creates a ready-to-play audio source for one board sound and returns a reference to it.
 */
#include "board/board_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_synth.h"
#include "engine/core/scene_object.h"

engine::Ref<engine::AudioSource> AddBoardSound(engine::SceneObject& object, BoardSound sound, float volume) {
  auto& source = object.AddComponent<engine::AudioSource>();
  // Any value other than RowLanding gets the pin click, so a third sound needs its own case.
  source.clip = sound == BoardSound::RowLanding ? engine::sounds::RowLanding() : engine::sounds::PinClick();
  source.outputGroup = "fx";  // the group whose "fxVolume" the menu's sound switch sets
  source.volume = volume;
  return engine::Ref<engine::AudioSource>(source);
}
