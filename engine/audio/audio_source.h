// AudioSource: plays a clip through a group of the run's mixer (engine/audio/audio_service.h). Its
// fields are what the scene sets; copying the object copies them (the clip is shared, not duplicated),
// while a copy never inherits a playing sound.
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"
#include "engine/core/fresh.h"

namespace engine {

class AudioSource : public ComponentOf<AudioSource> {
 public:
  ClipRef clip;                    // the sound; copies of the object share it
  std::string outputGroup = "fx";  // the mixer group it plays through
  float volume = 1.0f;             // linear gain; changes reach a playing sound within a frame
  float pitch = 1.0f;              // speed factor (2: an octave up and half as long)
  bool loop = false;               // starts over at the end instead of stopping
  bool playOnCreate = false;       // plays whenever it becomes active and enabled (first: at its creation)

  void Play();             // from the start; a sound of this source still playing fades out under it
  void Stop();             // fades out within a few milliseconds
  bool IsPlaying() const;  // until Stop() or the end of a clip that does not loop

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnFrame() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Fresh<VoiceId> _voice{VoiceId{0}};
  Fresh<float> _sentVolume{1.0f};  // what the mixer was last told, to send only changes
  Fresh<float> _sentPitch{1.0f};
};

}  // namespace engine
