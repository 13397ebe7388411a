// Seeded random games on every board size, played through real swipes (and now and then an undo)
// to game over. After every settle the board must be consistent, and the move must match an
// independent model of the rules: each line packed toward the wall, equal pairs merged from the
// wall side once, the score grown by exactly the merged values, and one new 2 or 4 when the board
// changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "support/board_harness.h"

namespace twofold::testing {
namespace {

using State = twofold::Board::State;
using Cells = std::vector<int>;  // [x * height + y], 0 for an empty cell

// The result of one move worked out without the board's own code. Its cells use the same layout as
// Read, so a whole board can be compared with ==, and points is the sum of the merged values, not
// the running score.
struct Model {
  Cells cells;
  int points = 0;
};

// Copies the values out of the live board, so the result still shows the old position after later
// moves. A cell without a tile keeps the 0 it was created with.
Cells Read(const BoardController& board) {
  Cells cells(static_cast<size_t>(board.GridWidth() * board.GridHeight()), 0);
  for (int x = 0; x < board.GridWidth(); ++x) {
    for (int y = 0; y < board.GridHeight(); ++y) {
      if (SceneObject* tile = board.TileAt(x, y)) {
        cells[static_cast<size_t>(x * board.GridHeight() + y)] = TileRecord(*tile).tileValue;
      }
    }
  }
  return cells;
}

// The board after a move in `direction` (0 left, 1 right, 2 down, 3 up), before the new tile.
Model Moved(const Cells& cells, int width, int height, int direction) {
  Model model{Cells(cells.size(), 0), 0};
  const bool horizontal = direction < 2;
  const bool towardStart = direction == 0 || direction == 2;
  const int lines = horizontal ? height : width;
  const int length = horizontal ? width : height;
  auto at = [&](int line, int i) {
    const int along = towardStart ? i : length - 1 - i;  // i counts from the wall
    const int x = horizontal ? along : line;
    const int y = horizontal ? line : along;
    return static_cast<size_t>(x * height + y);
  };
  for (int line = 0; line < lines; ++line) {
    // Dropping the empty cells first makes tiles with only gaps between them neighbours, so 2 . .
    // 2 merges just like 2 2.
    std::vector<int> values;
    for (int i = 0; i < length; ++i) {
      if (cells[at(line, i)] != 0) values.push_back(cells[at(line, i)]);
    }
    int out = 0;
    for (size_t i = 0; i < values.size(); ++i) {
      // The doubled value goes to the model and never back into values, so it cannot merge again
      // in the same move: 2 2 4 becomes 4 4, not 8. Going from the wall, 2 2 2 becomes 4 2.
      if (i + 1 < values.size() && values[i] == values[i + 1]) {
        model.cells[at(line, out++)] = 2 * values[i];
        model.points += 2 * values[i];
        // Steps over the second tile of the pair, which the merge has used up.
        ++i;
      } else {
        model.cells[at(line, out++)] = values[i];
      }
    }
  }
  return model;
}

// A board is stuck when none of the four moves changes it. That covers free cells and equal
// neighbours in one test, as either lets some move change the cells. A board with no tiles at all
// would also count as stuck.
bool NoMoveLeft(const Cells& cells, int width, int height) {
  for (int direction = 0; direction < 4; ++direction) {
    if (Moved(cells, width, height, direction).cells != cells) return false;
  }
  return true;
}

// Prints the highest y first, since y grows upwards, so the text reads like the board layouts in
// the other tests.
std::string Show(const Cells& cells, int width, int height) {
  std::string text;
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const int value = cells[static_cast<size_t>(x * height + y)];
      if (x > 0) text += ' ';
      text += value == 0 ? std::string(".") : std::to_string(value);
    }
    text += '\n';
  }
  return text;
}

// The order must match the direction numbers in Moved, because one index picks both the swipe and
// the expected result.
const char* const kDirections[] = {"left", "right", "down", "up"};
// Short frames draw a slide over several steps, while 0.1 s and 0.3 s end it on its second one.
// Games take these in turn, so a board needs at least four games to meet them all.
const float kFrameTimes[] = {1.0f / 60.0f, 1.0f / 30.0f, 0.1f, 0.3f};

struct SoakParam {
  const char* board;
  int games;
  friend void PrintTo(const SoakParam& c, std::ostream* os) { *os << c.board << ", " << c.games << " games"; }
};

class BoardSoak : public ::testing::TestWithParam<SoakParam> {};

