#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

#include "engine/audio/limiter.h"
#include "engine/core/log.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/utility/desktop_only.h"

namespace engine {
namespace {

using test::ConstantClip;
using test::RenderMix;
using test::StereoConstantClip;

constexpr int kRampFrames = 240;  // AudioMixer::kRampSeconds at 48 kHz
constexpr int kLong = AudioMixer::kSampleRate * 2;

// The fx sound on the left only, the music on the right only: each channel shows one group's level.
class MixerGroups : public testing::Test {
 protected:
  void SetUp() override {
    _fx = _mixer.Play(StereoConstantClip(0.5f, 0.0f, kLong), "fx", {.loop = true});
    _music = _mixer.Play(StereoConstantClip(0.0f, 0.25f, kLong), "music", {.loop = true});
  }
  // The level of both channels once any glide is over.
  std::pair<float, float> SettledLevels() {
    const test::Mix mix = RenderMix(_mixer, 1024);
    const float left = mix.Left(mix.Frames() - 1);
    const float right = mix.Right(mix.Frames() - 1);
    for (int i = kRampFrames; i < mix.Frames(); ++i) {
      EXPECT_EQ(mix.Left(i), left) << "frame " << i;
      EXPECT_EQ(mix.Right(i), right) << "frame " << i;
    }
    return {left, right};
  }

