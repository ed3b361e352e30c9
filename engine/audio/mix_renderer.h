// MixRenderer: the part of the mixer that runs where the samples are made (SDL's audio thread, or the
// caller of AudioMixer::Render/Advance). It owns the playing voices, the group buses and the limiter, and
// learns of every change only through MixCommand values the mixer hands over. Everything it needs is
// allocated when it is made: mixing never allocates, never locks and never frees a clip.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/limiter.h"

namespace engine::detail {

// One change from the game's side, applied before the next frames are mixed.
struct MixCommand {
  enum class Kind : std::uint8_t { Start, Stop, SetVoice, AddGroup, SetGroupGain };
  Kind kind = Kind::Start;
  int index = 0;                    // voice slot, or group index
  std::uint64_t voiceId = 0;        // the play a voice command belongs to
  const AudioClip* clip = nullptr;  // Start: kept alive by the mixer until the slot is released
  int group = 0;                    // Start: output group; AddGroup: parent (-1 for the root)
  float gain = 1.0f;                // voice volume, or a group's linear gain
  float pitch = 1.0f;               // Start/SetVoice
  bool loop = false;                // Start
};

// A value that glides to its target over a fixed number of frames, so that no change is a step.
struct Ramp {
  float value = 1.0f;   // now
  float target = 1.0f;  // where the glide ends
  float step = 0.0f;    // change per frame
  int remaining = 0;    // frames of glide left

  void Set(float to, int frames);  // starts a glide (frames <= 0: jump)
  void Jump(float to) { value = target = to, step = 0.0f, remaining = 0; }
  float Next();           // the value for the next frame
  void Skip(int frames);  // moves on without producing values
  bool AtZero() const { return remaining == 0 && value == 0.0f; }
};

class MixRenderer {
 public:
  static constexpr int kBlockFrames = 256;  // mixing works in blocks of this many frames

  MixRenderer(int sampleRate, int maxVoices, int maxGroups, int rampFrames);

  void Apply(const MixCommand& command);              // takes effect from the next mixed frame
  void Render(float* interleavedStereo, int frames);  // mixes, limits and writes frames
  void Advance(int frames);                           // the same time passes with no output

  const std::vector<int>& Released() const { return _released; }  // voice slots freed since ClearReleased
  void ClearReleased() { _released.clear(); }
  int ActiveVoices() const;  // voices still sounding (diagnostics, benchmarks)

 private:
  struct Voice {
    bool active = false;
    bool stopping = false;
    bool sounded = false;  // has produced at least one frame
    std::uint64_t id = 0;
    const AudioClip* clip = nullptr;
    int group = 0;
    double position = 0.0;  // in clip frames
    double step = 1.0;      // clip frames per output frame
    bool loop = false;
    Ramp gain;
  };
  struct Bus {
    bool active = false;
    bool hasSignal = false;
    int parent = -1;
    Ramp gain;
  };

  void RenderBlock(float* out, int frames);
  void MixVoice(Voice& voice, int slot, int frames);
  void Release(Voice& voice, int slot);
  double StepFor(const AudioClip& clip, float pitch) const;
  float* BusData(int group) { return _busSamples.data() + static_cast<std::size_t>(group) * kBlockFrames * 2; }

  int _sampleRate;
  int _rampFrames;
  std::vector<Voice> _voices;
  std::vector<Bus> _buses;
  std::vector<float> _busSamples;  // kBlockFrames stereo frames per group
  std::vector<int> _released;      // capacity: one entry per voice slot
  Limiter _limiter;
};

}  // namespace engine::detail
