#include "engine/audio/audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"

namespace engine {
namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// Without a sound card ALSA writes its own lines to stderr (eight of them) while SDL tries it, before SDL reports
// the failure that the warning below gives once. The library's error handler is state of the process: set on the
// copy SDL loads by the same name, it holds for SDL's calls too (the handle stays open for that).
void QuietAlsa() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  static const bool quiet = [] {
    void* library = dlopen("libasound.so.2", RTLD_NOW);
    if (!library) return false;  // no ALSA here: nothing to quieten
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto setHandler = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"));
    return setHandler && setHandler(&IgnoreAlsaError) == 0;
  }();
  (void)quiet;
#endif
}

}  // namespace

AudioDevice::AudioDevice(AudioMixer& mixer) : _mixer(mixer) {
  _scratch.resize(static_cast<std::size_t>(kBufferFrames) * 2);
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::Warning(std::string("[AudioDevice] No audio output (") + SDL_GetError() + "); the game runs without sound");
    return;
  }
  _subsystem = true;
  if (const char* driver = SDL_GetCurrentAudioDriver()) _driver = driver;

  SDL_AudioSpec wanted{};
  wanted.freq = AudioMixer::kSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = static_cast<Uint16>(kBufferFrames);
  wanted.callback = &AudioDevice::Callback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // No allowed changes: SDL converts to whatever the hardware takes, so the mix is always 48 kHz stereo.
  _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (_device == 0) {
    log::Warning(std::string("[AudioDevice] No audio output (") + SDL_GetError() + "); the game runs without sound");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _subsystem = false;
    return;
  }
  log::Info("[AudioDevice] Sound through \"" + _driver + "\" at " + std::to_string(AudioMixer::kSampleRate) +
            " Hz, stereo");
  SDL_PauseAudioDevice(_device, 0);
}

AudioDevice::~AudioDevice() {
  if (_device != 0) SDL_CloseAudioDevice(_device);  // waits for a running callback to return
  if (_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Callback(void* userdata, std::uint8_t* stream, int length) {
  auto& self = *static_cast<AudioDevice*>(userdata);
  const int frameBytes = static_cast<int>(2 * sizeof(float));
  int frames = length / frameBytes;
  while (frames > 0) {
    const int chunk = std::min(frames, kBufferFrames);
    self._mixer.Render(self._scratch.data(), chunk);
    const std::size_t bytes = static_cast<std::size_t>(chunk * frameBytes);
    std::memcpy(stream, self._scratch.data(), bytes);
    stream += bytes;
    frames -= chunk;
  }
}

}  // namespace engine
