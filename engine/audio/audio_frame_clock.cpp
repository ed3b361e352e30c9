#include "engine/audio/audio_frame_clock.h"

#include "engine/audio/audio_service.h"

namespace engine {

void AudioFrameClock::OnAfterFrame(Runtime& runtime) {
  Mixer().AdvanceFrameClock(runtime.GetClock().UnscaledElapsed());  // a rest of the loop counts too
}

}  // namespace engine
