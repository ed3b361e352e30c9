// AudioFrameClock: moves a mixer that has no device on by each frame's real time (phase 6 of the frame,
// see engine/core/runtime.h), so that sounds without output still last as long as they would sound.
// Real time, not game time: a time scale of 0 (an advert) freezes the game, not its sounds.
// Every AudioSource makes sure its runtime has one.
#pragma once

#include "engine/core/runtime.h"

namespace engine {

class AudioFrameClock final : public RuntimeSystem {
 public:
  void OnAfterFrame(Runtime& runtime) override;  // Mixer().AdvanceFrameClock(the frame's real step)
};

}  // namespace engine
