/*
 * Saves the board before a move and rebuilds it on request. StorePreviousTiles copies the score,
 * cells and values; Undo puts the score back and instantiates fresh tiles from that copy, which
 * stays in place afterwards.
 */
#include "board/board.h"
#include "engine/engine.h"

namespace twofold {

void Board::StorePreviousTiles() {
  previousScore = score;
  BoardClassState& cls = ClassState();
  for (int x = 0; x < cls.gridWidth; ++x) {
    for (int y = 0; y < cls.gridHeight; ++y) {
      // Emptied first so that a cell now free does not keep the previous snapshot's tile.
      cls.previousGrid(x, y).reset();
      if (SceneObject* tile = TileAt(x, y)) {
        cls.previousGrid(x, y) = NoATile{tile->LocalPosition().XY(), TileRecord(*tile).tileValue};
      }
    }
  }
}

void Board::_CheckUndo() {
  if (state == State::WaitingForInput || state == State::GameOver) Undo();
}

void Board::Undo() {
  UndoAsked();
  if (!madeFirstMove) return;
  score = previousScore;
  UpdateScore();

  Engine& engine = GetEngine();
  SceneObject& root = Object();
  // Marks the old tiles before new ones join the same root, or this loop would remove those too.
  for (int i = 0; i < root.ChildCount(); ++i) engine.DestroyAtEndOfFrame(*root.Child(i));

  BoardClassState& cls = ClassState();
  for (int x = 0; x < cls.gridWidth; ++x) {
    for (int y = 0; y < cls.gridHeight; ++y) {
      cls.grid(x, y) = nullptr;
      const std::optional<NoATile>& saved = cls.previousGrid(x, y);
      if (!saved) continue;
      Ref<SceneObject> tile =
          engine.Instantiate(TileTemplateName(saved->value), {saved->location.x, saved->location.y, 0.0f}, &root);
      TWOFOLD_CHECK(tile, "undo found no tile template for a value it had saved");
      cls.grid(x, y) = tile;
      state = State::CheckingMatches;
    }
  }
}

}  // namespace twofold
