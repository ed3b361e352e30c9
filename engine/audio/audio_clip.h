// AudioClip: a sound held in memory as float samples (mono, or stereo interleaved left/right) at its own
// sample rate. Clips never change once made; sources and the mixer share them through ClipRef.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // samples: frames × channels values, interleaved for stereo. Asserts on 1–2 channels, a positive rate
  // and a sample count that is a whole number of frames.
  AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

  const std::string& Name() const { return _name; }               // for logs
  int Channels() const { return _channels; }                      // 1 or 2
  int SampleRate() const { return _sampleRate; }                  // frames per second
  int Frames() const { return _frames; }                          // samples per channel
  double LengthSeconds() const;                                   // Frames() / SampleRate()
  const std::vector<float>& Samples() const { return _samples; }  // interleaved
  float Sample(int frame, int channel) const;                     // a mono clip answers the same for both channels
  float Peak() const;                                             // largest absolute sample

 private:
  std::string _name;
  int _channels;
  int _sampleRate;
  int _frames;
  std::vector<float> _samples;
};

using ClipRef = std::shared_ptr<const AudioClip>;

// A shared clip, as sources hold them.
ClipRef MakeClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

}  // namespace engine
