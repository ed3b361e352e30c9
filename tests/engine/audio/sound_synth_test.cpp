#include "engine/audio/sound_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/decibels.h"

namespace engine {
namespace {

// Energy of one channel at one frequency (Goertzel) over frames [first, last), to tell a bright tick
// from a low thunk. last -1: to the end.
double EnergyAt(const AudioClip& clip, int channel, double frequency, int first = 0, int last = -1) {
  if (last < 0) last = clip.Frames();
  const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * frequency / clip.SampleRate());
  double previous = 0.0;
  double beforePrevious = 0.0;
  for (int i = first; i < last; ++i) {
    const double current = static_cast<double>(clip.Sample(i, channel)) + coefficient * previous - beforePrevious;
    beforePrevious = previous;
    previous = current;
  }
  return previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
}

// The most energy within half a hertz of frequency: a pad's two detuned voices can cancel at their centre.
double PeakEnergyNear(const AudioClip& clip, double frequency, int first, int last) {
  double peak = 0.0;
  for (double f = frequency - 0.5; f <= frequency + 0.5; f += 0.1)
    peak = std::max(peak, EnergyAt(clip, 0, f, first, last));
  return peak;
}

struct SoundCase {
  const char* name;
  ClipRef (*synthesize)();
  const ClipRef& (*shared)();
  int channels;
  double minSeconds;
  double maxSeconds;
};

const SoundCase kSounds[] = {
    {"pin click", &sounds::SynthesizePinClick, &sounds::PinClick, 1, 0.040, 0.080},
    {"row landing", &sounds::SynthesizeRowLanding, &sounds::RowLanding, 1, 0.150, 0.250},
    {"music loop", &sounds::SynthesizeMusicLoop, &sounds::MusicLoop, 2, 8.0, 16.0},
};

TEST(SoundSynth, ClipsAreCleanShortEnoughAndNeverClip) {
  const float ceiling = DecibelsToGain(-1.0f);
  for (const SoundCase& sound : kSounds) {
    SCOPED_TRACE(sound.name);
    const ClipRef clip = sound.synthesize();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), sound.channels);
    EXPECT_EQ(clip->SampleRate(), 48000);
    EXPECT_GE(clip->LengthSeconds(), sound.minSeconds);
    EXPECT_LE(clip->LengthSeconds(), sound.maxSeconds);
    EXPECT_LE(clip->Peak(), ceiling);
    EXPECT_GT(clip->Peak(), DecibelsToGain(-20.0f)) << "audible";
    for (int channel = 0; channel < clip->Channels(); ++channel) {
      double sum = 0.0;
      for (int i = 0; i < clip->Frames(); ++i) sum += static_cast<double>(clip->Sample(i, channel));
      EXPECT_LT(std::fabs(sum / clip->Frames()), 1e-4) << "DC offset, channel " << channel;
      // Silent edges: no click when the sound starts, ends, or (for the loop) wraps around.
      EXPECT_LT(std::fabs(clip->Sample(0, channel)), 1e-3f) << "channel " << channel;
      EXPECT_LT(std::fabs(clip->Sample(clip->Frames() - 1, channel)), 1e-3f) << "channel " << channel;
      // And they rise from and fall to silence over several frames instead of jumping.
      for (int i = 0; i < 4; ++i) {
        EXPECT_LT(std::fabs(clip->Sample(i, channel)), 0.02f) << "start, frame " << i;
        EXPECT_LT(std::fabs(clip->Sample(clip->Frames() - 1 - i, channel)), 0.02f) << "end, frame -" << i;
      }
    }
  }
}

TEST(SoundSynth, SynthesisIsDeterministicAndTheSharedClipsAreMadeOnce) {
  for (const SoundCase& sound : kSounds) {
    SCOPED_TRACE(sound.name);
    EXPECT_EQ(sound.synthesize()->Samples(), sound.synthesize()->Samples());
    EXPECT_EQ(sound.shared().get(), sound.shared().get());
    EXPECT_EQ(sound.shared()->Samples(), sound.synthesize()->Samples());
  }
}

TEST(SoundSynth, TheClickIsBrightTheLandingIsLowAndTheMusicIsTonal) {
  const ClipRef click = sounds::PinClick();
  EXPECT_GT(EnergyAt(*click, 0, 2400.0), 10.0 * EnergyAt(*click, 0, 150.0));
  const ClipRef landing = sounds::RowLanding();
  EXPECT_GT(EnergyAt(*landing, 0, 110.0), 10.0 * EnergyAt(*landing, 0, 2400.0));
  // The loop's pad holds C3 (130.8 Hz) through its first bar; a quarter tone away there is far less.
  const ClipRef music = sounds::MusicLoop();
  const int barStart = 48000 / 2;
  const int barEnd = barStart + 2 * 48000;
  EXPECT_GT(PeakEnergyNear(*music, 130.81, barStart, barEnd), 20.0 * PeakEnergyNear(*music, 134.65, barStart, barEnd));
  // Panned voices: the two sides differ.
  double difference = 0.0;
  for (int i = 0; i < music->Frames(); i += 7)
    difference += static_cast<double>(std::fabs(music->Sample(i, 0) - music->Sample(i, 1)));
  EXPECT_GT(difference, 1.0);
}

}  // namespace
}  // namespace engine
