// Limiter: the last stage of the mix. Keeps every output sample within its ceiling (-1 dBFS) so that a
// pile-up of loud sounds never clips: the gain drops at once to what the loudest sample needs and
// recovers smoothly, which reads as a brief duck instead of the crackle of hard clipping. Below the
// ceiling it passes samples through unchanged.
#pragma once

namespace engine {

class Limiter {
 public:
  static constexpr float kCeiling = 0.8912509f;  // -1 dBFS

  explicit Limiter(int sampleRate, float releaseSeconds = 0.08f);  // how fast the gain recovers

  void Process(float* interleavedStereo, int frames);  // in place
  float Gain() const { return _gain; }                 // 1 when not limiting
  void Reset() { _gain = 1.0f; }                       // forget any running reduction

 private:
  float _release;  // fraction of the distance to full gain recovered per frame
  float _gain = 1.0f;
};

}  // namespace engine
