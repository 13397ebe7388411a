/*
 * Lets a test or script set up a known position on a live board and read it back as text. The
 * usual path is to find the board among the scene's roots, clear it, place tiles one by one and
 * print the grid. Scene children and grid entries are changed together, since the rules read both.
 */
#include "board/board_fixtures.h"

namespace twofold {

Board* FindBoard(Engine& engine) {
  for (int i = 0; i < engine.RootCount(); ++i) {
    SceneObject* root = engine.Root(i);
    if (root->IsMarkedForDestruction()) continue;
    if (Board* board = root->Get<Board>()) return board;
  }
  return nullptr;
}

// Children go from the last to the first, and the loop relies on each being gone at once. The undo
// board, score and turn state stay as they were.
void ClearTiles(Board& board) {
  SceneObject& root = board.Object();
  while (root.ChildCount() > 0) board.GetEngine().DestroyNow(*root.Child(root.ChildCount() - 1));
  for (int x = 0; x < board.GridWidth(); ++x) {
    for (int y = 0; y < board.GridHeight(); ++y) board.GridCell(x, y) = nullptr;
  }
}

std::string PlaceTile(Board& board, int x, int y, int64_t value) {
  if (x < 0 || x >= board.GridWidth() || y < 0 || y >= board.GridHeight()) {
    return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is off the " +
           std::to_string(board.GridWidth()) + "x" + std::to_string(board.GridHeight()) + " board";
  }
  // This comes after the bounds test because looking up a cell off the board fails a check.
  if (board.TileAt(x, y) != nullptr) {
    return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") already holds a tile";
  }
  const std::string name = TileTemplateName(value);
  Ref<SceneObject> tile =
      board.GetEngine().Instantiate(name, {static_cast<float>(x), static_cast<float>(y), 0.0f}, &board.Object());
  if (!tile) return "there is no tile template " + name;
  board.GridCell(x, y) = tile;
  return {};
}

std::string GridText(const Board& board) {
  std::string text;
  for (int y = board.GridHeight() - 1; y >= 0; --y) {
    for (int x = 0; x < board.GridWidth(); ++x) {
      if (x > 0) text += ' ';
      SceneObject* tile = board.TileAt(x, y);
      text += tile != nullptr ? std::to_string(TileRecord(*tile).tileValue) : ".";
    }
    text += '\n';
  }
  return text;
}

}  // namespace twofold