  AudioMixer _mixer;
  VoiceId _fx = 0;
  VoiceId _music = 0;
};

TEST_F(MixerGroups, ExposedVolumesScaleTheirGroupAndItsChildrenOnly) {
  struct Row {
    const char* parameter;
    float decibels;
    float fxLevel;     // left channel
    float musicLevel;  // right channel
  };
  const Row rows[] = {
      {"fxVolume", 0.0f, 0.5f, 0.25f},    // as the scene starts
      {"fxVolume", -80.0f, 0.0f, 0.25f},  // the menu's sound switch off: fx silent, music untouched
      {"fxVolume", 0.0f, 0.5f, 0.25f},    // and on again
      {"fxVolume", -6.0206f, 0.25f, 0.25f},   {"musicVolume", -80.0f, 0.25f, 0.0f},
      {"masterVolume", -20.0f, 0.025f, 0.0f},  // the parent scales every group under it
      {"musicVolume", 0.0f, 0.025f, 0.025f},  {"masterVolume", 0.0f, 0.25f, 0.25f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.parameter << " = " << row.decibels << " dB");
    ASSERT_TRUE(_mixer.SetFloat(row.parameter, row.decibels));
    float stored = 1.0f;
    ASSERT_TRUE(_mixer.GetFloat(row.parameter, stored));
    EXPECT_EQ(stored, row.decibels);
    const auto [fx, music] = SettledLevels();
    if (row.fxLevel == 0.0f) {
      EXPECT_EQ(fx, 0.0f);
    } else {
      EXPECT_NEAR(fx, row.fxLevel, 1e-4f);
    }
    if (row.musicLevel == 0.0f) {
      EXPECT_EQ(music, 0.0f);
    } else {
      EXPECT_NEAR(music, row.musicLevel, 1e-4f);
    }
    EXPECT_TRUE(_mixer.IsPlaying(_fx));  // a silenced group's sounds go on playing, unheard
  }
}

TEST_F(MixerGroups, VolumeChangesGlideOverAFewMillisecondsInsteadOfStepping) {
  SettledLevels();
  for (float decibels : {-80.0f, 0.0f}) {
    SCOPED_TRACE(testing::Message() << "fxVolume to " << decibels << " dB");
    const float from = decibels < 0.0f ? 0.5f : 0.0f;
    const float to = 0.5f - from;
    _mixer.SetFloat("fxVolume", decibels);
    const test::Mix mix = RenderMix(_mixer, 2 * kRampFrames);
    EXPECT_NEAR(mix.Left(0), from, 0.5f / kRampFrames * 1.5f);  // the first frame is still next to the old level
    for (int i = 1; i < mix.Frames(); ++i) {
      const float change = mix.Left(i) - mix.Left(i - 1);
      ASSERT_LE(std::fabs(change), 0.5f / kRampFrames * 1.01f) << "a step at frame " << i;
      ASSERT_GE(change * (to - from), 0.0f) << "the glide turned back at frame " << i;
    }
    for (int i = kRampFrames; i < mix.Frames(); ++i) ASSERT_EQ(mix.Left(i), to) << "frame " << i;
    EXPECT_EQ(mix.Right(0), 0.25f);  // the other group never moved
  }
}

TEST(AudioMixer, ParametersRejectUnknownNamesAndBadValues) {
  AudioMixer mixer;
  log::Capture capture;
  float value = 7.0f;
  EXPECT_FALSE(mixer.GetFloat("sfxVolume", value));
  EXPECT_EQ(value, 7.0f);
  EXPECT_FALSE(mixer.SetFloat("sfxVolume", 0.0f));
  EXPECT_FALSE(mixer.SetFloat("fxVolume", std::numeric_limits<float>::quiet_NaN()));
  ASSERT_TRUE(mixer.GetFloat("fxVolume", value));
  EXPECT_EQ(value, 0.0f);  // the bad value changed nothing
  EXPECT_EQ(capture.Texts(log::Level::Warning).size(), 2u);

  const std::pair<float, float> clamped[] = {{30.0f, 20.0f}, {-200.0f, -80.0f}, {-12.5f, -12.5f}};
  for (const auto& [set, expected] : clamped) {
    EXPECT_TRUE(mixer.SetFloat("fxVolume", set));
    mixer.GetFloat("fxVolume", value);
    EXPECT_EQ(value, expected) << "set " << set;
  }
}

TEST(AudioMixer, AnUnknownGroupPlaysThroughMasterWithAWarning) {
  AudioMixer mixer;
  log::Capture capture;
  mixer.SetFloat("fxVolume", -80.0f);
  const VoiceId voice = mixer.Play(ConstantClip(0.5f, 4800), "sfx");
  EXPECT_TRUE(mixer.IsPlaying(voice));
  EXPECT_EQ(RenderMix(mixer, 16).Left(15), 0.5f);
  mixer.Play(ConstantClip(0.5f, 4800), "sfx");
  ASSERT_EQ(capture.Lines().size(), 1u) << "once per unknown name";
  EXPECT_EQ(capture.Lines()[0].level, log::Level::Warning);
}

// A voice plays exactly the clip's length, converted to the mix's rate and divided by the pitch, both
// when rendered and when only advanced (no device), and across any split of the frames into calls.
TEST(AudioMixer, VoicesEndAfterTheirLengthAtTheirRateAndPitch) {
  struct Case {
    int clipRate;
    int clipFrames;
    float pitch;
    int mixFrames;
  };
  const Case cases[] = {
      {48000, 4800, 1.0f, 4800}, {24000, 2400, 1.0f, 4800}, {96000, 9600, 1.0f, 4800}, {48000, 4800, 2.0f, 2400},
      {48000, 4800, 0.5f, 9600}, {48000, 4800, 1.5f, 3200}, {48000, 1, 1.0f, 1},
  };
  for (bool rendered : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (rendered ? "rendered " : "advanced ") << c.clipFrames << " frames at "
                                      << c.clipRate << " Hz, pitch " << c.pitch);
      AudioMixer mixer;
      const VoiceId voice = mixer.Play(ConstantClip(0.1f, c.clipFrames, c.clipRate), "fx", {.pitch = c.pitch});
      auto run = [&](int frames) {
        if (rendered) {
          RenderMix(mixer, frames);
        } else {
          mixer.Advance(frames);
        }
      };
      if (c.mixFrames > 1) {
        run(c.mixFrames / 3);
        run(c.mixFrames - 1 - c.mixFrames / 3);
      }
      EXPECT_TRUE(mixer.IsPlaying(voice)) << "one frame before its end";
      run(1);
      EXPECT_FALSE(mixer.IsPlaying(voice)) << "after its last frame";
      EXPECT_EQ(mixer.PlayingCount(), 0);
    }
  }
}

TEST(AudioMixer, ALoopingVoiceWrapsWithoutASeam) {
  constexpr int kFrames = 1000;
  std::vector<float> samples(kFrames);
  for (int i = 0; i < kFrames; ++i)
    samples[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.0314159f * static_cast<float>(i));
  AudioMixer mixer;
  const VoiceId voice = mixer.Play(MakeClip("loop", 1, AudioMixer::kSampleRate, samples), "music", {.loop = true});
  const test::Mix mix = RenderMix(mixer, 2 * kFrames + kFrames / 2);
  for (int i = 0; i < mix.Frames(); ++i) ASSERT_EQ(mix.Left(i), samples[static_cast<std::size_t>(i % kFrames)]) << i;
  EXPECT_TRUE(mixer.IsPlaying(voice));
}

