#pragma once

#include "engine/services/audio.h"

namespace twofold {

// The game's two sounds, synthesised once on first use and kept for the whole run (the audio player
// keeps a pointer to the clip it plays).
const AudioClip& TileClip();    // a short soft tone, for a completed merge
const AudioClip& ButtonClip();  // a short click, for a pressed control

}  // namespace twofold
