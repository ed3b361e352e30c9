// The mixer's cost per callback buffer, the cost of starting sounds, and of making the sounds at start.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/sound_synth.h"

namespace {

constexpr int kBuffer = 512;  // the device's callback size

// One callback's worth of mix with N sounds playing (looping clicks, thuds and the music, mono and stereo).
void BM_RenderBuffer(benchmark::State& state) {
  engine::AudioMixer mixer;
  const engine::ClipRef clips[] = {engine::sounds::PinClick(), engine::sounds::RowLanding(),
                                   engine::sounds::MusicLoop()};
  const int voices = static_cast<int>(state.range(0));
  for (int i = 0; i < voices; ++i)
    mixer.Play(clips[i % 3], i % 2 ? "fx" : "music",
               {.volume = 0.3f, .pitch = 1.0f + 0.01f * static_cast<float>(i), .loop = true});
  std::vector<float> buffer(kBuffer * 2);
  for (auto _ : state) {
    mixer.Render(buffer.data(), kBuffer);
    benchmark::DoNotOptimize(buffer.data());
  }
  // How many times faster than the sound plays: the share of the audio thread's time is its inverse.
  state.counters["realtime_x"] = benchmark::Counter(static_cast<double>(kBuffer) / engine::AudioMixer::kSampleRate,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RenderBuffer)->Arg(0)->Arg(1)->Arg(8)->Arg(32)->Arg(64);

// The game thread's side of a sound: Play, Stop, and the mixing side taking both in.
void BM_PlayStop(benchmark::State& state) {
  engine::AudioMixer mixer;
  const engine::ClipRef clip = engine::sounds::PinClick();
  std::vector<float> buffer(2 * 2);
  for (auto _ : state) {
    const engine::VoiceId voice = mixer.Play(clip, "fx");
    mixer.Stop(voice);
    mixer.Render(buffer.data(), 2);
    benchmark::DoNotOptimize(mixer.IsPlaying(voice));
  }
}
BENCHMARK(BM_PlayStop);

// One frame of the frame clock with no device, 16 sounds playing.
void BM_FrameClockStep(benchmark::State& state) {
  engine::AudioMixer mixer;
  mixer.SetFrameClock(true);
  for (int i = 0; i < 16; ++i) mixer.Play(engine::sounds::RowLanding(), "fx", {.loop = true});
  for (auto _ : state) mixer.AdvanceFrameClock(1.0 / 60);
}
BENCHMARK(BM_FrameClockStep);

void BM_SynthesizePinClick(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::sounds::SynthesizePinClick());
}
BENCHMARK(BM_SynthesizePinClick)->Unit(benchmark::kMicrosecond);

void BM_SynthesizeRowLanding(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::sounds::SynthesizeRowLanding());
}
BENCHMARK(BM_SynthesizeRowLanding)->Unit(benchmark::kMicrosecond);

void BM_SynthesizeMusicLoop(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::sounds::SynthesizeMusicLoop());
  state.counters["bytes"] = static_cast<double>(engine::sounds::MusicLoop()->Samples().size() * sizeof(float));
}
BENCHMARK(BM_SynthesizeMusicLoop)->Unit(benchmark::kMillisecond);

}  // namespace
