#include "boardscene/board_controller.h"
#include "engine/engine.h"
#include "sound/sounds.h"

namespace twofold {

void BoardController::OnCreate() {
  ClassState().user.Take(GetEngine(),
                         "a board of this size already runs in another live engine; its grid is per process, so "
                         "one engine at a time may use a board size");
  state = State::Loaded;
  SetUpScore();
}

void BoardController::OnFirstFrame() {
  ShowSoundToggle(buttonOffSound, buttonOnSound);
  ShowSoundToggle(cardSoundOff, cardSoundOn);
  // Read once: the stored best only grows through a merge, and a merge needs a move, which hides it.
  // A run restored after its first move has none.
  SetShown(firstUseHint, !madeFirstMove && GetEngine().Prefs().GetInt(Variant().highScoreKey).value_or(0) == 0);
  // A scene change is a settled point of the run.
  GetEngine().MarkSettledPoint();
}

void BoardController::EveryFrame() {
  // Before everything else, in every state: a touch that begins while tiles slide must still be
  // measured from its own start when it ends.
  NoteTouchStart();
  if (GetEngine().Input().escapeWentDown) {
    _SetHome();
    return;
  }
  switch (state) {
    case State::Loaded:
      GenerateNewTile(2);
      state = State::WaitingForInput;
      break;
    case State::WaitingForInput:
      if (std::optional<Vec2> direction = ReadSwipe()) {
        MoveAllTile(*direction);
        SetShown(firstUseHint, false);
        state = State::CheckingMatches;
      }
      break;
    case State::CheckingMatches:
      if (numberOfCoroutinesRuning != 0) break;
      if (!generateNewTileThisTurn) {
        generateNewTileThisTurn = true;
        GenerateNewTile(1);
      }
      if (CheckGameOver()) {
        if (SceneObject* panel = gameOverPanel.Get()) panel->SetActive(true);
        state = State::GameOver;
      } else {
        state = State::WaitingForInput;
      }
      // A move or undo has settled once no tile placed just now still pops in.
      if (numberOfCoroutinesRuning == 0) GetEngine().MarkSettledPoint();
      break;
    case State::GameOver:
      break;
  }
}

}  // namespace twofold
