#include "board/board.h"

#include <cmath>
#include <limits>

#include "engine/engine.h"

namespace twofold {

const char* StateName(Board::State state) {
  switch (state) {
    case Board::State::Loaded:
      return "Loaded";
    case Board::State::WaitingForInput:
      return "WaitingForInput";
    case Board::State::CheckingMatches:
      return "CheckingMatches";
    case Board::State::GameOver:
      return "GameOver";
  }
  return "?";
}

Ref<SceneObject>& Board::CellOf(Vec2 position) const {
  // Positions handed around by the rules hold whole numbers; the cell drops any fraction.
  return classState_->grid(static_cast<int>(position.x), static_cast<int>(position.y));
}

void Board::UpdateGrid() {
  state = State::CheckingMatches;
  BoardClassState& cls = *classState_;
  SceneObject& root = Object();
  for (int y = 0; y < cls.gridHeight; ++y) {
    for (int x = 0; x < cls.gridWidth; ++x) {
      SceneObject* tile = cls.grid(x, y).Get();
      if (tile != nullptr && tile->Parent() == &root) cls.grid(x, y) = nullptr;
    }
  }
  for (int i = 0; i < root.ChildCount(); ++i) {
    SceneObject& child = *root.Child(i);
    Vec3 world = child.WorldPosition();
    // Nearest whole number, an exact half to the even neighbour (the default rounding mode).
    Vec2 cell{std::nearbyint(world.x), std::nearbyint(world.y)};
    // A child off the board cannot be entered; it takes no part in the move.
    if (!CheckIsInsideGrid(cell)) continue;
    CellOf(cell) = child.Self();
  }
}

bool Board::CheckIsInsideGrid(Vec2 pos) const {
  // Written so that a coordinate that is not a number fails every comparison and counts as outside.
  return pos.x >= 0.0f && pos.x <= static_cast<float>(GridWidth() - 1) && pos.y >= 0.0f &&
         pos.y <= static_cast<float>(GridHeight() - 1);
}

bool Board::CheckIsAtValiPosition(Vec2 pos) const {
  TWOFOLD_CHECK(CheckIsInsideGrid(pos), "CheckIsAtValiPosition asked about a position off the board");
  return !CellOf(pos);
}

Board::MergeBlock Board::MergeBlockFor(int32_t value) const {
  const int64_t doubled = 2 * static_cast<int64_t>(value);
  if (doubled > std::numeric_limits<int32_t>::max()) return MergeBlock::NoTile;
  if (!GetEngine().HasTemplate(TileTemplateName(doubled))) return MergeBlock::NoTile;
  if (score + plannedMergePoints_ + doubled > std::numeric_limits<int32_t>::max()) return MergeBlock::ScoreFull;
  return MergeBlock::None;
}

}  // namespace twofold
