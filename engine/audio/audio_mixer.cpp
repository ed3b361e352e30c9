/*
 * Splits sound mixing between a game side, which keeps the groups, parameters and voice records,
 * and a renderer, which does the mixing. Calls on the game side queue commands; Render or Advance
 * takes the whole queue, runs the renderer and hands finished slots back, and a later Play,
 * IsPlaying or PlayingCount collects them. The mutex guards only the two lists that cross over,
 * the pending commands and the released slots. Records and groups are used without it, so the
 * game-side calls belong on one thread.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/decibels.h"
#include "engine/core/assert.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// An id is serial * 256 + slot: serial 5 in slot 3 gives 1283, and its low 8 bits give the 3 back.
// The assert below keeps every slot number within those bits.
constexpr int kSlotBits = 8;  // the low bits of a VoiceId name its slot
static_assert(AudioMixer::kMaxVoices <= (1 << kSlotBits));

// Ids count across every mixer of the process, so an id kept past a mixer's life never names a voice
// of the next one.
std::atomic<std::uint64_t> gNextVoiceSerial{1};

constexpr std::size_t kCommandCapacity = 512;  // before the game side's list grows (on its own thread)

}  // namespace

AudioMixer::AudioMixer()
    : _records(kMaxVoices),
      _renderer(std::make_unique<detail::MixRenderer>(kSampleRate, kMaxVoices, kMaxGroups,
                                                      static_cast<int>(kRampSeconds * kSampleRate))) {
  _pending.reserve(kCommandCapacity);
  _applying.reserve(kCommandCapacity);
  _releasedShared.reserve(kMaxVoices);
  // The root is added by hand because AddGroup insists on an existing parent. It has to be group
  // 0, which Play falls back to, and its 0 dB matches the gain of 1 sent to the renderer.
  _groups.push_back({"Master", -1, 0.0f});
  Push({.kind = detail::MixCommand::Kind::AddGroup, .index = 0, .group = -1, .gain = 1.0f});
  AddGroup("fx");
  AddGroup("music");
  ExposeVolume("masterVolume", "Master");
  ExposeVolume("fxVolume", "fx");
  ExposeVolume("musicVolume", "music");
}

AudioMixer::~AudioMixer() = default;

// [SECTION] groups and exposed parameters

int AudioMixer::FindGroup(std::string_view name) const {
  for (std::size_t i = 0; i < _groups.size(); ++i)
    if (_groups[i].name == name) return static_cast<int>(i);
  return -1;
}

bool AudioMixer::HasGroup(std::string_view name) const {
  return FindGroup(name) >= 0;
}

void AudioMixer::AddGroup(std::string name, std::string_view parent) {
  ENGINE_ASSERT(FindGroup(name) < 0, "AudioMixer::AddGroup: that group exists already; give each group its own name");
  const int parentIndex = FindGroup(parent);
  ENGINE_ASSERT(parentIndex >= 0, "AudioMixer::AddGroup: unknown parent; add the parent group first");
  ENGINE_ASSERT(static_cast<int>(_groups.size()) < kMaxGroups,
                "AudioMixer::AddGroup: too many groups; raise AudioMixer::kMaxGroups");
  // Parents always come first, which is what lets the mixing side fold buses in one pass.
  const int index = static_cast<int>(_groups.size());
  _groups.push_back({std::move(name), parentIndex, 0.0f});
  Push({.kind = detail::MixCommand::Kind::AddGroup, .index = index, .group = parentIndex, .gain = 1.0f});
}

// Only ties a name to a group index; the group's volume stays as it is. Two parameters on one
// group would read and write the same value.
void AudioMixer::ExposeVolume(std::string parameter, std::string_view group) {
  ENGINE_ASSERT(FindParameter(parameter) == nullptr,
                "AudioMixer::ExposeVolume: that parameter is exposed already; pick another name");
  const int index = FindGroup(group);
  ENGINE_ASSERT(index >= 0, "AudioMixer::ExposeVolume: unknown group; AddGroup it first");
  _parameters.push_back({std::move(parameter), index});
}

// The pointer leads into _parameters, so it holds only until the next ExposeVolume, which may move
// the list.
const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
  for (const Parameter& parameter : _parameters)
    if (parameter.name == name) return &parameter;
  return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
  const Parameter* parameter = FindParameter(name);
  if (!parameter) {
    log::Warning("[AudioMixer] No exposed parameter named \"" + std::string(name) + "\"");
    return false;
  }
  // Tested before the clamp, which would let NaN through because every comparison with it is
  // false.
  if (std::isnan(decibels)) {
    log::Warning("[AudioMixer] \"" + std::string(name) + "\" set to a value that is not a number; kept as it was");
    return false;
  }
  decibels = std::clamp(decibels, kSilentDecibels, kMaxDecibels);
  Group& group = _groups[static_cast<std::size_t>(parameter->group)];
  // The clamped value is what GetFloat reports, at once, while the gain waits in the queue for the
  // next Render or Advance.
  group.decibels = decibels;
  Push({.kind = detail::MixCommand::Kind::SetGroupGain, .index = parameter->group, .gain = DecibelsToGain(decibels)});
  return true;
}

// An unknown name leaves the caller's variable untouched and, unlike in SetFloat, logs nothing.
bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
  const Parameter* parameter = FindParameter(name);
  if (!parameter) return false;
  decibels = _groups[static_cast<std::size_t>(parameter->group)].decibels;
  return true;
}

// [SECTION] voices

void AudioMixer::Push(const detail::MixCommand& command) {
  std::lock_guard lock(_mutex);
  _pending.push_back(command);
}

// A slot becomes free only here, so a voice that has run out still counts as playing until one of
// the callers collects it.
void AudioMixer::CollectReleased() {
  std::lock_guard lock(_mutex);
  for (int slot : _releasedShared) {
    VoiceRecord& record = _records[static_cast<std::size_t>(slot)];
    record.busy = false;
    record.playing = false;
    record.clip.reset();  // here, on the game's thread: the last owner may free the clip
  }
  _releasedShared.clear();
}

AudioMixer::VoiceRecord* AudioMixer::FindVoice(VoiceId voice) {
  if (voice == 0) return nullptr;
  // The slot comes from the id's low bits, and the remainder keeps a made-up id inside the list.
  // Comparing the full id then turns away old ones: once slot 3 is reused with serial 9 its id is
  // 2307, and 1283 finds nothing.
  VoiceRecord& record = _records[static_cast<std::size_t>(voice & ((1u << kSlotBits) - 1u)) % _records.size()];
  return record.busy && record.id == voice ? &record : nullptr;
}

VoiceId AudioMixer::Play(ClipRef clip, std::string_view group, VoiceSettings settings) {
  ENGINE_ASSERT(clip, "AudioMixer::Play: no clip; check the source's clip before playing");
  // Collected first, so that slots which ended since the last call can be used for this sound.
  CollectReleased();
  int groupIndex = FindGroup(group);
  if (groupIndex < 0) {
    if (std::find(_warnedGroups.begin(), _warnedGroups.end(), group) == _warnedGroups.end()) {
      _warnedGroups.emplace_back(group);  // once per name: a scene with a wrong name plays it often
      log::Warning("[AudioMixer] No group named \"" + std::string(group) + "\"; \"" + clip->Name() +
                   "\" and every later sound for it play through \"Master\"");
    }
    groupIndex = 0;
  }
  auto free = std::find_if(_records.begin(), _records.end(), [](const VoiceRecord& r) { return !r.busy; });
  if (free == _records.end()) {
    if (!_warnedBusy)  // one line per overload, not one per dropped sound
      log::Warning("[AudioMixer] All " + std::to_string(kMaxVoices) + " voices are busy; \"" + clip->Name() +
                   "\" and any further sounds are not played until one ends");
    _warnedBusy = true;
    // 0 is never a real id, since serials start at 1, so the caller can pass it to Stop, SetVoice
    // or IsPlaying without effect.
    return 0;
  }
  _warnedBusy = false;
  const int slot = static_cast<int>(free - _records.begin());
  const VoiceId id = (gNextVoiceSerial.fetch_add(1) << kSlotBits) | static_cast<VoiceId>(slot);
  // The command carries a bare pointer, so the record must own the clip until the renderer
  // releases the slot. Queue it before the record is filled: that step moves the clip away and
  // would leave get() with null.
  Push({.kind = detail::MixCommand::Kind::Start,
        .index = slot,
        .voiceId = id,
        .clip = clip.get(),
        .group = groupIndex,
        .gain = settings.volume,
        .pitch = settings.pitch,
        .loop = settings.loop});
  *free = {id, std::move(clip), true, true};
  return id;
}

void AudioMixer::Stop(VoiceId voice) {
  VoiceRecord* record = FindVoice(voice);
  if (!record || !record->playing) return;
  // The voice stops counting as playing at once, but its slot stays busy and keeps the clip,
  // because the renderer may still be reading it. A second Stop or a later SetVoice is ignored.
  record->playing = false;
  Push({.kind = detail::MixCommand::Kind::Stop, .index = static_cast<int>(record - _records.data()), .voiceId = voice});
}

void AudioMixer::SetVoice(VoiceId voice, float volume, float pitch) {
  VoiceRecord* record = FindVoice(voice);
  if (!record || !record->playing) return;
  Push({.kind = detail::MixCommand::Kind::SetVoice,
        .index = static_cast<int>(record - _records.data()),
        .voiceId = voice,
        .gain = volume,
        .pitch = pitch});
}

bool AudioMixer::IsPlaying(VoiceId voice) {
  CollectReleased();
  const VoiceRecord* record = FindVoice(voice);
  return record && record->playing;
}

int AudioMixer::PlayingCount() {
  CollectReleased();
  return static_cast<int>(
      std::count_if(_records.begin(), _records.end(), [](const VoiceRecord& r) { return r.playing; }));
}

// [SECTION] output

void AudioMixer::TakeCommands() {
  {
    std::lock_guard lock(_mutex);
    // _applying was emptied at the end of the previous call, so the game side gets an empty list
    // back. The commands are applied after the lock is released, and Push waits for no more than
    // the swap.
    _pending.swap(_applying);  // both keep their capacity: no allocation on this side
  }
  for (const detail::MixCommand& command : _applying) _renderer->Apply(command);
  _applying.clear();
}

void AudioMixer::PublishReleased() {
  // The renderer's own list belongs to the mixing side, so it can be tested without the lock,
  // which is skipped when no voice has ended.
  if (_renderer->Released().empty()) return;
  std::lock_guard lock(_mutex);
  for (int slot : _renderer->Released()) _releasedShared.push_back(slot);
  _renderer->ClearReleased();
}

// Commands go in before mixing, so a sound queued by now is part of this block, and slots are
// published after it, so a voice that ends here is reported in the same call.
void AudioMixer::Render(float* interleavedStereo, int frames) {
  ENGINE_ASSERT(!_mixing.exchange(true),
                "AudioMixer::Render/Advance from two threads at once: only the device may drive a mixer it plays");
  TakeCommands();
  _renderer->Render(interleavedStereo, frames);
  PublishReleased();
  _mixing.store(false);
}

// Takes the same steps as Render but produces no samples, so voices still start, end and give
// their slots back without an output.
void AudioMixer::Advance(int frames) {
  ENGINE_ASSERT(!_mixing.exchange(true),
                "AudioMixer::Render/Advance from two threads at once: only the device may drive a mixer it plays");
  TakeCommands();
  _renderer->Advance(frames);
  PublishReleased();
  _mixing.store(false);
}

void AudioMixer::AdvanceFrameClock(double seconds) {
  // Written as a negated test so that NaN is turned away along with zero and negative steps.
  if (!_frameClock || !(seconds > 0.0)) return;
  // The fraction of a frame is carried over so that rounding does not slow the sounds down. Two
  // steps of 0.0101 s are 484.8 frames each: the first advances 484 and keeps 0.8, the second
  // makes 485.6, advances 485 and keeps 0.6.
  _frameClockRemainder += seconds * kSampleRate;
  const double whole = std::floor(_frameClockRemainder);
  _frameClockRemainder -= whole;
  Advance(static_cast<int>(whole));
}

}  // namespace engine
