// Digest: a hash of the bytes of plain values, taken eight bytes at a time; fast, and any change of one value
// changes it (each step, an xor, a multiplication by an odd number and a rotation, is one-to-one). The renderer
// tells frames apart with it (engine/render/scene_fingerprint.h, engine/render/redraw_plan.h), every item of
// every frame: a byte at a time (FNV-1a, as it was) took a sixth of a drag frame's own work on the CPU.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {

class Digest {
 public:
  template <class T>
  void Add(const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    std::size_t i = 0;
    for (; i + 8 <= sizeof(T); i += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes + i, 8);
      Mix(word);
    }
    if (i < sizeof(T)) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes + i, sizeof(T) - i);
      Mix(word ^ (std::uint64_t{sizeof(T) - i} << 56));  // the tail's length, so that 0x01 and 0x0001 differ
    }
  }
  std::uint64_t Value() const { return _hash; }

 private:
  void Mix(std::uint64_t word) {
    const std::uint64_t h = (_hash ^ word) * 0x9E3779B97F4A7C15ull;
    _hash = (h << 27) | (h >> 37);
  }
  std::uint64_t _hash = 1469598103934665603ull;
};

}  // namespace engine
