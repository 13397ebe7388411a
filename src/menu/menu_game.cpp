#include "menu/menu_game.h"

#include "board/board_variant.h"
#include "engine/engine.h"
#include "sound/sounds.h"

namespace twofold {

void MenuGame::GamePlayer3x3() { OpenBoard(kGrid3x3Variant.name); }
void MenuGame::GamePlayer3x4() { OpenBoard(kGrid3x4Variant.name); }
void MenuGame::GamePlayer4x3() { OpenBoard(kGrid4x3Variant.name); }
void MenuGame::GamePlayer4x4() { OpenBoard(kGrid4x4Variant.name); }

void MenuGame::OpenBoard(std::string_view sceneName) {
  // The sound manager survives the load, so the click goes on playing into the board.
  PlayButtonSound();
  GetEngine().LoadScene(sceneName);
}

void MenuGame::_StopSoundAll() { StopSoundAll(buttonOffSound, buttonOnSound); }

void MenuGame::_PlaySoundAll() { PlaySoundAll(buttonOffSound, buttonOnSound); }

void MenuGame::OnFirstFrame() {
  GetEngine().App().FullScreenOff();
  ShowSoundToggle(buttonOffSound, buttonOnSound);
  // A scene change is a settled point of the run.
  GetEngine().MarkSettledPoint();
}

void MenuGame::EveryFrame() {
  if (GetEngine().Input().escapeWentDown) GetEngine().App().Quit();
}

}  // namespace twofold
