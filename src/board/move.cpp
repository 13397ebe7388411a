/*
 * Plans a whole move on the grid at once, then starts the slides that show it. MoveAllTile saves
 * the undo snapshot, walks the tiles from the wall outward and lets MoveTile carry each one as far
 * as it goes, with CheckAndCombineTiles deciding on pairs. Grid cells and tile records then hold
 * the end state, while scene positions and the score catch up as SlideTile and CompleteMerge run.
 */
#include <string>

#include "board/board.h"
#include "engine/check.h"
#include "engine/engine.h"

namespace twofold {

bool Board::MoveAllTile(Vec2 direction) {
  using namespace direction;
  TWOFOLD_CHECK(direction == kLeft || direction == kRight || direction == kDown || direction == kUp,
                "MoveAllTile takes one of the four unit directions: left, right, down or up");
  UpdateGrid();
  madeFirstMove = true;
  // Taken before any tile is replanned, since it reads the cells, values and score as they stand.
  StorePreviousTiles();
  PrepareTilesForMerging();
  plannedMergePoints_ = 0;

  const int width = GridWidth();
  const int height = GridHeight();
  int movedTiles = 0;
  auto visit = [&](int x, int y) {
    SceneObject* tile = TileAt(x, y);
    if (tile != nullptr && MoveTile(*tile, direction)) ++movedTiles;
  };
  // Each line is visited from the wall the tiles move toward, so pairs form from the wall side.
  if (direction == kLeft) {
    for (int x = 0; x < width; ++x)
      for (int y = 0; y < height; ++y) visit(x, y);
  }
  if (direction == kRight) {
    for (int x = width - 1; x >= 0; --x)
      for (int y = 0; y < height; ++y) visit(x, y);
  }
  if (direction == kDown) {
    for (int x = 0; x < width; ++x)
      for (int y = 0; y < height; ++y) visit(x, y);
  }
  if (direction == kUp) {
    for (int x = 0; x < width; ++x)
      for (int y = height - 1; y >= 0; --y) visit(x, y);
  }
  if (movedTiles != 0) generateNewTileThisTurn = false;

  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // A tile being merged into has already left the grid, so it gets no slide of its own.
      if (SceneObject* tile = TileAt(x, y)) Tasks().Start(SlideTile(tile->Self(), kSlideTimeScale));
    }
  }
  return true;
}

bool Board::MoveTile(SceneObject& tile, Vec2 direction) {
  Tile& record = TileRecord(tile);
  const Vec2 start = tile.LocalPosition().XY();
  record.startingPosition = start;
  Vec2 phantom = start;
  // Steps cell by cell until blocked, so phantom ends one past the last cell gained, hence the
  // step back below. A 2 at x=3 sliding left over empty cells tries 2, 1, 0 and -1, and lands on
  // 0.
  for (;;) {
    phantom = phantom + direction;
    const Vec2 previous = phantom - direction;
    if (!CheckIsInsideGrid(phantom)) break;
    if (CheckIsAtValiPosition(phantom)) {
      record.moveToPosition = phantom;
      CellOf(previous) = nullptr;
      CellOf(phantom) = tile.Self();
      continue;
    }
    if (!CheckAndCombineTiles(tile, phantom, previous)) break;
  }
  record.moveToPosition = phantom - direction;
  return !(record.moveToPosition == start);
}

bool Board::CheckAndCombineTiles(SceneObject& movingTile, Vec2 phantomTilePosition, Vec2 previousPosition) {
  SceneObject& other = *CellOf(phantomTilePosition).Get();
  Tile& moving = TileRecord(movingTile);
  Tile& standing = TileRecord(other);
  if (moving.tileValue != standing.tileValue) return false;
  if (moving.mergedThisTurn) return false;
  if (standing.mergedThisTurn) return false;
  // In a row 2 2 2 2 moved left, the second tile joins the first and the fourth joins the third;
  // this test keeps the two pairs from joining each other.
  if (standing.willMergeWithCollidingTile) return false;
  // Only a fixture can bring two tiles this far; they stay side by side rather than break the board.
  switch (MergeBlockFor(moving.tileValue)) {
    case MergeBlock::None:
      break;
    case MergeBlock::NoTile:
      GetEngine().Log().Line("Merge of two " + std::to_string(moving.tileValue) + " tiles skipped: there is no " +
                             TileTemplateName(2 * static_cast<int64_t>(moving.tileValue)));
      return false;
    case MergeBlock::ScoreFull:
      GetEngine().Log().Line("Merge of two " + std::to_string(moving.tileValue) +
                             " tiles skipped: the score would pass 2147483647");
      return false;
  }

  moving.destroyMe = true;
  moving.collidingTile = other.Self();
  moving.moveToPosition = phantomTilePosition;
  CellOf(previousPosition) = nullptr;
  // The standing tile leaves the grid here; collidingTile keeps hold of it for CompleteMerge to
  // destroy.
  CellOf(phantomTilePosition) = movingTile.Self();
  moving.willMergeWithCollidingTile = true;
  // Two 8s plan 16 points, which CompleteMerge later moves into score.
  plannedMergePoints_ += 2 * static_cast<int64_t>(moving.tileValue);
  UpdateScore();
  return true;
}

// Clears the marks CompleteMerge left last turn; otherwise a tile made by a merge would keep
// refusing to merge.
void Board::PrepareTilesForMerging() {
  SceneObject& root = Object();
  for (int i = 0; i < root.ChildCount(); ++i) TileRecord(*root.Child(i)).mergedThisTurn = false;
}

}  // namespace twofold
