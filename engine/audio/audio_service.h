// AudioService: owns the run's mixer and its output. The app makes one at start and keeps it for the
// whole run, across scene loads; Mixer() reaches its mixer from anywhere.
//
//   engine::AudioService audio;                 // in main(), before the first scene
//   engine::Mixer().SetFloat("fxVolume", -80);  // the menu's sound switch
//
// Without a service (tests of other folders), Mixer() is a silent stand-in on the frame clock.
#pragma once

#include <memory>

#include "engine/audio/audio_mixer.h"

namespace engine {

class AudioDevice;

enum class AudioOutput {
  Device,   // SDL's playback device; silent on the frame clock when there is none
  Silent,   // no device: the frame loop moves sounds on, so they still end on time
  Offline,  // no device and no clock: the caller renders the mix (tests)
  // As Device, once OpenDevice() is called (a page: after its first frame, where opening the browser's audio and
  // making the sounds on the one thread would delay it); silent on the frame clock until then.
  DeviceLater,
};

class AudioService {
 public:
  explicit AudioService(AudioOutput output = AudioOutput::Device);  // one at a time; synthesises the sounds
  ~AudioService();
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;

  AudioMixer& GetMixer() { return *_mixer; }  // the run's mixer
  bool HasDevice() const;                     // sound really goes out
  void CloseDevice();                         // no sound from now on (a browser tab another tab took over from)
  void OpenDevice();                          // a DeviceLater service's device, and its sounds made; once

  static AudioService* Current();  // the live service, or nullptr

 private:
  std::unique_ptr<AudioMixer> _mixer;  // made first, gone last: the device's callback reads it
  std::unique_ptr<AudioDevice> _device;
  bool _deviceLater = false;  // OpenDevice() has yet to open it
};

AudioMixer& Mixer();  // the live service's mixer, or the stand-in

}  // namespace engine
