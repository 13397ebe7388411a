// Game-over detection: scan order, log lines, every board shape, and the end of a real game.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/board_harness.h"

namespace twofold::testing {
namespace {

using State = twofold::Board::State;

// The leading space belongs to the expected text, since lines are compared whole. It is expected
// only where the pair that ends the scan lies side by side in a row; a pair in a column logs
// nothing.
constexpr const char* kTileBeside = " Game Over : Tile Beside !!";
constexpr const char* kGameOverTrue = "Game Over  True";

struct GameOverCase {
  const char* name;
  const char* board;
  const char* rows;
  bool over;
  // The exact lines one CheckGameOver call must add, in order. An empty list means that it must
  // stay silent.
  std::vector<std::string> log;
  friend void PrintTo(const GameOverCase& c, std::ostream* os) {
    *os << c.board << (c.over ? ": game over" : ": moves left");
  }
};

// The log shows which pair ended the scan. In ColumnPairInTheFirstColumnIsMetFirst the 512s at (0,
// 1) and (0, 0) compete with the 64s at (1, 2) and (2, 2), and the empty log proves that the
// column pair was met first. The pairs in the last column or top row of the oblong boards catch a
// scan that stops short or swaps width and height.
const GameOverCase kGameOverCases[] = {
    {"FreeCellNeedsNoComparison", "Grid4x4", "2 2 2 2\n2 2 2 2\n2 2 2 2\n2 2 2 .", false, {}},
    {"OnlyPairInAColumn", "Grid4x4", "2 4 8 16\n32 64 128 256\n512 1024 2048 8\n4096 8192 16384 8", false, {}},
    {"OnlyPairInARow",
     "Grid4x4",
     "2 4 8 16\n32 64 64 256\n512 1024 2048 4096\n8192 16384 32768 65536",
     false,
     {kTileBeside}},
    {"ColumnPairInTheFirstColumnIsMetFirst",
     "Grid4x4",
     "2 4 8 16\n32 64 64 256\n512 1024 2048 4096\n512 16384 32768 65536",
     false,
     {}},
    {"EqualOnlyAtCorners", "Grid4x4", "2 4 2 4\n4 2 4 2\n2 4 2 4\n4 2 4 2", true, {kGameOverTrue}},
    {"EqualOnlyAtOppositeEnds", "Grid4x4", "2 4 8 2\n8 16 32 8\n2 4 8 2\n8 16 32 8", true, {kGameOverTrue}},
    {"TallNoPair", "Grid3x4", "2 4 2\n4 2 4\n2 4 2\n4 2 4", true, {kGameOverTrue}},
    {"TallPairInTheLastColumn", "Grid3x4", "2 4 2\n4 2 8\n2 4 8\n4 2 4", false, {}},
    {"TallPairInTheTopRow", "Grid3x4", "2 4 4\n4 2 8\n2 4 2\n4 2 4", false, {kTileBeside}},
    {"WideNoPair", "Grid4x3", "2 4 2 4\n4 2 4 2\n2 4 2 4", true, {kGameOverTrue}},
    {"WidePairInTheBottomRow", "Grid4x3", "2 4 2 4\n4 2 4 2\n2 4 8 8", false, {kTileBeside}},
    {"WidePairInTheLastColumn", "Grid4x3", "2 4 2 16\n4 2 4 16\n2 4 2 4", false, {}},
    {"SmallNoPair", "Grid3x3", "2 4 8\n16 32 64\n2 4 8", true, {kGameOverTrue}},
};

class BoardGameOverTable : public ::testing::TestWithParam<GameOverCase> {};

TEST_P(BoardGameOverTable, AnswersAndLogsAsTheFirstPairInScanOrderSays) {
  const GameOverCase& c = GetParam();
  BoardHarness harness;
  harness.LoadWith(c.board, c.rows);
  // Loading may already have logged something, so only the lines added after this point are
  // compared.
  const size_t logBefore = harness.LogLines().size();
  EXPECT_EQ(harness.Controller().CheckGameOver(), c.over);
  std::vector<std::string> written(harness.LogLines().begin() + static_cast<long>(logBefore), harness.LogLines().end());
  EXPECT_EQ(written, c.log);
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardGameOverTable, ::testing::ValuesIn(kGameOverCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoardGameOverTest, LastTileFillsTheBoardThenTheCheckRunsAgainAfterItsPopIn) {
  BoardHarness harness;
  // Swiping right turns the bottom row "2 4 2 ." into ". 2 4 2" without a merge. The 4 that then
  // fills (0, 0) completes a checkerboard with no equal neighbours.
  harness.LoadWith("Grid4x4", "2 4 2 4\n4 2 4 2\n2 4 2 4\n2 4 2 .");
  BoardController& board = harness.Controller();
  harness.Random().QueueFloat(1.0f);  // the new tile on the only free cell, (0, 0), is a 4
  harness.Swipe("right");
  while (board.state == State::CheckingMatches) harness.Frames(1);

  // The frame that placed the last tile.
  EXPECT_EQ(board.state, State::GameOver);
  EXPECT_TRUE(board.gameOverPanel->IsActive());
  // The one running coroutine is the new tile's pop-in. Game over is decided in the frame that
  // places the tile, before that animation has ended.
  EXPECT_EQ(board.numberOfCoroutinesRuning, 1);
  EXPECT_EQ(harness.LogLines(), std::vector<std::string>{kGameOverTrue});
  harness.Frames(1);
  EXPECT_EQ(board.state, State::CheckingMatches) << "the pop-in holds the board";
  harness.Settle();
  EXPECT_EQ(board.state, State::GameOver);
  EXPECT_TRUE(board.gameOverPanel->IsActive());
  // The second line comes from the check that runs again once the pop-in is over.
  EXPECT_EQ(harness.LogLines(), (std::vector<std::string>{kGameOverTrue, kGameOverTrue}));
  EXPECT_EQ(harness.Text(), Rows("2 4 2 4\n4 2 4 2\n2 4 2 4\n4 2 4 2"));
}

TEST(BoardGameOverTest, SwipeThatMovesNothingOnAFinishedBoardComesBackToGameOver) {
  BoardHarness harness;
  harness.LoadWith("Grid3x3", "2 4 8\n16 32 64\n2 4 8");
  BoardController& board = harness.Controller();
  // Rest on the finished board first: the fixture was laid while the board was waiting.
  harness.Swipe("left");
  harness.Settle();
  // This must hold before the second swipe, which is meant to arrive in GameOver and not while the
  // board waits for input.
  ASSERT_EQ(board.state, State::GameOver);
  EXPECT_EQ(board.Object().ChildCount(), 9) << "no tile was owed";
  // In GameOver the turn cycle reads no swipe at all.
  harness.Swipe("up");
  // A swipe that is read puts the board in CheckingMatches and starts slides at once, so an
  // unchanged state and a count of zero show that this one was ignored.
  EXPECT_EQ(board.state, State::GameOver);
  EXPECT_EQ(board.numberOfCoroutinesRuning, 0);
}

}  // namespace
}  // namespace twofold::testing
