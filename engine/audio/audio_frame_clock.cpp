#include "engine/audio/audio_frame_clock.h"

#include "engine/audio/audio_service.h"

namespace engine {

void AudioFrameClock::OnAfterFrame(Runtime& runtime) {
  Mixer().AdvanceFrameClock(static_cast<double>(runtime.GetClock().UnscaledDeltaTime()));
}

}  // namespace engine
