// AudioMixer: the one mixer of the run. Sounds play as voices through named groups ("Master", with "fx"
// and "music" under it); each group's volume can be exposed as a named parameter in decibels, as the
// menu's sound switch sets "fxVolume" to 0 dB (on) or -80 dB (off). Volume changes glide over a few
// milliseconds, so switching never clicks.
//
// [SECTION] Threads
// Everything but Render() belongs to the game's thread. Render() runs where the samples are needed (the
// audio device's callback, or a test). The two sides share only a command list and a list of finished
// voice slots, each swapped or copied under a mutex held for a few instructions; the mix itself runs
// outside the lock and allocates nothing. A voice's clip is kept alive on the game's side until the
// mixing side has reported the voice finished, so the audio thread never frees memory.
//
// [SECTION] Time without a device
// With no device nothing calls Render(). A mixer on the frame clock (SetFrameClock(true)) is moved on by
// the frame loop instead (AudioFrameClock), so sounds still start, run for their length and end.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mix_renderer.h"

namespace engine {

using VoiceId = std::uint64_t;  // one play of a clip; 0 is no voice

struct VoiceSettings {
  float volume = 1.0f;  // linear gain; 1 plays the clip as it is
  float pitch = 1.0f;   // speed factor (2: an octave up, half as long)
  bool loop = false;    // start over at the end instead of stopping
};

class AudioMixer {
 public:
  static constexpr int kSampleRate = 48000;      // of the mix and of the device
  static constexpr int kMaxVoices = 64;          // sounds playing at once
  static constexpr int kMaxGroups = 16;          // groups, "Master" included
  static constexpr float kRampSeconds = 0.005f;  // how long a volume change takes

  AudioMixer();  // groups "Master", "fx" and "music"; parameters "masterVolume", "fxVolume", "musicVolume"
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // [SECTION] groups and exposed parameters
  void AddGroup(std::string name, std::string_view parent = "Master");  // at 0 dB; asserts on misuse
  bool HasGroup(std::string_view name) const;                           // a group of that name exists
  void ExposeVolume(std::string parameter, std::string_view group);     // names a group's volume in dB
  // Sets an exposed parameter in dB, clamped to -80..+20 (-80: silent). False, with a warning, for an
  // unknown name or a value that is not a number; nothing changes then.
  bool SetFloat(std::string_view name, float decibels);
  bool GetFloat(std::string_view name, float& decibels) const;  // false (value untouched) for unknown names

  // [SECTION] voices
  // Starts clip through group (an unknown group plays through "Master", with a warning). Returns 0 when
  // all kMaxVoices are busy (one warning until a voice is free again).
  VoiceId Play(ClipRef clip, std::string_view group, VoiceSettings settings = {});
  void Stop(VoiceId voice);                                 // fades out over kRampSeconds; unknown ids are ignored
  void SetVoice(VoiceId voice, float volume, float pitch);  // changes a playing voice (volume glides)
  bool IsPlaying(VoiceId voice);                            // false once stopped or played to its end
  int PlayingCount();                                       // voices playing now

  // [SECTION] output
  void Render(float* interleavedStereo, int frames);           // the next frames of the mix, limited to -1 dBFS
  void Advance(int frames);                                    // lets frames pass with no output (no device)
  void SetFrameClock(bool enabled) { _frameClock = enabled; }  // the frame loop drives time (no device)
  bool UsesFrameClock() const { return _frameClock; }          // whether the frame loop drives time
  void AdvanceFrameClock(double seconds);                      // the frame loop's hook; nothing unless UsesFrameClock()

 private:
  struct Group {
    std::string name;
    int parent;
    float decibels;
  };
  struct Parameter {
    std::string name;
    int group;
  };
  struct VoiceRecord {
    VoiceId id = 0;
    ClipRef clip;          // held until the mixing side released the slot
    bool busy = false;     // the slot belongs to a play the mixing side has not released yet
    bool playing = false;  // as the game sees it: cleared by Stop() at once
  };

  int FindGroup(std::string_view name) const;
  const Parameter* FindParameter(std::string_view name) const;
  VoiceRecord* FindVoice(VoiceId voice);
  void Push(const detail::MixCommand& command);
  void CollectReleased();  // game side: frees the slots the mixing side has finished with
  void PublishReleased();  // mixing side
  void TakeCommands();     // mixing side

  // game side
  std::vector<Group> _groups;
  std::vector<Parameter> _parameters;
  std::vector<VoiceRecord> _records;
  bool _frameClock = false;
  bool _warnedBusy = false;
  std::vector<std::string> _warnedGroups;  // unknown group names already reported
  double _frameClockRemainder = 0.0;

  // shared, under _mutex
  std::mutex _mutex;
  std::vector<detail::MixCommand> _pending;
  std::vector<int> _releasedShared;

  // mixing side
  std::vector<detail::MixCommand> _applying;
  std::unique_ptr<detail::MixRenderer> _renderer;
  std::atomic<bool> _mixing{false};
};

}  // namespace engine
