#pragma once

#include <optional>
#include <vector>

#include "board/board_variant.h"
#include "board/no_a_tile.h"
#include "engine/check.h"
#include "engine/engine_claim.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace twofold {

// A gridWidth by gridHeight array indexed [x, y]: x the column from the left, y the row from the
// bottom.
template <class T>
class CellArray {
 public:
  CellArray(int width, int height) : width_(width), height_(height), cells_(static_cast<size_t>(width * height)) {}

  T& operator()(int x, int y) { return cells_[Index(x, y)]; }
  const T& operator()(int x, int y) const { return cells_[Index(x, y)]; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  size_t Index(int x, int y) const {
    TWOFOLD_CHECK(x >= 0 && x < width_ && y >= 0 && y < height_, "board cell index outside the board");
    return static_cast<size_t>(x) * static_cast<size_t>(height_) + static_cast<size_t>(y);
  }
  int width_;
  int height_;
  std::vector<T> cells_;
};

// What belongs to a board size rather than to one board controller: made at the first use of the
// size and kept until the process ends, across reloads of the board's scene. A cell refers to its
// tile without owning it; a tile of an earlier scene reads as empty. So it is per process, and one
// live engine at a time may use a size: a board controller takes `user` when it is created, and a
// second engine that creates a board of a size while the engine that used it lives is stopped.
struct BoardClassState {
  explicit BoardClassState(const BoardVariant& variant)
      : gridWidth(variant.gridWidth),
        gridHeight(variant.gridHeight),
        grid(gridWidth, gridHeight),
        previousGrid(gridWidth, gridHeight) {}

  const int gridWidth;
  const int gridHeight;
  CellArray<Ref<SceneObject>> grid;
  CellArray<std::optional<NoATile>> previousGrid;  // empty entry: empty cell
  EngineClaim user;
};

}  // namespace twofold
