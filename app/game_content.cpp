/*
 * Registers the menu scene, which alone receives the ad settings, and then the board scenes.
 */
#include "game_content.h"

#include "assets/board_scenes.h"
#include "assets/menu_scene.h"

namespace twofold {

void RegisterGameContent(Engine& engine, const AdSettings& adSettings) {
  RegisterMenuScene(engine, adSettings);
  RegisterBoardScenes(engine);
}

}  // namespace twofold