TEST_P(BoardSoak, SeededGamesPlayToGameOverKeepingTheBoardAndScoreExact) {
  int totalMoves = 0;
  for (int game = 0; game < GetParam().games; ++game) {
    const uint64_t seed = 1000 + static_cast<uint64_t>(game);
    SCOPED_TRACE(std::string(GetParam().board) + " seed " + std::to_string(seed));
    BoardHarness harness(nullptr, seed);
    // The player draws from a generator of its own, so its choices do not use up the harness's
    // draws. The same seed replays the same game.
    std::mt19937 player(static_cast<uint32_t>(seed));
    harness.Platform().SetFrameTime(kFrameTimes[game % 4]);
    harness.Load(GetParam().board);
    ASSERT_GE(harness.Settle(), 0);
    BoardController& board = harness.Controller();
    const int width = board.GridWidth();
    const int height = board.GridHeight();

    // Mirrors the snapshot the board should hold. It is meaningful only while undoUsed is false,
    // that is, after at least one swipe.
    Cells beforeLastMove;
    int scoreBeforeLastMove = 0;
    bool undoUsed = true;  // no undo before the first move
    // Allows one undo at game over per game. The next time the game is over the loop ends, so play
    // cannot bounce between the last two positions.
    bool undoneAtGameOver = false;
    int highest = 0;
    for (int move = 0; move < 5000; ++move) {
      const Cells before = Read(board);
      const int scoreBefore = board.score;
      const bool over = board.state == State::GameOver;
      ASSERT_EQ(over, NoMoveLeft(before, width, height)) << Show(before, width, height);
      // After an undo, another has to wait for a swipe. The one-in-ten draw is made only while the
      // game goes on and an undo is available.
      const bool undo = !undoUsed && (over ? !undoneAtGameOver : player() % 10 == 0);
      if (over && !undo) break;

      if (undo) {
        undoUsed = true;
        undoneAtGameOver = undoneAtGameOver || over;
        ASSERT_TRUE(harness.Platform().Press("_CheckUndo"));
        harness.Frames(1);
        ASSERT_GE(harness.Settle(), 0);
        EXPECT_EQ(Read(board), beforeLastMove) << Show(Read(board), width, height);
        EXPECT_EQ(board.score, scoreBeforeLastMove);
      } else {
        const int direction = static_cast<int>(player() % 4);
        harness.Swipe(kDirections[direction]);
        ASSERT_GE(harness.Settle(), 0);
        ++totalMoves;
        const Model expected = Moved(before, width, height, direction);
        const Cells after = Read(board);
        EXPECT_EQ(board.score, scoreBefore + expected.points);
        if (expected.cells == before) {
          EXPECT_EQ(after, before) << "a move that changes nothing places no tile";
        } else {
          // Every cell that differs from the model must be empty there and now hold a 2 or a 4,
          // and there must be exactly one. A misplaced or unmerged tile shows up as a wrong or
          // extra difference.
          int newTiles = 0;
          for (size_t i = 0; i < after.size(); ++i) {
            if (after[i] == expected.cells[i]) continue;
            ++newTiles;
            EXPECT_EQ(expected.cells[i], 0);
            EXPECT_TRUE(after[i] == 2 || after[i] == 4) << after[i];
          }
          EXPECT_EQ(newTiles, 1) << "expected\n"
                                 << Show(expected.cells, width, height) << "got\n"
                                 << Show(after, width, height);
        }
        // Taken over even when the swipe changed nothing, because the board replaces its snapshot
        // then too.
        beforeLastMove = before;
        scoreBeforeLastMove = scoreBefore;
        undoUsed = false;
      }
      highest = std::max(highest, board.score);
      ASSERT_TRUE(harness.Consistent());
      ASSERT_EQ(board.numberOfCoroutinesRuning, 0);
      ASSERT_TRUE(board.state == State::WaitingForInput || board.state == State::GameOver);
      // EXPECT failures do not stop a test, so this leaves at the first bad move instead of
      // reporting every move after it.
      if (::testing::Test::HasFailure()) return;
    }
    ASSERT_EQ(board.state, State::GameOver) << "the game did not end within 5000 moves";
    EXPECT_TRUE(board.gameOverPanel->IsActive());
    // The best followed the score up merge by merge, and no undo lowered it.
    EXPECT_EQ(harness.Prefs().GetInt(std::string(board.Variant().highScoreKey)), highest);
    EXPECT_EQ(board.HighScoreText->Text(), std::to_string(highest));
  }
  // Fails if no game made a swipe, as with a game count of 0, when the checks above would have
  // passed without testing anything.
  EXPECT_GT(totalMoves, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoardSoak,
                         ::testing::Values(SoakParam{"Grid3x3", 40}, SoakParam{"Grid3x4", 25}, SoakParam{"Grid4x3", 25},
                                           SoakParam{"Grid4x4", 12}),
                         [](const auto& info) { return std::string(info.param.board); });

}  // namespace
}  // namespace twofold::testing
