#include "boardscene/board_controller.h"
#include "engine/engine.h"
#include "sound/sounds.h"

namespace twofold {

// The score's own hook, UpdateScore, is in score.cpp.

void BoardController::MergeCompleted() { PlayTileSound(); }

void BoardController::UndoAsked() {
  SceneObject* panel = gameOverPanel.Get();
  const bool panelWasShown = panel != nullptr && panel->IsActive();
  if (panel != nullptr) panel->SetActive(false);
  PlayButtonSound();
  // An undo that rebuilds the board is a settled point once the turn cycle has settled it; one
  // before the first move changes nothing but the panel.
  if (panelWasShown && !madeFirstMove) GetEngine().MarkSettledPoint();
}

}  // namespace twofold
