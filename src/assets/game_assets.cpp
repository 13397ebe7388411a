#include "assets/game_assets.h"

#include "assets/board_scenes.h"
#include "assets/menu_scene.h"

namespace twofold {

void RegisterGameAssets(Engine& engine, const AdSettings& adSettings) {
  RegisterBoardScenes(engine);  // with the tile templates the boards use
  RegisterMenuScene(engine, adSettings);
}

}  // namespace twofold
