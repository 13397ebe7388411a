/*
 * Opens and closes the home and reset panels and leaves the board for the menu or a new game.
 * Panel and time scale change together, because RestoreRunSnapshot refuses a run whose scale is
 * not 0 exactly while one of these panels is open.
 */
#include "ads/ad_manager.h"
#include "boardscene/board_controller.h"
#include "engine/engine.h"
#include "menu/menu_game.h"
#include "sound/sounds.h"

namespace twofold {

void BoardController::_SetHome() {
  TakeAdChance(GetEngine());
  GetEngine().SetTimeScale(0.0f);
  SetShown(homePanel, true);
  PlayButtonSound();
  GetEngine().MarkSettledPoint();
}

void BoardController::_SetReset() {
  TakeAdChance(GetEngine());
  GetEngine().SetTimeScale(0.0f);
  SetShown(resetPanel, true);
  PlayButtonSound();
  GetEngine().MarkSettledPoint();
}

void BoardController::_ClosePanel() {
  GetEngine().SetTimeScale(1.0f);
  SetShown(homePanel, false);
  SetShown(resetPanel, false);
  GetEngine().MarkSettledPoint();
}

void BoardController::_BackHome() {
  // The time scale is global and outlives the scene: the menu must start at normal speed.
  GetEngine().SetTimeScale(1.0f);
  // No settled point is marked here: WriteRunSnapshot gives nothing while a scene load is pending.
  GetEngine().LoadScene(kMenuSceneName);
}

void BoardController::_PlayAgain() {
  GetEngine().SetTimeScale(1.0f);
  score = 0;
  SetShown(gameOverPanel, false);
  UpdateScore();
  GetEngine().LoadScene(Variant().name);
}

}  // namespace twofold
