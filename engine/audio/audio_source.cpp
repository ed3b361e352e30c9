/*
 * Tracks one current voice id per source and tells the mixer what changed. Play() and Stop()
 * replace the id, while OnFrame() compares volume and pitch with the values last sent. Disabling
 * or destroying the component ends its sound.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_frame_clock.h"
#include "engine/audio/audio_service.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace engine {

void AudioSource::Play() {
  if (!IsInScene() || !IsActiveAndEnabled()) {
    log::Warning("[AudioSource] Can not play a disabled audio source on \"" + Owner().Name() + "\"");
    return;
  }
  if (!clip) {
    log::Warning("[AudioSource] No clip to play on \"" + Owner().Name() + "\"");
    return;
  }
  AudioMixer& mixer = Mixer();
  mixer.Stop(*_voice);
  // Gives 0 when all voices are busy; OnFrame() and IsPlaying() then treat the source as silent
  // until another Play().
  _voice = mixer.Play(clip, outputGroup, {volume, pitch, loop});
  _sentVolume = volume;
  _sentPitch = pitch;
}

void AudioSource::Stop() {
  Mixer().Stop(*_voice);
  _voice = VoiceId{0};
}

bool AudioSource::IsPlaying() const {
  return *_voice != 0 && Mixer().IsPlaying(*_voice);
}

void AudioSource::OnCreate() {
  GetRuntime().GetSystem<AudioFrameClock>();
}

void AudioSource::OnEnable() {
  if (playOnCreate) Play();
}

void AudioSource::OnFrame() {
  // Edits to clip, outputGroup or loop are not sent here; they count from the next Play().
  if (*_voice == 0 || (volume == *_sentVolume && pitch == *_sentPitch)) return;
  Mixer().SetVoice(*_voice, volume, pitch);
  _sentVolume = volume;
  _sentPitch = pitch;
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
}

}  // namespace engine
