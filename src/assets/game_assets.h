#pragma once

#include "ads/ad_manager.h"
#include "engine/engine.h"
#include "menu/menu_game.h"

namespace twofold {

// The scene a run starts in.
inline constexpr const char* kFirstScene = kMenuSceneName;

// Everything the game loads by name: the tile templates, the four board scenes and the menu scene.
void RegisterGameAssets(Engine& engine, const AdSettings& adSettings = AdSettings::Defaults());

}  // namespace twofold
