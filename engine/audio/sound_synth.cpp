#include "engine/audio/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <future>
#include <numbers>
#include <vector>

#include "engine/audio/audio_mixer.h"

namespace engine::sounds {
namespace {

// [SECTION] building blocks

constexpr int kRate = AudioMixer::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

int Frames(double seconds) {
  return static_cast<int>(std::lround(seconds * kRate));
}

// xorshift32: a tiny fixed-seed generator, independent of the game's shared random numbers.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : _state(seed) {}
  double Next() {  // uniform in [-1, 1)
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<double>(_state >> 8) / 8388608.0 - 1.0;
  }

 private:
  std::uint32_t _state;
};

// A sine by rotation: one multiply-add step a sample instead of a sin() call, which keeps the 12 s loop
// cheap to make at start. Starts at phase 0.
class Oscillator {
 public:
  explicit Oscillator(double frequency)
      : _stepCos(std::cos(kTwoPi * frequency / kRate)), _stepSin(std::sin(kTwoPi * frequency / kRate)) {}
  double Sin() const { return _sin; }
  double Cos() const { return _cos; }
  void Next() {
    const double c = _cos * _stepCos - _sin * _stepSin;
    _sin = _sin * _stepCos + _cos * _stepSin;
    _cos = c;
    if (++_steps % 4096 == 0) {  // keep it on the unit circle over long notes
      const double length = std::sqrt(_cos * _cos + _sin * _sin);
      _cos /= length;
      _sin /= length;
    }
  }

