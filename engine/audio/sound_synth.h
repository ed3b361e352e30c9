// The game's sounds, synthesised at start instead of loaded: a pin click, the landing of a row and a
// quiet music loop. Deterministic (fixed seeds): every run and every machine makes the same samples.
// Every clip stays at or below -1 dBFS, carries no DC offset and starts and ends at zero; the music
// loop also joins its end to its start without a seam.
#pragma once

#include "engine/audio/audio_clip.h"

namespace engine::sounds {

ClipRef SynthesizePinClick();    // ~60 ms mono: a bright, pitched tick with a short noise transient
ClipRef SynthesizeRowLanding();  // ~200 ms mono: a soft wooden thunk
ClipRef SynthesizeMusicLoop();   // 12 s stereo: slow pad chords with gentle plucks, made to loop

const ClipRef& PinClick();    // made once, then shared
const ClipRef& RowLanding();  // made once, then shared
const ClipRef& MusicLoop();   // made once, then shared
void Prepare();               // makes the clicks now and the music on a thread of its own (at start)

}  // namespace engine::sounds
