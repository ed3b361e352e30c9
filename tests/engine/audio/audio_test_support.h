// Clips with known samples and a way to read the mix back, for the audio tests.
#pragma once

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"

namespace engine::test {

// Every frame holds the same value: the mix then shows each gain as a plain number.
inline ClipRef ConstantClip(float value, int frames, int sampleRate = AudioMixer::kSampleRate) {
  return MakeClip("constant", 1, sampleRate, std::vector<float>(static_cast<std::size_t>(frames), value));
}

inline ClipRef StereoConstantClip(float left, float right, int frames) {
  std::vector<float> samples;
  for (int i = 0; i < frames; ++i) samples.insert(samples.end(), {left, right});
  return MakeClip("stereo constant", 2, AudioMixer::kSampleRate, std::move(samples));
}

// A mono sine of the given amplitude, for checks that compare the mix with the clip sample by sample.
inline ClipRef SineClip(float amplitude, double frequency, int frames) {
  std::vector<float> samples(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i)
    samples[static_cast<std::size_t>(i)] =
        amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * i / AudioMixer::kSampleRate));
  return MakeClip("sine", 1, AudioMixer::kSampleRate, std::move(samples));
}

// Interleaved stereo frames of the mix.
struct Mix {
  std::vector<float> samples;
  int Frames() const { return static_cast<int>(samples.size() / 2); }
  float Left(int frame) const { return samples[static_cast<std::size_t>(2 * frame)]; }
  float Right(int frame) const { return samples[static_cast<std::size_t>(2 * frame + 1)]; }
};

inline Mix RenderMix(AudioMixer& mixer, int frames) {
  Mix mix;
  mix.samples.resize(static_cast<std::size_t>(frames) * 2, -99.0f);  // -99: anything left unwritten shows
  mixer.Render(mix.samples.data(), frames);
  return mix;
}

}  // namespace engine::test
