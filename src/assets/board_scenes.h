#pragma once

#include "engine/engine.h"

namespace twofold {

// Registers the four board scenes, named as their controllers ("Grid3x3", "Grid3x4", "Grid4x3",
// "Grid4x4"), and the tile templates they use.
void RegisterBoardScenes(Engine& engine);

}  // namespace twofold
