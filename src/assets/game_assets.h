#pragma once

#include "ads/admob_manager.h"
#include "platform/engine.h"

namespace twofold {

// Everything the game loads by name: the tile templates, the four board scenes and the menu scene.
void RegisterGameAssets(Engine& engine, const AdSettings& adSettings);

}  // namespace twofold
