#pragma once

// The board rules of one board controller.
//   Board          - the controller's fields and the rules: grid, move and merge, slide, spawn and
//                    pop-in, game over, undo. The scene side (turn cycle, input, score labels,
//                    panels, sounds) is BoardController in boardscene/, reached through the hooks.
// Implementation by concern: board.cpp (grid), move.cpp, slide.cpp, spawn.cpp, game_over.cpp,
// undo.cpp, board_snapshot.cpp.

#include <cstdint>
#include <optional>

#include "board/board_class_state.h"
#include "board/board_variant.h"
#include "board/tile.h"
#include "engine/component.h"
#include "engine/frame_task.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/vec2.h"

namespace twofold {

struct BoardSnapshot;

class Board : public Component {
 public:
  enum class State : int32_t { Loaded = 0, WaitingForInput = 1, CheckingMatches = 2, GameOver = 3 };

  // The game in progress.
  int32_t score = 0;
  float minSwipeDistance = 10.0f;
  int32_t previousScore = 0;
  int32_t numberOfCoroutinesRuning = 0;  // slides and pop-ins started and not yet ended
  bool generateNewTileThisTurn = true;   // false while the turn's new tile is still due
  Vec2 touchStartPosition{};
  State state = State::Loaded;
  bool madeFirstMove = false;

  const BoardVariant& Variant() const { return *variant_; }
  BoardClassState& ClassState() const { return *classState_; }
  int GridWidth() const { return classState_->gridWidth; }
  int GridHeight() const { return classState_->gridHeight; }
  Ref<SceneObject>& GridCell(int x, int y) const { return classState_->grid(x, y); }
  // The tile on that cell, or nullptr for an empty cell or a tile that is gone.
  SceneObject* TileAt(int x, int y) const { return classState_->grid(x, y).Get(); }

  // Grid.
  void UpdateGrid();
  bool CheckIsInsideGrid(Vec2 pos) const;
  bool CheckIsAtValiPosition(Vec2 pos) const;

  // Move and merge. `direction` is one of the four unit directions.
  bool MoveAllTile(Vec2 direction);

  // Spawn and pop-in.
  void GenerateNewTile(int32_t howMany);
  // A free cell drawn at random; empty when no cell is free (then nothing is drawn).
  std::optional<Vec2> GetRandomLocationForNewTile();
  FrameTask NewTilePopIn(Ref<SceneObject> tile, Vec2 initialScale, Vec2 finalScale, float timeScale,
                         Vec2 initialPosition, Vec2 finalPosition);

  bool CheckGameOver();
  // No slide or pop-in runs and the board waits for a swipe or is over: a script may look now.
  bool Settled() const {
    return numberOfCoroutinesRuning == 0 && (state == State::WaitingForInput || state == State::GameOver);
  }

  // Undo.
  void StorePreviousTiles();
  void _CheckUndo();
  void Undo();

  // The best-score property: reading gives `score`, writing runs the best-score steps.
  int32_t SetHighScore() const { return score; }
  virtual void SetHighScore(int32_t value) = 0;

  // The run's snapshot (board_snapshot.h): the board as it is, or as it will be once the move or
  // pop-in running now has settled; and a board just created, before its first frame, set to one.
  // A restored board places no starting tiles and pops nothing in.
  BoardSnapshot TakeSnapshot() const;
  void RestoreSnapshot(const BoardSnapshot& snapshot);

  // Whether two tiles of `value` can merge now: the doubled value fits in 32 bits, has a template,
  // and the score has room for it after the merges already planned in this move.
  bool CanMerge(int32_t value) const { return MergeBlockFor(value) == MergeBlock::None; }

 protected:
  Board(const BoardVariant& variant, BoardClassState& classState) : variant_(&variant), classState_(&classState) {}
  // The scene's side of the rules, each at its point: the score changed; a merge completed (after
  // the best and the score); an undo was asked in a state that takes it (before the rules look
  // at whether a first move was made).
  virtual void UpdateScore() = 0;
  virtual void MergeCompleted() = 0;
  virtual void UndoAsked() = 0;

 private:
  bool MoveTile(SceneObject& tile, Vec2 direction);
  bool CheckAndCombineTiles(SceneObject& movingTile, Vec2 phantomTilePosition, Vec2 previousPosition);
  void PrepareTilesForMerging();
  FrameTask SlideTile(Ref<SceneObject> tile, float timeScale);
  // The end of a merging tile's slide; returns the new tile's pop-in.
  TaskId CompleteMerge(SceneObject& mergingTile, const Tile& record);
  Ref<SceneObject>& CellOf(Vec2 position) const;
  enum class MergeBlock { None, NoTile, ScoreFull };
  MergeBlock MergeBlockFor(int32_t value) const;
  // Stands for the slides and pop-ins a restored board skipped: holds the turn until a frame in
  // which time runs has passed.
  FrameTask AwaitRunningTime();

  const BoardVariant* variant_;
  BoardClassState* classState_;
  // Points of the merges planned in the current move and not yet completed.
  int64_t plannedMergePoints_ = 0;
};

const char* StateName(Board::State state);

}  // namespace twofold
