// Move and merge rules through real swipes: the line cases on every board shape, every line of
// the board, both axes; then the move's bookkeeping.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/board_harness.h"

namespace twofold::testing {
namespace {

using State = twofold::Board::State;

struct LineCase {
  const char* name;
  std::vector<int> line;  // from the start of the line (x = 0 or y = 0); 0 is an empty cell
  bool towardStart;       // left or down; otherwise right or up
  std::vector<int> expected;
  int points;
};

// Merging starts at the wall the tiles move to: {2, 2, 2, 0} gives {4, 2, 0, 0} toward the start
// but {0, 0, 2, 4} toward the end. A tile made by a merge does not merge again in the same move,
// so {2, 2, 4, 0} gives {4, 4, 0, 0} and not an 8. Points are the sum of the new tiles: {4, 4, 8,
// 8} scores 8 + 16 = 24.
const LineCase kLineCases[] = {
    {"TwoTwoTwoGapToStart", {2, 2, 2, 0}, true, {4, 2, 0, 0}, 4},
    {"TwoTwoTwoGapToEnd", {2, 2, 2, 0}, false, {0, 0, 2, 4}, 4},
    {"FourTwosToStart", {2, 2, 2, 2}, true, {4, 4, 0, 0}, 8},
    {"FourTwosToEnd", {2, 2, 2, 2}, false, {0, 0, 4, 4}, 8},
    {"NewFourDoesNotMergeAgain", {2, 2, 4, 0}, true, {4, 4, 0, 0}, 4},
    {"FourTwoTwoFour", {4, 2, 2, 4}, true, {4, 4, 4, 0}, 4},
    {"GapTwoGapTwo", {0, 2, 0, 2}, true, {4, 0, 0, 0}, 4},
    {"TwoGapGapTwoToEnd", {2, 0, 0, 2}, false, {0, 0, 0, 4}, 4},
    {"PairsFromTheWall", {4, 4, 8, 8}, true, {8, 16, 0, 0}, 24},
    {"AlternatingToStart", {2, 4, 2, 4}, true, {2, 4, 2, 4}, 0},
    {"AlternatingToEnd", {2, 4, 2, 4}, false, {2, 4, 2, 4}, 0},
    {"ThreeTwosToStart", {2, 2, 2}, true, {4, 2, 0}, 4},
    {"ThreeTwosToEnd", {2, 2, 2}, false, {0, 2, 4}, 4},
    {"FourTwoTwo", {4, 2, 2}, true, {4, 4, 0}, 4},
    {"TwoGapTwoToEnd", {2, 0, 2}, false, {0, 0, 4}, 4},
    {"NoRoomThree", {2, 4, 8}, true, {2, 4, 8}, 0},
};

// A line's cells, "." for an empty one.
void PrintLine(const std::vector<int>& line, std::ostream* os) {
  for (size_t i = 0; i < line.size(); ++i) {
    *os << (i > 0 ? " " : "");
    if (line[i] == 0) {
      *os << ".";
    } else {
      *os << line[i];
    }
  }
}

struct MoveParam {
  const char* board;
  bool horizontal;  // the line is a row (left/right) or a column (down/up)
  // Held by value, so each parameter owns its vectors.
  LineCase lineCase;
  friend void PrintTo(const MoveParam& c, std::ostream* os) {
    const bool start = c.lineCase.towardStart;
    *os << c.board << (c.horizontal ? " rows " : " columns ");
    PrintLine(c.lineCase.line, os);
    *os << " " << (c.horizontal ? (start ? "left" : "right") : (start ? "down" : "up")) << " -> ";
    PrintLine(c.lineCase.expected, os);
    *os << ", " << c.lineCase.points << " points";
  }
};

// Crosses every board and both axes with the line cases whose length fits. Grid3x4 takes the five
// cases of length 3 for its rows and the eleven of length 4 for its columns. A new case of any
// other length would be dropped silently.
std::vector<MoveParam> MoveParams() {
  std::vector<MoveParam> params;
  for (const char* board : kBoardNames) {
    const BoardVariant& variant = *FindBoardVariant(board);
    for (bool horizontal : {true, false}) {
      const size_t length = static_cast<size_t>(horizontal ? variant.gridWidth : variant.gridHeight);
      for (const LineCase& lineCase : kLineCases) {
        if (lineCase.line.size() == length) params.push_back({board, horizontal, lineCase});
      }
    }
  }
  return params;
}

// Rows from the top, with `line` in row or column `index` and every other cell empty.
std::string LayoutWith(const BoardVariant& variant, bool horizontal, int index, const std::vector<int>& line) {
  // Indexed as [x][y], the same order as TileAt. For example, {4, 2, 2} in column 1 of Grid3x3
  // comes out as ". 2 .", ". 2 .", ". 4 .", because the line starts at y = 0 and that row is
  // written last.
  std::vector<std::vector<int>> cells(static_cast<size_t>(variant.gridWidth),
                                      std::vector<int>(static_cast<size_t>(variant.gridHeight), 0));
  for (size_t i = 0; i < line.size(); ++i) {
    if (horizontal) {
      cells[i][static_cast<size_t>(index)] = line[i];
    } else {
      cells[static_cast<size_t>(index)][i] = line[i];
    }
  }
  std::string rows;
  for (int y = variant.gridHeight - 1; y >= 0; --y) {
    for (int x = 0; x < variant.gridWidth; ++x) {
      const int value = cells[static_cast<size_t>(x)][static_cast<size_t>(y)];
      if (x > 0) rows += ' ';
      rows += value == 0 ? std::string(".") : std::to_string(value);
    }
    // The last row gets its line break too. CellWords stores a word only when it meets a
    // separator, so without this break the final cell would be lost.
    rows += '\n';
  }
  return rows;
}

// The cells of a layout, from the top row down.
std::vector<std::string> CellWords(const std::string& rows) {
  std::vector<std::string> words;
  std::string word;
  for (char c : rows) {
    if (c == ' ' || c == '\n') {
      words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

class BoardMoveTable : public ::testing::TestWithParam<MoveParam> {};

TEST_P(BoardMoveTable, GivesTheLineItsRuleOnEveryLineOfTheBoard) {
  const MoveParam& param = GetParam();
  const BoardVariant& variant = *FindBoardVariant(param.board);
  const LineCase& lineCase = param.lineCase;
  const char* swipe =
      param.horizontal ? (lineCase.towardStart ? "left" : "right") : (lineCase.towardStart ? "down" : "up");
  // A line that stays as it was earns no new tile, and this flag selects both the random draw and
  // the expected result further down.
  const bool changes = lineCase.line != lineCase.expected;
  const int lines = param.horizontal ? variant.gridHeight : variant.gridWidth;

  BoardHarness harness;
  harness.Load(param.board);
  // The starting tiles finish their pop-in before SetTiles lays the first layout. The same board
  // then serves every line in turn.
  harness.Settle();
  for (int index = 0; index < lines; ++index) {
    SCOPED_TRACE("line " + std::to_string(index));
    harness.SetTiles(LayoutWith(variant, param.horizontal, index, lineCase.line));
    BoardController& board = harness.Controller();
    // The score runs on from line to line, so each line is judged by the difference.
    const int scoreBefore = board.score;
    // The draw of 0 makes the new tile a 2. It is queued only when a tile will be placed, as an
    // unused draw would stay in the queue. The cell is not fixed, so the check below accepts any
    // empty one.
    if (changes) harness.Random().QueueFloat(0.0f);
    harness.Swipe(swipe);

    // The move's frame: grid already holds the outcome, drawn tiles have not moved yet.
    ASSERT_EQ(board.state, State::CheckingMatches);
    // This holds even when nothing changes: tiles that stay in place still run a slide that has to
    // count itself out.
    EXPECT_GT(board.numberOfCoroutinesRuning, 0);
    for (int x = 0; x < board.GridWidth(); ++x) {
      for (int y = 0; y < board.GridHeight(); ++y) {
        SceneObject* tile = board.TileAt(x, y);
        if (tile == nullptr) continue;
        const Tile& record = TileRecord(*tile);
        // Exact float comparison is fine here because cell coordinates are small whole numbers.
        // The extra parentheses keep the commas in the braces from splitting the macro's
        // arguments.
        EXPECT_TRUE(record.moveToPosition == (Vec2{static_cast<float>(x), static_cast<float>(y)}))
            << "tile in cell " << x << "," << y;
        // The tile that will be swallowed by a merge is reachable only through its partner's
        // collidingTile. If it still had a cell of its own, the grid would count both halves of
        // the pair.
        if (SceneObject* absorbed = record.collidingTile.Get()) {
          for (int cx = 0; cx < board.GridWidth(); ++cx) {
            for (int cy = 0; cy < board.GridHeight(); ++cy) EXPECT_NE(board.TileAt(cx, cy), absorbed);
          }
        }
      }
    }

    harness.Settle();
    const std::string expected = LayoutWith(variant, param.horizontal, index, lineCase.expected);
    const std::string actual = harness.Text();
    if (changes) {
      // The move's outcome plus exactly one new tile, a 2 (the queued draw), on a cell it left empty.
      std::vector<std::string> want = CellWords(expected);
      std::vector<std::string> got = CellWords(actual);
      // Both texts must split into equally many cells before they are compared by index.
      ASSERT_EQ(want.size(), got.size());
      int newTiles = 0;
      for (size_t i = 0; i < want.size(); ++i) {
        // For {2, 2, 2, 0} swiped left, the row "4 2 . ." may come back as "4 2 . 2". That is one
        // differing cell, expected empty and found to be a 2, and exactly one such cell is allowed
        // on the whole board.
        if (want[i] == got[i]) continue;
        ++newTiles;
        EXPECT_EQ(want[i], ".") << actual;
        EXPECT_EQ(got[i], "2") << actual;
      }
      EXPECT_EQ(newTiles, 1) << "expected\n" << expected << "got\n" << actual;
    } else {
      EXPECT_EQ(actual, expected) << "a move that changes nothing places no tile";
    }
    EXPECT_EQ(board.score - scoreBefore, lineCase.points);
    EXPECT_TRUE(harness.Consistent());
  }
}

// Board, axis and case together make the name unique, as in Grid3x4RowThreeTwosToStart.
std::string MoveName(const ::testing::TestParamInfo<MoveParam>& info) {
  return std::string(info.param.board) + (info.param.horizontal ? "Row" : "Column") + info.param.lineCase.name;
}

INSTANTIATE_TEST_SUITE_P(EveryShape, BoardMoveTable, ::testing::ValuesIn(MoveParams()), MoveName);

}  // namespace
}  // namespace twofold::testing
