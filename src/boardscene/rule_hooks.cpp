#include "boardscene/board_controller.h"
#include "sound/sounds.h"

namespace twofold {

// The score's own hook, UpdateScore, is in score.cpp.

void BoardController::MergeCompleted() { PlayTileSound(); }

void BoardController::UndoAsked() {
  if (SceneObject* panel = gameOverPanel.Get()) panel->SetActive(false);
  PlayButtonSound();
}

}  // namespace twofold
