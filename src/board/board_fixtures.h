#pragma once

// Set-ups for tests and scripts: find the board of a scene, empty it, put tiles on chosen cells.

#include <cstdint>
#include <string>

#include "board/board.h"
#include "platform/engine.h"

namespace twofold {

// The board controller on one of the scene's roots, or nullptr.
Board* FindBoard(Engine& engine);

// Removes every tile of the board at once and empties every cell.
void ClearTiles(Board& board);

// Puts a full-size tile of `value` from its template on cell (x, y) and enters it in grid. Returns
// an empty text on success, otherwise what was wrong (off the board, cell taken, no such template).
std::string PlaceTile(Board& board, int x, int y, int64_t value);

// The board from grid, one line per row from the top (y = H - 1) down, cells separated by one
// space, "." for an empty cell.
std::string GridText(const Board& board);

}  // namespace twofold
