#include "engine/audio/audio_service.h"

#include "engine/audio/audio_device.h"
#include "engine/audio/sound_synth.h"
#include "engine/core/assert.h"

namespace engine {
namespace {

AudioService* gCurrent = nullptr;

}  // namespace

AudioService::AudioService(AudioOutput output) : _mixer(std::make_unique<AudioMixer>()) {
  ENGINE_ASSERT(!gCurrent, "AudioService: one at a time; keep the app's service and reach it with Mixer()");
  gCurrent = this;
  _deviceLater = output == AudioOutput::DeviceLater;
  if (_deviceLater) {
    _mixer->SetFrameClock(true);
    return;
  }
  // Made now so that the first sound of a scene does not stall its frame.
  sounds::Prepare();
  if (output == AudioOutput::Device) {
    _device = std::make_unique<AudioDevice>(*_mixer);
    if (!_device->IsOpen()) _device.reset();
  }
  // Silent, or Device that failed to open, gives true; an opened device or Offline gives false.
  _mixer->SetFrameClock(output != AudioOutput::Offline && !_device);
}

void AudioService::OpenDevice() {
  // The flag allows one pass, so a repeated call, or one after CloseDevice(), does nothing.
  if (!_deviceLater) return;
  _deviceLater = false;
  sounds::Prepare();
  _device = std::make_unique<AudioDevice>(*_mixer);
  if (!_device->IsOpen()) _device.reset();
  _mixer->SetFrameClock(!_device);
}

AudioService::~AudioService() {
  _device.reset();
  gCurrent = nullptr;
}

bool AudioService::HasDevice() const {
  return _device != nullptr;
}

void AudioService::CloseDevice() {
  _deviceLater = false;  // nor opened later
  _device.reset();       // the mixer stays: nothing pulls from it any more
}

AudioService* AudioService::Current() {
  return gCurrent;
}

AudioMixer& Mixer() {
  if (gCurrent) return gCurrent->GetMixer();
  static AudioMixer& standIn = []() -> AudioMixer& {
    static AudioMixer mixer;
    mixer.SetFrameClock(true);
    return mixer;
  }();
  return standIn;
}

}  // namespace engine
