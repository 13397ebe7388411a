#pragma once

// What a screen reader hears of a board: after each settled move, what it changed; on demand,
// the whole board row by row from the top. Rows count from the top and columns from the left,
// both from 1, as a player reads the board.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/vec2.h"

namespace twofold {

class Board;

// The value on every cell, 0 where it is empty; cell (x, y) at y * width + x.
std::vector<int32_t> CellValues(const Board& board);

// "Row 1: 2, empty, 4, empty. Row 2: ..." and the score.
std::string BoardReadOut(const Board& board);

// One move as it is said once the board has settled.
struct SpokenMove {
  bool asked = false;  // a swipe made a move that is still to be said
  Vec2 direction;
  bool moved = false;
  std::vector<int32_t> merged;  // the value of each pair that merged, in reading order
  // The new tile: its value (0: none) and its cell.
  int32_t spawned = 0;
  int spawnX = 0;
  int spawnY = 0;
};

// "Moved left. 8 and 8 merged into 16. A 2 appeared in row 3, column 1. Score 36." or "No move.";
// at the end of a game "... Game over. Score 1024. New best!".
std::string MoveSaid(const SpokenMove& move, int gridHeight, int32_t score, bool gameOver, bool newBest);

// After Undo has settled: "Undone. Score 36."; when there was no move to take back: "Nothing to
// undo."
std::string UndoSaid(bool undone, int32_t score);

// "A 2 appeared in row 3, column 1."
std::string TileAppearedSaid(int32_t value, int x, int y, int gridHeight);

}  // namespace twofold
