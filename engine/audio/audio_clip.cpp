/*
 * Checks a block of samples once, when the clip is made, and derives the frame count that the
 * length and the sample lookup then rely on. MakeClip hands the result out as a shared pointer to
 * const, so its holders can read the clip but not alter it.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>
#include <limits>

#include "engine/core/assert.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : _name(std::move(name)), _channels(channels), _sampleRate(sampleRate), _frames(0), _samples(std::move(samples)) {
  ENGINE_ASSERT(channels == 1 || channels == 2, "AudioClip: give 1 (mono) or 2 (stereo, interleaved) channels");
  ENGINE_ASSERT(sampleRate > 0, "AudioClip: the sample rate must be positive (48000 for the mixer's own rate)");
  ENGINE_ASSERT(_samples.size() % static_cast<std::size_t>(channels) == 0,
                "AudioClip: the sample count must be a whole number of frames (frames × channels)");
  ENGINE_ASSERT(_samples.size() / static_cast<std::size_t>(channels) <= std::size_t{std::numeric_limits<int>::max()},
                "AudioClip: too long; split the sound into shorter clips");
  // Set only after the checks, which rule out a division by zero channels and a count too large
  // for an int. 96000 stereo samples give 48000 frames, or 1 s at 48000 Hz.
  _frames = static_cast<int>(_samples.size() / static_cast<std::size_t>(channels));
}

double AudioClip::LengthSeconds() const {
  return static_cast<double>(_frames) / static_cast<double>(_sampleRate);
}

float AudioClip::Sample(int frame, int channel) const {
  ENGINE_ASSERT(frame >= 0 && frame < _frames, "AudioClip::Sample: frame out of range; test against Frames()");
  // In stereo, frame 3 of channel 1 is index 3 * 2 + 1 = 7; in mono the index is the frame itself.
  const int index = frame * _channels + (_channels == 2 ? channel : 0);
  return _samples[static_cast<std::size_t>(index)];
}

float AudioClip::Peak() const {
  float peak = 0.0f;
  for (float sample : _samples) peak = std::fmax(peak, std::fabs(sample));
  return peak;
}

ClipRef MakeClip(std::string name, int channels, int sampleRate, std::vector<float> samples) {
  return std::make_shared<const AudioClip>(std::move(name), channels, sampleRate, std::move(samples));
}

}  // namespace engine