TEST(AudioMixer, StopFadesOutQuicklyAndFreesTheVoice) {
  AudioMixer mixer;
  const VoiceId voice = mixer.Play(ConstantClip(0.5f, kLong), "fx");
  RenderMix(mixer, 300);
  mixer.Stop(voice);
  EXPECT_FALSE(mixer.IsPlaying(voice)) << "stopped at once for the game";
  const test::Mix mix = RenderMix(mixer, 2 * kRampFrames);
  EXPECT_GT(mix.Left(0), 0.49f);  // a glide, not a cut
  for (int i = 1; i < kRampFrames; ++i) ASSERT_LE(mix.Left(i), mix.Left(i - 1));
  for (int i = kRampFrames; i < mix.Frames(); ++i) ASSERT_EQ(mix.Left(i), 0.0f);
  EXPECT_EQ(mixer.PlayingCount(), 0);
  mixer.Stop(voice);  // again: ignored

  // Stopped before anything was mixed: never heard at all.
  const VoiceId unheard = mixer.Play(ConstantClip(0.5f, kLong), "fx");
  mixer.Stop(unheard);
  EXPECT_EQ(RenderMix(mixer, 1).Left(0), 0.0f);
}

TEST(AudioMixer, LimiterKeepsLoudMixesBelowMinusOneDbfsAndLeavesQuietOnesAlone) {
  AudioMixer quiet;
  const ClipRef sine = test::SineClip(0.5f, 440.0, 4800);
  quiet.Play(sine, "fx");
  const test::Mix clean = RenderMix(quiet, 4800);
  for (int i = 0; i < clean.Frames(); ++i) {
    ASSERT_EQ(clean.Left(i), sine->Sample(i, 0)) << i;  // mono goes to both sides, untouched
    ASSERT_EQ(clean.Right(i), sine->Sample(i, 0)) << i;
  }

  AudioMixer loud;
  for (int i = 0; i < 8; ++i) loud.Play(test::SineClip(0.9f, 220.0, 9600), "fx", {.volume = 2.0f});
  loud.SetFloat("masterVolume", 12.0f);
  const test::Mix limited = RenderMix(loud, 9600);
  float peak = 0.0f;
  for (float sample : limited.samples) peak = std::fmax(peak, std::fabs(sample));
  EXPECT_LE(peak, Limiter::kCeiling);
  EXPECT_GT(peak, 0.85f) << "limited, not muted";
}

TEST(AudioMixer, AllVoicesBusyDropsTheNewSoundWithAWarning) {
  AudioMixer mixer;
  const ClipRef clip = ConstantClip(0.01f, 100);
  for (int i = 0; i < AudioMixer::kMaxVoices; ++i) ASSERT_NE(mixer.Play(clip, "fx"), 0u) << i;
  log::Capture capture;
  EXPECT_EQ(mixer.Play(clip, "fx"), 0u);
  EXPECT_EQ(capture.Texts(log::Level::Warning).size(), 1u);
  RenderMix(mixer, 100);  // all of them end and their slots come back
  EXPECT_NE(mixer.Play(clip, "fx"), 0u);
}

// The device's callback renders on its own thread while the game starts and stops sounds with clips it
// drops at once: the mixer must keep each clip alive until the mixing side is done with it (ASan).
TEST(AudioMixer, RenderingOnAnotherThreadWhileTheGamePlaysAndStops) {
  VASKOR_DESKTOP_ONLY("the mix renders on the audio thread");
  AudioMixer mixer;
  std::atomic<bool> done{false};
  std::thread audio([&] {
    std::vector<float> buffer(512 * 2);
    while (!done.load()) mixer.Render(buffer.data(), 512);
  });
  log::SetStderr(false);  // the game outruns the mixing thread here on purpose: drops are expected
  std::vector<VoiceId> voices;
  for (int i = 0; i < 3000; ++i) {
    voices.push_back(mixer.Play(ConstantClip(0.01f, 64 + i % 700), i % 2 ? "fx" : "music"));
    if (i % 3 == 0) mixer.Stop(voices[static_cast<std::size_t>(i / 2)]);
    if (i % 100 == 0) mixer.SetFloat("fxVolume", static_cast<float>(-(i % 80)));
    if (mixer.PlayingCount() > AudioMixer::kMaxVoices / 2) std::this_thread::yield();
  }
  log::SetStderr(true);
  for (VoiceId voice : voices) mixer.Stop(voice);
  done.store(true);
  audio.join();
  RenderMix(mixer, 2 * kRampFrames);  // the last fades end here
  EXPECT_EQ(mixer.PlayingCount(), 0);
  for (int i = 0; i < AudioMixer::kMaxVoices; ++i) ASSERT_NE(mixer.Play(ConstantClip(0.1f, 10), "fx"), 0u) << i;
}

}  // namespace
}  // namespace engine
