#include "engine/audio/audio_service.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/utility/desktop_only.h"

namespace engine {
namespace {

constexpr double kStep = 1.0 / 60;  // 800 frames of sound at 48 kHz

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : _name(name) {
    // Copied into a string because setenv may invalidate the pointer getenv returned. An unset
    // variable leaves _old empty, so the destructor can tell "was unset" from "was an empty
    // string".
    if (const char* old = std::getenv(name)) _old = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (_old) {
      ::setenv(_name, _old->c_str(), 1);
    } else {
      ::unsetenv(_name);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Kept as a pointer, not copied: the name must outlive this object, as a string literal does.
  const char* _name;
  std::optional<std::string> _old;
};

// Everything written to the process's stderr (file descriptor 2, where libraries write too) while it lives.
class StderrCapture {
 public:
  StderrCapture() : _file(std::tmpfile()) {
    // Text still buffered belongs to the old target, so it goes out before descriptor 2 is
    // redirected.
    std::fflush(stderr);
    // This duplicate keeps the old target open, since dup2 closes what descriptor 2 referred to.
    _saved = ::dup(2);
    ::dup2(::fileno(_file), 2);
  }
  ~StderrCapture() {
    Restore();
    std::fclose(_file);
  }
  std::vector<std::string> Lines() {
    // Ends the capture: anything written to stderr after the first call goes to the old target
    // again.
    Restore();
    std::rewind(_file);
    std::vector<std::string> lines;
    char buffer[1024];
    // A line longer than 1023 characters arrives in pieces, and each piece counts as a line of its
    // own.
    while (std::fgets(buffer, sizeof buffer, _file)) {
      std::string line(buffer);
      while (!line.empty() && line.back() == '\n') line.pop_back();
      if (!line.empty()) lines.push_back(line);
    }
    return lines;
  }

 private:
  void Restore() {
    // Both Lines and the destructor come here; -1 marks the descriptor as already put back, so the
    // second call does nothing.
    if (_saved < 0) return;
    std::fflush(stderr);
    ::dup2(_saved, 2);
    ::close(_saved);
    _saved = -1;
  }
  std::FILE* _file;
  int _saved = -1;
};

TEST(AudioService, WithoutADeviceLogsOneLineAndSoundsStillEndOnTime) {
  VASKOR_DESKTOP_ONLY("ALSA and the process's stderr; in a page the audio device is the browser's");
  struct Case {
    const char* what;
    const char* driver;
    const char* alsaConfig;
  };
  const Case cases[] = {
      {"no such audio driver: SDL's audio fails to start", "no-such-driver", nullptr},
      {"ALSA with no playback device (a machine without a sound server)", "alsa", "/dev/null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
    // Filled only for the ALSA case, so the other case runs with the variable untouched.
    std::optional<ScopedEnv> alsa;
    if (c.alsaConfig) alsa.emplace("ALSA_CONFIG_PATH", c.alsaConfig);
    log::Capture capture;
    {
      // Must start before the service, whose constructor already tries the device and logs the
      // failure.
      std::optional<StderrCapture> stderrLines(std::in_place);
      AudioService audio;
      // Only the game's own warning reaches stderr: no lines of the sound libraries before it.
      const std::vector<std::string> printed = stderrLines->Lines();
      stderrLines.reset();
      ASSERT_EQ(printed.size(), 1u) << ::testing::PrintToString(printed);
      // rfind with position 0 can match only at the start, so this is a prefix check.
      EXPECT_EQ(printed[0].rfind("[warning] [AudioDevice] No audio output", 0), 0u) << printed[0];
      EXPECT_FALSE(audio.HasDevice());
      ASSERT_EQ(capture.Lines().size(), 1u);
      EXPECT_EQ(capture.Lines()[0].level, log::Level::Warning);
      EXPECT_EQ(capture.Lines()[0].text.rfind("[AudioDevice] ", 0), 0u) << capture.Lines()[0].text;

      // Declared after the service and so destroyed before it: the sources go while their mixer
      // still exists.
      Runtime runtime;
      runtime.GetClock().SetTimeScale(0.0f);  // an advert freezes the game, not its sounds
      AudioSource& source = runtime.CreateObject("row").AddComponent<AudioSource>();
      source.clip = test::ConstantClip(0.5f, 4800);  // 0.1 s: six frames
      source.Play();
      std::vector<bool> playing;
      for (int frame = 0; frame < 8; ++frame) {
        runtime.Step(kStep);
        playing.push_back(source.IsPlaying());
      }
      // Each step advances 800 frames: after five steps 4000 of the 4800 are played, and the sixth
      // reaches the end, so the sixth entry is the first false.
      EXPECT_EQ(playing, (std::vector<bool>{true, true, true, true, true, false, false, false}));
    }
    EXPECT_EQ(capture.Lines().size(), 1u) << "playing without a device logs nothing more";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the failed attempt left SDL's audio as it found it";
  }
}

TEST(AudioService, ADeviceDrivesTheMixFromItsOwnThread) {
  VASKOR_DESKTOP_ONLY("the device has its own thread");
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  AudioService audio;
  ASSERT_TRUE(audio.HasDevice()) << SDL_GetError();
  EXPECT_FALSE(Mixer().UsesFrameClock());
  const VoiceId voice = Mixer().Play(test::ConstantClip(0.1f, 2400), "fx");
  // The dummy driver pulls the mix at about real time: the 50 ms sound ends by itself.
  for (int waited = 0; waited < 5000 && Mixer().IsPlaying(voice); waited += 5) SDL_Delay(5);
  // The wait gives up after 1000 polls of 5 ms, so a device that never pulls the mix fails here
  // instead of hanging the test.
  EXPECT_FALSE(Mixer().IsPlaying(voice));
}

// A device opened later (a page's, after its first frame): silent on the frame clock until then, the device's once
// open; opened once; a service closed first (a tab another took over from) opens none.
TEST(AudioService, ADeviceOpenedLaterTakesOverFromTheFrameClockOnce) {
  VASKOR_DESKTOP_ONLY("SDL's dummy audio driver");
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  {
    AudioService audio(AudioOutput::DeviceLater);
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_TRUE(Mixer().UsesFrameClock()) << "sounds end on time before the device opens";
    audio.OpenDevice();
    ASSERT_TRUE(audio.HasDevice()) << SDL_GetError();
    EXPECT_FALSE(Mixer().UsesFrameClock());
    audio.OpenDevice();
    EXPECT_TRUE(audio.HasDevice());
    EXPECT_FALSE(Mixer().UsesFrameClock());
  }
  {
    AudioService audio(AudioOutput::DeviceLater);
    audio.CloseDevice();
    audio.OpenDevice();
    EXPECT_FALSE(audio.HasDevice()) << "a service closed before its device opened stays silent";
    EXPECT_TRUE(Mixer().UsesFrameClock());
  }
}

TEST(AudioService, OneMixerForTheWholeRunThatOutlivesSceneLoads) {
  AudioMixer& standIn = Mixer();
  EXPECT_TRUE(standIn.UsesFrameClock()) << "without a service, sounds run silently on the frame clock";
  {
    AudioService audio(AudioOutput::Silent);
    EXPECT_EQ(&Mixer(), &audio.GetMixer());
    EXPECT_EQ(AudioService::Current(), &audio);

    Runtime runtime;
    // Points into the menu scene, so it must not be used once the board has replaced that scene;
    // the last check asks the mixer instead.
    AudioSource* menuSound = nullptr;
    runtime.RegisterScene(0, "menu", [&](Runtime& r) {
      menuSound = &r.CreateObject("menu sound").AddComponent<AudioSource>();
      menuSound->clip = test::ConstantClip(0.5f, 48000);
      menuSound->loop = true;
      menuSound->playOnCreate = true;
    });
    runtime.RegisterScene(1, "board", [](Runtime&) {});
    runtime.LoadScene(0);
    runtime.Step(kStep);
    ASSERT_TRUE(menuSound && menuSound->IsPlaying());
    Mixer().SetFloat("fxVolume", -80.0f);  // the menu's sound switch
    runtime.LoadScene(1);
    runtime.Step(kStep);
    float volume = 0.0f;
    ASSERT_TRUE(Mixer().GetFloat("fxVolume", volume));
    EXPECT_EQ(volume, -80.0f);
    // One more step of 800 frames leaves room for a stopped voice's short fade to run out before
    // the count.
    runtime.Step(kStep);
    EXPECT_EQ(Mixer().PlayingCount(), 0) << "the menu's sound went with the menu";
  }
  EXPECT_EQ(&Mixer(), &standIn);
  EXPECT_EQ(AudioService::Current(), nullptr);
}

}  // namespace
}  // namespace engine
