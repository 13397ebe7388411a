#include "boardscene/board_controller.h"
#include "engine/engine.h"
#include "sound/sounds.h"

namespace twofold {

// The score's own hook, UpdateScore, is in score.cpp.

void BoardController::MergeCompleted() { PlayTileSound(); }

void BoardController::UndoAsked() {
  if (SceneObject* panel = gameOverPanel.Get()) panel->SetActive(false);
  PlayButtonSound();
  // The game-over panel may have gone; an undo that rebuilds the board settles later, in the turn
  // cycle.
  GetEngine().MarkSettledPoint();
}

}  // namespace twofold
