#pragma once

// The board rules' part of a run's snapshot: the tiles, the score, the undo snapshot and the turn.
// The board controller adds the fields of its scene (panels, new best) to the same section.
//
// A move or a pop-in still running when the snapshot is taken is written as it will be once it
// has settled: every tile on the cell it is sliding to, a merging pair as the tile it makes, the
// score with the merges' points, the turn waiting to finish (state CheckingMatches, busy). The
// undo snapshot is the one this move took, so an undo after the restore brings back the board
// before the move, as it would have. The tile still owed for the move is not drawn yet: the
// restored turn draws it from the restored generator, once a frame with running time has passed
// (as the slides it stands for would), so the run draws what the unbroken run would have.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "board/board.h"
#include "board/board_class_state.h"
#include "board/board_variant.h"
#include "engine/run_snapshot.h"

namespace twofold {

inline constexpr std::string_view kBoardSection = "board";

struct BoardSnapshot {
  BoardSnapshot(int width, int height) : tiles(width, height), undo(width, height) {}

  CellArray<int32_t> tiles;  // each cell's tile value, 0 for an empty cell
  CellArray<int32_t> undo;   // the undo snapshot, likewise
  int32_t score = 0;
  int32_t previousScore = 0;
  bool madeFirstMove = false;
  bool generateNewTileThisTurn = true;
  Board::State state = Board::State::Loaded;
  // A move or pop-in was running: the restored turn waits for a frame in which time runs.
  bool busy = false;
};

// Writes the rules' fields of `board` into `section`.
void PutBoardFields(const BoardSnapshot& board, SnapshotSection& section);
// The rules' fields of a board of `variant`, when they describe one: the size is the variant's,
// every tile value has a template in `engine`, the numbers fit, the turn state is one a settled or
// settling board has. Otherwise nothing, with the problem noted on `reader`.
std::optional<BoardSnapshot> ReadBoardFields(SectionReader& reader, const BoardVariant& variant, const Engine& engine);

}  // namespace twofold
