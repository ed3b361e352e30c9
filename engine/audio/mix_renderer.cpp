/*
 * Turns mix commands into limited stereo samples. Apply() edits voices and buses between renders;
 * RenderBlock() then sums the active voices into their group's bus, folds the buses down to bus 0
 * and limits the result. Advance() moves the same voices and ramps on without making samples.
 * However a voice ends, it goes through Release(), and its slot may take a new Start only after
 * that. Nothing here locks, so calls must not overlap.
 */
#include "engine/audio/mix_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/assert.h"

namespace engine::detail {

// [SECTION] Ramp

void Ramp::Set(float to, int frames) {
  // Reaching for the current value also cancels a glide that was heading elsewhere.
  if (frames <= 0 || to == value) {
    Jump(to);
    return;
  }
  target = to;
  remaining = frames;
  // From 1 to 0 over 240 frames this is -1/240 per frame. A Set() during a glide starts from the
  // value reached so far, so the level never jumps.
  step = (to - value) / static_cast<float>(frames);
}

float Ramp::Next() {
  if (remaining > 0) {
    value += step;
    if (--remaining == 0) value = target;  // land exactly: a glide to 0 must end in true silence
  }
  return value;
}

// Matches calling Next() that many times, apart from rounding, but in one step.
void Ramp::Skip(int frames) {
  if (remaining <= 0) return;
  if (frames >= remaining) {
    Jump(target);
  } else {
    value += step * static_cast<float>(frames);
    remaining -= frames;
  }
}

// [SECTION] MixRenderer

MixRenderer::MixRenderer(int sampleRate, int maxVoices, int maxGroups, int rampFrames)
    : _sampleRate(sampleRate),
      _rampFrames(rampFrames),
      _voices(static_cast<std::size_t>(maxVoices)),
      _buses(static_cast<std::size_t>(maxGroups)),
      _busSamples(static_cast<std::size_t>(maxGroups) * kBlockFrames * 2, 0.0f),
      _limiter(sampleRate) {
  // Room for one entry per slot, so push_back in Release() never allocates while mixing.
  _released.reserve(static_cast<std::size_t>(maxVoices));
}

double MixRenderer::StepFor(const AudioClip& clip, float pitch) const {
  if (!(pitch > 0.0f)) pitch = 1.0f;  // NaN and non-positive pitches play at the clip's own speed
  pitch = std::clamp(pitch, 1.0f / 16.0f, 16.0f);
  // Clip frames per output frame: a 44100 Hz clip at pitch 2 in a 48000 Hz mix gives 0.91875 × 2 =
  // 1.8375.
  return static_cast<double>(clip.SampleRate()) / static_cast<double>(_sampleRate) * static_cast<double>(pitch);
}

void MixRenderer::Apply(const MixCommand& command) {
  switch (command.kind) {
    case MixCommand::Kind::Start: {
      Voice& voice = _voices[static_cast<std::size_t>(command.index)];
      ENGINE_ASSERT(!voice.active,
                    "MixRenderer: Start on a busy slot; the mixer hands out a slot only after its release");
      // Clears the position, stopping and sounded left by the slot's previous play.
      voice = Voice{};
      voice.active = command.clip != nullptr && command.clip->Frames() > 0;
      voice.id = command.voiceId;
      voice.clip = command.clip;
      const bool groupOk = command.group >= 0 && command.group < static_cast<int>(_buses.size()) &&
                           _buses[static_cast<std::size_t>(command.group)].active;
      // A group that is out of range or not added yet falls back to bus 0, so AddGroup has to be
      // applied before a Start that uses it.
      voice.group = groupOk ? command.group : 0;
      voice.step = voice.active ? StepFor(*command.clip, command.pitch) : 1.0;
      voice.loop = command.loop;
      // Clips begin at (or near) zero, so a voice starts at full volume without a click.
      voice.gain.Jump(std::max(0.0f, command.gain));
      // A null or empty clip never becomes active, yet its slot must still be reported or it would
      // stay taken.
      if (!voice.active) Release(voice, command.index);
      break;
    }
    case MixCommand::Kind::Stop: {
      Voice& voice = _voices[static_cast<std::size_t>(command.index)];
      // The id check keeps a late Stop from ending a newer play that has since taken the same
      // slot.
      if (!voice.active || voice.id != command.voiceId) break;  // already over
      if (!voice.sounded) {
        Release(voice, command.index);  // never heard: nothing to fade
      } else if (!voice.stopping) {
        voice.stopping = true;
        voice.gain.Set(0.0f, _rampFrames);
      }
      break;
    }
    case MixCommand::Kind::SetVoice: {
      Voice& voice = _voices[static_cast<std::size_t>(command.index)];
      // A stopping voice ignores changes: a new glide would replace the fade to 0, and the voice
      // would never reach the silence that releases it.
      if (!voice.active || voice.id != command.voiceId || voice.stopping) break;
      // With 0 as the first argument, std::max turns a NaN gain into 0 as well as a negative one.
      voice.gain.Set(std::max(0.0f, command.gain), _rampFrames);
      voice.step = StepFor(*voice.clip, command.pitch);
      break;
    }
    case MixCommand::Kind::AddGroup: {
      Bus& bus = _buses[static_cast<std::size_t>(command.index)];
      bus.active = true;
      bus.parent = command.group;
      bus.gain.Jump(command.gain);
      break;
    }
    case MixCommand::Kind::SetGroupGain:
      _buses[static_cast<std::size_t>(command.index)].gain.Set(command.gain, _rampFrames);
      break;
  }
}

void MixRenderer::Release(Voice& voice, int slot) {
  voice.active = false;
  voice.clip = nullptr;
  // Holds as long as each slot is released at most once between two calls of ClearReleased().
  ENGINE_ASSERT(_released.size() < _released.capacity(),
                "MixRenderer: a voice slot was released twice; the mixer must not reuse a slot before its release");
  _released.push_back(slot);
}

void MixRenderer::Render(float* interleavedStereo, int frames) {
  while (frames > 0) {
    // A bus buffer holds kBlockFrames frames, so a request for 600 is mixed as 256, 256 and 88.
    const int block = std::min(frames, kBlockFrames);
    RenderBlock(interleavedStereo, block);
    interleavedStereo += 2 * block;
    frames -= block;
  }
}

void MixRenderer::RenderBlock(float* out, int frames) {
  const std::size_t bytes = static_cast<std::size_t>(frames) * 2 * sizeof(float);
  for (std::size_t g = 0; g < _buses.size(); ++g) {
    if (!_buses[g].active) continue;
    _buses[g].hasSignal = false;
    std::memset(BusData(static_cast<int>(g)), 0, bytes);
  }
  for (std::size_t slot = 0; slot < _voices.size(); ++slot)
    if (_voices[slot].active) MixVoice(_voices[slot], static_cast<int>(slot), frames);

  // A child always has a higher index than its parent, so walking down folds every bus into its parent
  // after all of its own children were folded into it.
  for (int g = static_cast<int>(_buses.size()) - 1; g >= 0; --g) {
    Bus& bus = _buses[static_cast<std::size_t>(g)];
    if (!bus.active) continue;
    // A bus without signal, or settled at zero, is not added to its parent, but its glide still
    // moves on so that it ends on time. AtZero() is false during a glide, so a fade in progress is
    // still mixed.
    if (!bus.hasSignal || bus.gain.AtZero()) {
      bus.gain.Skip(frames);
      continue;
    }
    float* samples = BusData(g);
    for (int i = 0; i < frames; ++i) {
      const float gain = bus.gain.Next();
      samples[2 * i] *= gain;
      samples[2 * i + 1] *= gain;
    }
    if (bus.parent < 0) continue;
    Bus& parent = _buses[static_cast<std::size_t>(bus.parent)];
    float* target = BusData(bus.parent);
    for (int i = 0; i < 2 * frames; ++i) target[i] += samples[i];
    parent.hasSignal = true;
  }
  const Bus& root = _buses[0];
  if (root.active && root.hasSignal && !root.gain.AtZero()) {
    std::memcpy(out, BusData(0), bytes);
  } else {
    std::memset(out, 0, bytes);
  }
  // Silent blocks pass through too, which lets an earlier gain reduction recover during silence.
  _limiter.Process(out, frames);
}

void MixRenderer::MixVoice(Voice& voice, int slot, int frames) {
  const AudioClip& clip = *voice.clip;
  const float* samples = clip.Samples().data();
  const int clipFrames = clip.Frames();
  const int channels = clip.Channels();
  const int right = channels - 1;  // a mono clip feeds both sides from its one channel
  float* bus = BusData(voice.group);
  _buses[static_cast<std::size_t>(voice.group)].hasSignal = true;
  voice.sounded = true;

  for (int i = 0; i < frames; ++i) {
    // Position stays below clipFrames at the top of each pass, so this index is in range. The
    // output is interpolated linearly: at position 2.25, between samples 0.4 and 0.8, it is 0.4 +
    // 0.4 × 0.25 = 0.5.
    const int at = static_cast<int>(voice.position);
    const float fraction = static_cast<float>(voice.position - at);
    int next = at + 1;
    if (next >= clipFrames) next = voice.loop ? 0 : -1;  // past the end: towards the loop's start, or silence
    const float* here = samples + at * channels;
    float left = here[0];
    float rightSample = here[right];
    if (fraction > 0.0f) {
      const float nextLeft = next >= 0 ? samples[next * channels] : 0.0f;
      const float nextRight = next >= 0 ? samples[next * channels + right] : 0.0f;
      left += (nextLeft - left) * fraction;
      rightSample += (nextRight - rightSample) * fraction;
    }
    const float gain = voice.gain.Next();
    bus[2 * i] += left * gain;
    bus[2 * i + 1] += rightSample * gain;

    voice.position += voice.step;
    if (voice.position >= clipFrames) {
      if (!voice.loop) {
        Release(voice, slot);
        // The rest of the block gets nothing from this voice; the clip pointer is already null.
        return;
      }
      // The remainder keeps the fraction, so the loop stays in time, and it copes with a step
      // longer than the clip: position 10 in a 3-frame clip becomes 1.
      voice.position = std::fmod(voice.position, static_cast<double>(clipFrames));
    }
    // Only a stopping voice ends at zero gain; one set to volume 0 plays on silently and can be
    // turned up again.
    if (voice.stopping && voice.gain.AtZero()) {
      Release(voice, slot);
      return;
    }
  }
}

void MixRenderer::Advance(int frames) {
  if (frames <= 0) return;
  for (Bus& bus : _buses)
    if (bus.active) bus.gain.Skip(frames);
  for (std::size_t slot = 0; slot < _voices.size(); ++slot) {
    Voice& voice = _voices[slot];
    if (!voice.active) continue;
    voice.sounded = true;
    // No one hears the fade here, so a stopping voice ends at once, however few frames pass.
    if (voice.stopping) {
      Release(voice, static_cast<int>(slot));
      continue;
    }
    voice.gain.Skip(frames);
    const double clipFrames = voice.clip->Frames();
    // All frames are taken in one step: from 900 in a 1000-frame clip, 250 frames at step 1 reach
    // 1150, which loops to 150 or ends the voice.
    voice.position += voice.step * frames;
    if (voice.position < clipFrames) continue;
    if (voice.loop) {
      voice.position = std::fmod(voice.position, clipFrames);
    } else {
      Release(voice, static_cast<int>(slot));
    }
  }
}

int MixRenderer::ActiveVoices() const {
  int count = 0;
  for (const Voice& voice : _voices) count += voice.active ? 1 : 0;
  return count;
}

}  // namespace engine::detail
