// Digest: FNV-1a over the bytes of plain values; fast, and any change of a byte changes it. The renderer
// tells frames apart with it (engine/render/scene_fingerprint.h, engine/render/redraw_plan.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class Digest {
 public:
  template <class T>
  void Add(const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (std::size_t i = 0; i < sizeof(T); ++i) _hash = (_hash ^ bytes[i]) * 1099511628211ull;
  }
  std::uint64_t Value() const { return _hash; }

 private:
  std::uint64_t _hash = 1469598103934665603ull;
};

}  // namespace engine
