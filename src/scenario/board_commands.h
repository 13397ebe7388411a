#pragma once

#include "scenario/script.h"

namespace twofold {

// The commands of a board scenario: seed, scene, dt, frame, touch, swipe, settle, key, press,
// clear, tile, print and prefs.
void AddBoardCommands(CommandTable& commands);

// Frames `settle` runs at most before it fails.
inline constexpr int kSettleFrameLimit = 10000;

}  // namespace twofold
