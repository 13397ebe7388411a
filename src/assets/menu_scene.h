#pragma once

#include "ads/ad_manager.h"
#include "engine/engine.h"
#include "menu/menu_game.h"

namespace twofold {

// Registers "MenuGame", the application's first scene: the sound manager's and the ad manager's
// objects (both survive scene loads and remove later duplicates), the title, one button per board
// size and the sound toggle. The interface lies on the reference canvas and keeps its bottom strip
// free for the banner; on a taller canvas the title keeps to the top and the toggle to the bottom.
void RegisterMenuScene(Engine& engine, const AdSettings& adSettings);

}  // namespace twofold
