// AudioDevice: the sound output. Opens SDL's default playback device (48 kHz, float, stereo; SDL converts
// if the hardware wants otherwise) and lets its callback pull the mix from an AudioMixer. A machine with
// no sound (no server, no card, a driver that fails) gets one warning line and a closed device; the game
// runs on silently.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioMixer;

class AudioDevice {
 public:
  static constexpr int kBufferFrames = 512;  // ~11 ms per callback at 48 kHz

  explicit AudioDevice(AudioMixer& mixer);  // opens and starts; IsOpen() says whether that worked
  ~AudioDevice();                           // stops the callback before the mixer may go
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool IsOpen() const { return _device != 0; }               // sound really goes out
  const std::string& DriverName() const { return _driver; }  // SDL's audio driver ("pulseaudio", "dummy", …)

 private:
  static void Callback(void* userdata, std::uint8_t* stream, int length);  // SDL's audio thread

  AudioMixer& _mixer;
  std::uint32_t _device = 0;  // SDL_AudioDeviceID
  bool _subsystem = false;    // this object holds a reference on SDL's audio subsystem
  std::string _driver;
  std::vector<float> _scratch;  // one buffer, made before the callback can run
};

}  // namespace engine
