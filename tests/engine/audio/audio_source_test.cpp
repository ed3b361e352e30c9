/*
 * Plays sounds through AudioSource components and checks them by rendering the mix inside the test
 * and reading the left channel at chosen frames. The fixture holds an offline audio service and a
 * Runtime, and the tests give their sources clips with known samples, so an expected level is the
 * clip's value times the gains. Two clocks are moved by hand: rendering advances the playing
 * sounds, while Runtime::Step runs the components' per-frame work and the removal flush. A test
 * has to call the one its check depends on, and rendered frames add up from call to call.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/runtime.h"
#include "tests/engine/audio/audio_test_support.h"

namespace engine {
namespace {

using test::ConstantClip;

constexpr double kStep = 1.0 / 60;
// Frames let pass after a restart before samples are compared, so the old sound's fade is over.
// The pitch check below also uses it as an allowance in clip frames.
constexpr int kRampFrames = 240;

// Sources in a running scene, with the mix rendered by the test (no device, no frame clock).
class AudioSourceTest : public testing::Test {
 protected:
  AudioSource& MakeSource(const char* name, ClipRef clip) {
    SceneObject& object = _runtime.CreateObject(name);
    AudioSource& source = object.AddComponent<AudioSource>();
    source.clip = std::move(clip);
    return source;
  }
  // Renders the given number of frames and returns the last one's left sample. Playback moves on
  // by that many frames, and frames must be at least 1 because the index read is frames - 1.
  float LevelAfter(int frames) { return test::RenderMix(Mixer(), frames).Left(frames - 1); }

  // Must stay above _runtime: members are destroyed in reverse order, so the runtime's sources go
  // away while the audio service still exists.
  AudioService _audio{AudioOutput::Offline};
  Runtime _runtime;
};

TEST_F(AudioSourceTest, PlaysItsClipThroughItsGroupUntilTheClipEnds) {
  AudioSource& source = MakeSource("pin", ConstantClip(0.5f, 2400));
  source.volume = 0.5f;
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  // Clip value 0.5 times volume 0.5; both are powers of two, so the product is exact and needs no
  // tolerance.
  EXPECT_EQ(LevelAfter(100), 0.25f);
  Mixer().SetFloat("fxVolume", -80.0f);  // "fx" is the default group
  // 100 + 2299 = 2399 frames, one short of the clip's end, so a silenced sound must still count as
  // playing.
  EXPECT_EQ(LevelAfter(2299), 0.0f);
  EXPECT_TRUE(source.IsPlaying());
  test::RenderMix(Mixer(), 1);
  EXPECT_FALSE(source.IsPlaying()) << "after exactly the clip's 2400 frames";
}

TEST_F(AudioSourceTest, PlayAgainStartsOverAndChangesReachAPlayingSound) {
  std::vector<float> rising(48000);
  // Each sample encodes its own frame number (frame 2000 holds 0.02), so a level read from the mix
  // tells the position in the clip.
  for (std::size_t i = 0; i < rising.size(); ++i) rising[i] = static_cast<float>(i) / 100000.0f;
  AudioSource& source = MakeSource("music", MakeClip("rising", 1, 48000, rising));
  source.outputGroup = "music";
  source.Play();
  test::RenderMix(Mixer(), 10000);
  source.Play();  // the first play fades out under the new one, which starts at frame 0
  const test::Mix mix = test::RenderMix(Mixer(), 1000);
  for (int i = kRampFrames; i < mix.Frames(); ++i)
    ASSERT_FLOAT_EQ(mix.Left(i), rising[static_cast<std::size_t>(i)]) << i;

  source.volume = 0.5f;
  source.pitch = 2.0f;
  _runtime.Step(kStep);  // the per-frame step hands the change over
  const test::Mix changed = test::RenderMix(Mixer(), 1000);
  // 1000 + 1998 = 2998. The expected level is 0.5 * (0.02998 - 0.0024) = 0.01379, give or take
  // 0.002. Had the pitch stayed at 1, frame 1999 would give about 0.0100, and an unchanged volume
  // would give about twice the expected level, so either failure falls outside the tolerance.
  const int at = 1000 + 2 * 999;  // frames into the clip at the last rendered frame, twice as fast now
  EXPECT_NEAR(changed.Left(999), 0.5f * (rising[static_cast<std::size_t>(at)] - kRampFrames / 100000.0f), 2e-3f);
}

TEST_F(AudioSourceTest, ACopyKeepsTheClipAndSettingsButNotThePlayingSound) {
  AudioSource& original = MakeSource("row", ConstantClip(0.25f, 48000));
  original.outputGroup = "music";
  original.volume = 0.8f;
  original.loop = true;
  original.Play();

  SceneObject& copyObject = _runtime.Instantiate(original.Owner());
  AudioSource& copy = *copyObject.GetComponent<AudioSource>();
  EXPECT_EQ(copy.clip.get(), original.clip.get()) << "shared, not duplicated";
  EXPECT_EQ(copy.outputGroup, "music");
  EXPECT_EQ(copy.volume, 0.8f);
  EXPECT_TRUE(copy.loop);
  EXPECT_FALSE(copy.IsPlaying());
  EXPECT_TRUE(original.IsPlaying());

  copy.Play();  // a voice of its own
  // Stopping the copy must leave the original playing, although both use the same clip and group.
  copy.Stop();
  EXPECT_TRUE(original.IsPlaying());

  // From a template, twice: every copy shares the template's clip.
  ObjectTemplate pin("pin");
  pin.Root().AddComponent<AudioSource>().clip = ConstantClip(0.1f, 10);
  SceneObject& a = _runtime.Instantiate(pin);
  SceneObject& b = _runtime.Instantiate(pin);
  EXPECT_EQ(a.GetComponent<AudioSource>()->clip.get(), pin.Root().GetComponent<AudioSource>()->clip.get());
  EXPECT_EQ(b.GetComponent<AudioSource>()->clip.get(), pin.Root().GetComponent<AudioSource>()->clip.get());
}

TEST_F(AudioSourceTest, FollowsItsObjectsLifePlayingOnCreateStoppingOnDisableAndRemoval) {
  SceneObject& holder = _runtime.CreateObject("holder");
  // Switched off before the child exists, so the clip, loop and playOnCreate are all set by the
  // time the source first becomes active.
  holder.SetActive(false);
  SceneObject& object = _runtime.CreateObject("music", &holder);
  AudioSource& source = object.AddComponent<AudioSource>();  // made inactive: no creation play yet
  source.clip = ConstantClip(0.5f, 48000);
  source.loop = true;
  source.playOnCreate = true;

  struct Row {
    const char* action;
    bool playing;
  };
  std::vector<Row> rows;
  auto record = [&](const char* action) { rows.push_back({action, source.IsPlaying()}); };
  record("created inactive");
  holder.SetActive(true);
  record("activated");
  source.SetEnabled(false);
  record("disabled");
  source.SetEnabled(true);
  record("enabled again");
  _runtime.Destroy(object);
  record("removal requested");
  _runtime.Step(kStep);
  // The flush in the step above has destroyed the source, so record() would read a dead object;
  // the mixer is asked instead.
  rows.push_back({"after the removal flush", Mixer().PlayingCount() > 0});

  const Row expected[] = {{"created inactive", false}, {"activated", true},         {"disabled", false},
                          {"enabled again", true},     {"removal requested", true}, {"after the removal flush", false}};
  ASSERT_EQ(rows.size(), std::size(expected));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_STREQ(rows[i].action, expected[i].action);
    EXPECT_EQ(rows[i].playing, expected[i].playing) << rows[i].action;
  }
}

TEST_F(AudioSourceTest, PlayingWithoutAClipOrWhileDisabledWarnsAndDoesNothing) {
  AudioSource& empty = MakeSource("empty", nullptr);
  AudioSource& disabled = MakeSource("disabled", ConstantClip(0.5f, 100));
  disabled.SetEnabled(false);
  // Starts after the setup, so the count below covers the two Play calls, one warning each.
  log::Capture capture;
  empty.Play();
  disabled.Play();
  EXPECT_FALSE(empty.IsPlaying());
  EXPECT_FALSE(disabled.IsPlaying());
  EXPECT_EQ(capture.Texts(log::Level::Warning).size(), 2u);
  EXPECT_EQ(LevelAfter(10), 0.0f);
}

}  // namespace
}  // namespace engine