 private:
  double _stepCos;
  double _stepSin;
  double _cos = 1.0;
  double _sin = 0.0;
  int _steps = 0;
};

double SmoothStep(double x) {  // raised cosine from 0 (x <= 0) to 1 (x >= 1)
  if (x <= 0.0) return 0.0;
  if (x >= 1.0) return 1.0;
  return 0.5 - 0.5 * std::cos(std::numbers::pi * x);
}

double MidiToHz(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Fades the first and last frames; the first and the last frame end up exactly 0.
void FadeEdges(std::vector<double>& samples, int channels, int fadeIn, int fadeOut) {
  const int frames = static_cast<int>(samples.size()) / channels;
  for (int i = 0; i < frames; ++i) {
    double gain = 1.0;
    if (i < fadeIn) gain *= SmoothStep(static_cast<double>(i) / fadeIn);
    const int fromEnd = frames - 1 - i;
    if (fromEnd < fadeOut) gain *= SmoothStep(static_cast<double>(fromEnd) / fadeOut);
    for (int c = 0; c < channels; ++c) samples[static_cast<std::size_t>(i * channels + c)] *= gain;
  }
}

// Takes out the mean of each channel as a Hann-shaped bump, which is zero at both ends: the clip keeps
// its silent edges and loses its offset.
void RemoveDc(std::vector<double>& samples, int channels) {
  const int frames = static_cast<int>(samples.size()) / channels;
  if (frames < 2) return;
  for (int c = 0; c < channels; ++c) {
    double sum = 0.0;
    for (int i = 0; i < frames; ++i) sum += samples[static_cast<std::size_t>(i * channels + c)];
    // The Hann window's mean over these frames is (frames - 1) / (2 frames).
    const double scale = (sum / frames) / (0.5 * (frames - 1) / frames);
    Oscillator window(static_cast<double>(kRate) / (frames - 1));  // one turn over the clip
    for (int i = 0; i < frames; ++i) {
      samples[static_cast<std::size_t>(i * channels + c)] -= scale * (0.5 - 0.5 * window.Cos());
      window.Next();
    }
  }
}

ClipRef Finish(const char* name, std::vector<double>& samples, int channels, double peakDecibels) {
  RemoveDc(samples, channels);
  double peak = 0.0;
  for (double s : samples) peak = std::max(peak, std::fabs(s));
  const double gain = peak > 0.0 ? std::pow(10.0, peakDecibels / 20.0) / peak : 0.0;
  std::vector<float> out(samples.size());
  std::transform(samples.begin(), samples.end(), out.begin(),
                 [gain](double s) { return static_cast<float>(s * gain); });
  return MakeClip(name, channels, kRate, std::move(out));
}

// [SECTION] the music: four bars of pad chords (80 beats a minute), with plucks on the chord tones

struct Chord {
  int notes[4];  // MIDI note numbers, lowest first
};
constexpr Chord kChords[] = {
    {{48, 55, 59, 64}},  // C major 7
    {{45, 52, 55, 60}},  // A minor 7
    {{41, 48, 52, 57}},  // F major 7
    {{43, 50, 57, 59}},  // G with added ninth, no fifth doubling
};
constexpr double kBeat = 0.75;
constexpr double kBar = 4 * kBeat;
constexpr double kLoop = 4 * kBar;  // 12 s
constexpr double kPans[] = {-0.45, -0.15, 0.15, 0.45};

struct Pan {  // equal-power gains of one position, -1 (left) to 1 (right)
  explicit Pan(double position)
      : left(std::cos((position + 1.0) * std::numbers::pi / 4.0)),
        right(std::sin((position + 1.0) * std::numbers::pi / 4.0)) {}
  double left;
  double right;
};

void AddPanned(std::vector<double>& stereo, int frame, double value, const Pan& pan) {
  stereo[static_cast<std::size_t>(2 * frame)] += value * pan.left;
  stereo[static_cast<std::size_t>(2 * frame + 1)] += value * pan.right;
}

// One chord of the pad: every note as two slightly detuned voices (a slow shimmer) with a few soft
// harmonics, under one envelope.
void AddPadChord(std::vector<double>& stereo, const Chord& chord, double start, double end, bool softStart,
                 bool softEnd) {
  // Chords cross-fade into each other; only the very start and the very end of the loop fade from and to
  // silence, which is what lets the loop's end meet its start without a seam.
  const double attack = softStart ? 1.0 : 1.2;
  const double release = softEnd ? 1.0 : 1.2;
  constexpr int kNotes = 4;
  std::vector<Oscillator> voices;
  std::vector<Pan> pans;
  double amplitudes[kNotes];
  for (int j = 0; j < kNotes; ++j) {
    const double frequency = MidiToHz(chord.notes[j]);
    voices.emplace_back(frequency * 0.9988);
    voices.emplace_back(frequency * 1.0012);
    pans.emplace_back(kPans[j]);
    amplitudes[j] = j == 0 ? 0.10 : 0.075;  // the root a little louder
  }
  auto envelopeAt = [&](int frameOffset) {
    const double t = frameOffset / static_cast<double>(kRate);
    return SmoothStep(t / attack) * SmoothStep((end - start - t) / release);
  };
  const int first = Frames(start);
  const int last = std::min(Frames(end), Frames(kLoop));
  // The envelope moves over seconds: worked out every 64 frames and interpolated in between.
  constexpr int kEnvelopeStep = 64;
  for (int blockStart = first; blockStart < last; blockStart += kEnvelopeStep) {
    const int blockEnd = std::min(blockStart + kEnvelopeStep, last);
    const double from = envelopeAt(blockStart - first);
    const double slope = (envelopeAt(blockEnd - first) - from) / (blockEnd - blockStart);
    for (int frame = blockStart; frame < blockEnd; ++frame) {
      const double envelope = from + slope * (frame - blockStart);
      for (int j = 0; j < kNotes; ++j) {
        double tone = 0.0;
        for (Oscillator* osc :
             {&voices[static_cast<std::size_t>(2 * j)], &voices[static_cast<std::size_t>(2 * j + 1)]}) {
          const double sine = osc->Sin();
          tone += sine + 0.22 * (2.0 * sine * osc->Cos()) + 0.06 * (3.0 * sine - 4.0 * sine * sine * sine);
          osc->Next();  // sin φ, sin 2φ and sin 3φ above, from the one rotation
        }
        AddPanned(stereo, frame, tone * envelope * amplitudes[j], pans[static_cast<std::size_t>(j)]);
      }
    }
  }
}

void AddPluck(std::vector<double>& stereo, double frequency, double start, double amplitude, double pan) {
  const double length = std::min(1.8, kLoop - start);  // plucks near the end stop with the loop
  const Pan panned(pan);
  Oscillator osc(frequency);
  const int first = Frames(start);
  const int frames = Frames(length);
  // Exponential decays as per-frame factors: the fundamental rings 0.4 s, its octave 0.15 s.
  const double fundamentalFactor = std::exp(-1.0 / (0.4 * kRate));
  const double octaveFactor = std::exp(-1.0 / (0.15 * kRate));
  double fundamental = 1.0;
  double octave = 0.35;
  for (int i = 0; i < frames; ++i) {
    const double t = i / static_cast<double>(kRate);
    const double envelope = SmoothStep(t / 0.004) * SmoothStep((length - t) / 0.06);
    const double s = osc.Sin();
    const double tone = s * fundamental + (2.0 * s * osc.Cos()) * octave;
    AddPanned(stereo, first + i, tone * envelope * amplitude, panned);
    osc.Next();
    fundamental *= fundamentalFactor;
    octave *= octaveFactor;
  }
}

}  // namespace

// [SECTION] the sounds

ClipRef SynthesizePinClick() {
  const int frames = Frames(0.060);
  std::vector<double> samples(static_cast<std::size_t>(frames));
  Noise noise(0x9E3779B9u);
  double phase = 0.0;
  double previousNoise = 0.0;
  for (int i = 0; i < frames; ++i) {
    const double t = i / static_cast<double>(kRate);
    const double frequency = 2350.0 + 900.0 * std::exp(-t / 0.003);  // a quick downward chirp: "tick"
    phase += kTwoPi * frequency / kRate;
    const double tick = std::sin(phase) * std::exp(-t / 0.010);
    const double overtone = 0.30 * std::sin(2.76 * phase) * std::exp(-t / 0.004);
    const double body = 0.25 * std::sin(kTwoPi * 1180.0 * t) * std::exp(-t / 0.018);
    const double white = noise.Next();
    const double bright = 0.5 * (white - previousNoise);  // first difference: the noise without its lows
    previousNoise = white;
    samples[static_cast<std::size_t>(i)] = tick + overtone + body + 0.6 * bright * std::exp(-t / 0.0015);
  }
  FadeEdges(samples, 1, Frames(0.001), Frames(0.015));
  return Finish("pin_click", samples, 1, -3.0);
}

ClipRef SynthesizeRowLanding() {
  const int frames = Frames(0.200);
  std::vector<double> samples(static_cast<std::size_t>(frames));
  Noise noise(0x2545F491u);
  double phase = 0.0;
  double lowNoise = 0.0;
  for (int i = 0; i < frames; ++i) {
    const double t = i / static_cast<double>(kRate);
    const double frequency = 92.0 + 80.0 * std::exp(-t / 0.025);  // the pitch sinks as the impact settles
    phase += kTwoPi * frequency / kRate;
    const double thump = std::sin(phase) * std::exp(-t / 0.050);
    const double wood = 0.35 * std::sin(kTwoPi * 410.0 * t) * std::exp(-t / 0.022) +
                        0.12 * std::sin(kTwoPi * 1070.0 * t) * std::exp(-t / 0.010);
    lowNoise += (noise.Next() - lowNoise) * 0.145;  // one-pole low-pass near 1.2 kHz: a dull knock
    samples[static_cast<std::size_t>(i)] = thump + wood + 0.5 * lowNoise * std::exp(-t / 0.005);
  }
  FadeEdges(samples, 1, Frames(0.002), Frames(0.050));
  return Finish("row_landing", samples, 1, -3.0);
}

ClipRef SynthesizeMusicLoop() {
  const int frames = Frames(kLoop);
  std::vector<double> stereo(static_cast<std::size_t>(frames) * 2, 0.0);
  const int chordCount = static_cast<int>(std::size(kChords));
  for (int k = 0; k < chordCount; ++k) {
    const bool first = k == 0;
    const bool last = k == chordCount - 1;
    const double start = first ? 0.0 : k * kBar - 0.6;
    const double end = last ? kLoop : (k + 1) * kBar + 0.6;
    AddPadChord(stereo, kChords[k], start, end, first, last);
  }
  // Plucks an octave above the pad, on beats 1, 2, 2½ and 3 of each bar.
  constexpr double kPluckBeats[] = {0.0, 1.0, 1.5, 2.0, 3.0};
  constexpr int kPluckTones[] = {3, 1, 2, 3, 2};
  int count = 0;
  for (int k = 0; k < chordCount; ++k) {
    for (std::size_t p = 0; p < std::size(kPluckBeats); ++p) {
      const double start = k * kBar + kPluckBeats[p] * kBeat;
      const int note = kChords[k].notes[kPluckTones[p]] + 12;
      AddPluck(stereo, MidiToHz(note), start, 0.22, count++ % 2 == 0 ? -0.35 : 0.35);
    }
  }
  FadeEdges(stereo, 2, Frames(0.010), Frames(0.030));
  return Finish("music_loop", stereo, 2, -12.0);
}

const ClipRef& PinClick() {
  static const ClipRef clip = SynthesizePinClick();
  return clip;
}

const ClipRef& RowLanding() {
  static const ClipRef clip = SynthesizeRowLanding();
  return clip;
}

namespace {
// The loop takes tens of milliseconds to make: it is made on a thread of its own from Prepare() on, so
// that the start of the game does not wait for it; the first MusicLoop() waits only if it is not ready.
// A page without threads makes it on first use instead.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr std::launch kMusicLaunch = std::launch::deferred;
#else
constexpr std::launch kMusicLaunch = std::launch::async;
#endif
const std::shared_future<ClipRef>& MusicFuture() {
  static const std::shared_future<ClipRef> future = std::async(kMusicLaunch, &SynthesizeMusicLoop).share();
  return future;
}
}  // namespace

const ClipRef& MusicLoop() {
  return MusicFuture().get();
}

void Prepare() {
  MusicFuture();
  PinClick();
  RowLanding();
}

}  // namespace engine::sounds
