/*
 * Puts a board and its moves into sentences for a screen reader. NoteMove starts a record with the
 * direction and the merging pairs, NoteSpawn adds the new tile by comparing the grid with its
 * values from before, and SayMove speaks the record once and clears it. SayNewGame finds the
 * starting tiles by the same comparison. Cells count y upward from 0 while spoken rows count down
 * from 1, so a spoken row is the grid height minus y.
 */
#include "boardscene/spoken_board.h"

#include <string>
#include <utility>

#include "board/board.h"
#include "board/tile.h"
#include "boardscene/board_controller.h"
#include "engine/engine.h"
#include "engine/stable_order.h"

namespace twofold {

// The bottom row comes first: on a grid 4 wide, cell (1, 2) is entry 2 * 4 + 1 = 9.
std::vector<int32_t> CellValues(const Board& board) {
  const int width = board.GridWidth();
  const int height = board.GridHeight();
  std::vector<int32_t> values(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (SceneObject* tile = board.TileAt(x, y))
        values[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
            TileRecord(*tile).tileValue;
    }
  }
  return values;
}

std::string BoardReadOut(const Board& board) {
  const int width = board.GridWidth();
  const int height = board.GridHeight();
  const std::vector<int32_t> values = CellValues(board);
  std::string text;
  for (int row = 1; row <= height; ++row) {
    // On a grid 4 high, row 1 is y = 3 and row 4 is y = 0.
    const int y = height - row;
    if (!text.empty()) text += ' ';
    text += "Row " + std::to_string(row) + ":";
    for (int x = 0; x < width; ++x) {
      const int32_t value = values[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      text += x == 0 ? " " : ", ";
      text += value == 0 ? "empty" : std::to_string(value);
    }
    text += '.';
  }
  return text + " Score " + std::to_string(board.score) + ".";
}

std::string UndoSaid(bool undone, int32_t score) {
  return undone ? "Undone. Score " + std::to_string(score) + "." : "Nothing to undo.";
}

std::string TileAppearedSaid(int32_t value, int x, int y, int gridHeight) {
  // "An 8": the article follows the number's sound; of the powers of two only those that start
  // with an 8 begin with a vowel.
  const std::string number = std::to_string(value);
  const bool vowel = number.front() == '8';
  // On a grid 4 high, cell (0, 1) is said as row 3, column 1.
  return std::string(vowel ? "An " : "A ") + number + " appeared in row " + std::to_string(gridHeight - y) +
         ", column " + std::to_string(x + 1) + ".";
}

std::string MoveSaid(const SpokenMove& move, int gridHeight, int32_t score, bool gameOver, bool newBest) {
  std::string text;
  if (!move.moved) {
    text = "No move.";
  } else {
    using namespace direction;
    // ReadSwipe gives one of four constants, so what is not left, right or up is down.
    const char* name = move.direction == kLeft    ? "left"
                       : move.direction == kRight ? "right"
                       : move.direction == kUp    ? "up"
                                                  : "down";
    text = std::string("Moved ") + name + ".";
    for (int32_t value : move.merged) {
      const std::string half = std::to_string(value);
      text += ' ';
      text += half;
      text += " and ";
      text += half;
      text += " merged into ";
      // Widened before doubling: two tiles of 2^30 make 2147483648, one more than an int32_t
      // holds.
      text += std::to_string(2 * static_cast<int64_t>(value));
      text += '.';
    }
    if (move.spawned != 0) text += " " + TileAppearedSaid(move.spawned, move.spawnX, move.spawnY, gridHeight);
  }
  if (gameOver) {
    text += " Game over. Score " + std::to_string(score) + ".";
    if (newBest) text += " New best!";
  } else if (move.moved) {
    // A swipe that moved nothing changed no score, so unless the game is over "No move." stands
    // alone.
    text += " Score " + std::to_string(score) + ".";
  }
  return text;
}

namespace {

// The cell that was empty before and holds a tile now, if any.
bool FindNewTile(const Board& board, const std::vector<int32_t>& before, int* x, int* y, int32_t* value) {
  // The earlier values must come from a grid of the same size, since both lists are read at the
  // same index.
  const std::vector<int32_t> after = CellValues(board);
  const int width = board.GridWidth();
  // From the top row down, so two new tiles are said in reading order.
  for (int cy = board.GridHeight() - 1; cy >= 0; --cy) {
    for (int cx = 0; cx < width; ++cx) {
      const size_t i = static_cast<size_t>(cy) * static_cast<size_t>(width) + static_cast<size_t>(cx);
      // Only a cell that went from 0 to a value counts; a tile whose value merely changed is not
      // new.
      if (before[i] == 0 && after[i] != 0) {
        *x = cx;
        *y = cy;
        *value = after[i];
        return true;
      }
    }
  }
  // The outputs stay untouched, so after NoteMove's reset a missing tile leaves spawned at 0 and
  // MoveSaid leaves it out.
  return false;
}

}  // namespace

void BoardController::NoteMove(Vec2 direction) {
  // Emptied first, so that no merge or new tile of an earlier move is said with this one.
  spokenMove_ = {};
  spokenMove_.asked = true;
  spokenMove_.direction = direction;
  // The move leaves a new tile due exactly when some tile moved.
  spokenMove_.moved = !generateNewTileThisTurn;
  struct Merge {
    Vec2 at;
    int32_t value;
  };
  std::vector<Merge> merges;
  SceneObject& root = Object();
  for (int i = 0; i < root.ChildCount(); ++i) {
    const Tile& record = TileRecord(*root.Child(i));
    // The value noted is one half of the pair; MoveSaid doubles it for the result.
    if (record.willMergeWithCollidingTile) merges.push_back({record.moveToPosition, record.tileValue});
  }
  // Higher y first, then smaller x: merges at (2, 0), (3, 3) and (0, 3) are said in the order (0,
  // 3), (3, 3), (2, 0).
  SortStably(merges,
             [](const Merge& a, const Merge& b) { return a.at.y != b.at.y ? a.at.y > b.at.y : a.at.x < b.at.x; });
  for (const Merge& merge : merges) spokenMove_.merged.push_back(merge.value);
}

void BoardController::NoteSpawn(const std::vector<int32_t>& before) {
  FindNewTile(*this, before, &spokenMove_.spawnX, &spokenMove_.spawnY, &spokenMove_.spawned);
}

void BoardController::SayMove(bool gameOver) {
  // An undo rebuilds the board and comes through the turn cycle as a move does.
  if (std::exchange(undoToSay_, false)) {
    GetEngine().Spoken().Say(UndoSaid(/*undone=*/true, score));
    return;
  }
  // The turn cycle passes here again while the new tile pops in: once a move.
  if (!spokenMove_.asked) return;
  GetEngine().Spoken().Say(MoveSaid(spokenMove_, GridHeight(), score, gameOver, SetNewBestThisGame()));
  spokenMove_ = {};
}

void BoardController::SayNewGame(const std::vector<int32_t>& before) {
  std::string text = "New game.";
  std::vector<int32_t> seen = before;
  int x = 0;
  int y = 0;
  int32_t value = 0;
  while (FindNewTile(*this, seen, &x, &y, &value)) {
    text += " " + TileAppearedSaid(value, x, y, GridHeight());
    // Marks this tile as seen, so the next search finds another one; without it the loop would
    // find the same tile forever.
    seen[static_cast<size_t>(y) * static_cast<size_t>(GridWidth()) + static_cast<size_t>(x)] = value;
  }
  GetEngine().Spoken().Say(std::move(text));
}

}  // namespace twofold
