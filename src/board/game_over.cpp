#include "board/board.h"
#include "engine/engine.h"

namespace twofold {

bool Board::CheckGameOver() {
  const int width = GridWidth();
  const int height = GridHeight();
  if (Object().ChildCount() < width * height) return false;
  auto sameAs = [this](SceneObject* neighbour, int32_t value) {
    return neighbour != nullptr && TileRecord(*neighbour).tileValue == value && CanMerge(value);
  };
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      SceneObject* tile = TileAt(x, y);
      // Tiles removed earlier in this frame still count as children: an empty cell is a free cell.
      if (tile == nullptr) return false;
      const int32_t value = TileRecord(*tile).tileValue;
      if (x < width - 1 && sameAs(TileAt(x + 1, y), value)) {
        GetEngine().Log().Line(" Game Over : Tile Beside !!");
        return false;
      }
      if (y > 0 && sameAs(TileAt(x, y - 1), value)) return false;
    }
  }
  GetEngine().Log().Line("Game Over  True");
  return true;
}

}  // namespace twofold
