// The five places where the board behaves better than the rules as first written:
//   1. a touch is measured from its own start, even when it began while the board was busy;
//   2. asking for a free cell on a full board gives none and touches nothing;
//   3. a slide or pop-in whose tile went away still counts itself out once;
//   4. the game-over scan treats an empty cell met after the count test as a free cell;
//   5. a merge whose doubled value cannot be made is skipped with one log line.

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "support/board_harness.h"

namespace twofold::testing {
namespace {

using State = twofold::Board::State;

struct BusyCase {
  const char* name;
  bool startFromMove;  // the touch begins while a move's tiles slide; otherwise in the first frame
  friend void PrintTo(const BusyCase& c, std::ostream* os) {
    *os << (c.startFromMove ? "touch begins while tiles slide" : "touch begins in the first frame");
  }
};

const BusyCase kBusyCases[] = {{"WhileTilesSlide", true}, {"InTheBoardsFirstFrame", false}};

class BoardTouchStartFault : public ::testing::TestWithParam<BusyCase> {};

TEST_P(BoardTouchStartFault, TouchThatBeganWhileBusyIsMeasuredFromItsOwnStart) {
  BoardHarness harness;
  if (GetParam().startFromMove) {
    BoardController& board = harness.LoadWith("Grid4x4", ". . . .\n. . . .\n. 2 . .\n. . . .");
    harness.Swipe("down");  // from (400, 400): every later touch would be measured from there
    ASSERT_EQ(board.state, State::CheckingMatches);
    harness.Platform().Touch(TouchPhase::Began, {700.0f, 400.0f});
    harness.Frames(1);
  } else {
    ASSERT_TRUE(harness.GetEngine().LoadScene("Grid4x4"));
    harness.Platform().Touch(TouchPhase::Began, {700.0f, 400.0f});
    harness.Frames(1);
    ASSERT_EQ(harness.Controller().state, State::WaitingForInput) << "the first frame placed the tiles";
  }
  harness.Settle();
  BoardController& settled = harness.Controller();
  // Straight up from its own start; from (400, 400) it would have been a swipe to the right.
  harness.Platform().Touch(TouchPhase::Ended, {700.0f, 500.0f});
  harness.Frames(1);
  ASSERT_EQ(settled.state, State::CheckingMatches) << "the ended touch made a move";
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 4; ++y) {
      if (settled.TileAt(x, y) != nullptr) {
        EXPECT_EQ(y, 3) << "every tile went up";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Busy, BoardTouchStartFault, ::testing::ValuesIn(kBusyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoardFullBoardSpawnFault, NoFreeCellGivesNoTileTouchesNoCellAndDrawsNothing) {
  BoardHarness harness;
  BoardController& board = harness.LoadWith("Grid3x3", "2 4 8\n16 32 64\n128 256 512");
  const std::string before = harness.Text();
  harness.Random().QueueInt(0);
  harness.Random().QueueFloat(0.5f);
  EXPECT_FALSE(board.GetRandomLocationForNewTile().has_value());
  board.GenerateNewTile(1);
  EXPECT_EQ(board.Object().ChildCount(), 9);
  EXPECT_EQ(board.numberOfCoroutinesRuning, 0);
  EXPECT_EQ(harness.Text(), before);
  EXPECT_EQ(harness.Random().Range(0, 9), 0) << "the queued cell draw is still there";
  EXPECT_EQ(harness.Random().Range(0.0f, 1.0f), 0.5f) << "the queued value draw is still there";

  // And through the turn cycle, with a tile owed on a full board.
  board.state = State::CheckingMatches;
  board.generateNewTileThisTurn = false;
  harness.Frames(1);
  EXPECT_EQ(board.state, State::GameOver);
  EXPECT_TRUE(board.generateNewTileThisTurn);
  EXPECT_EQ(harness.Text(), before);
}

TEST(BoardLostTileFault, UndoInTheFrameAfterATileWasPlacedStillEndsItsPopIn) {
  BoardHarness harness;
  BoardController& board = harness.LoadWith("Grid4x4", ". . . .\n. . . .\n. . . .\n2 2 . 4");
  harness.Swipe("left");
  while (board.state != State::WaitingForInput) harness.Frames(1);
  ASSERT_EQ(board.numberOfCoroutinesRuning, 1) << "the turn's new tile is popping in";
  ASSERT_TRUE(harness.Platform().Press("_CheckUndo"));
  harness.Frames(1);  // undo removes every tile at the end of this frame, the popping one too
  const int frames = harness.Settle();
  EXPECT_GE(frames, 0);
  EXPECT_EQ(board.numberOfCoroutinesRuning, 0);
  EXPECT_EQ(board.state, State::WaitingForInput);
  EXPECT_EQ(harness.Text(), Rows(". . . .\n. . . .\n. . . .\n2 2 . 4"));
  EXPECT_TRUE(harness.Consistent());
  // The board plays on.
  harness.Swipe("left");
  harness.Settle();
  EXPECT_EQ(board.score, 4);
}

TEST(BoardLostTileFault, TilesRemovedUnderTheirSlidesStillCountOut) {
  BoardHarness harness;
  BoardController& board = harness.LoadWith("Grid4x4", ". . . .\n. . . .\n. 4 . .\n2 2 . 4");
  harness.Swipe("right");
  ASSERT_EQ(board.numberOfCoroutinesRuning, 3);
  harness.Frames(1);
  ClearTiles(board);
  harness.Settle();
  EXPECT_EQ(board.numberOfCoroutinesRuning, 0);
  EXPECT_EQ(board.state, State::WaitingForInput);
  EXPECT_EQ(board.score, 0) << "the merge that lost its tiles adds nothing";
  EXPECT_TRUE(harness.Consistent());
}

TEST(BoardEmptyCellGameOverFault, EmptyCellAfterTheCountTestIsAFreeCellWithoutALogLine) {
  BoardHarness harness;
  BoardController& board = harness.LoadWith("Grid4x4", "2 4 2 4\n4 2 4 2\n2 4 2 4\n2 4 2 .");
  harness.Random().QueueFloat(1.0f);
  harness.Swipe("right");
  harness.Settle();
  ASSERT_EQ(board.state, State::GameOver);
  const size_t logLines = harness.LogLines().size();
  // Between frames: the sixteen old tiles still count until the end of the next frame, beside the
  // fifteen rebuilt ones, while grid has the free cell (3, 0).
  board.Undo();
  ASSERT_GE(board.Object().ChildCount(), 16);
  ASSERT_EQ(board.TileAt(3, 0), nullptr);
  EXPECT_FALSE(board.CheckGameOver());
  EXPECT_EQ(harness.LogLines().size(), logLines);
}

TEST(BoardUnmakeableMergeFault, TilesWhoseDoubleHasNoTemplateStayAndOneLineIsLogged) {
  BoardHarness harness;
  BoardController& board = harness.LoadWith("Grid4x4", ". . . .\n. . . .\n. . . .\n1073741824 1073741824 . .");
  board.score = 10;
  harness.Swipe("left");
  harness.Settle();
  EXPECT_EQ(harness.Text(), Rows(". . . .\n. . . .\n. . . .\n1073741824 1073741824 . .")) << "nothing moved";
  EXPECT_EQ(board.score, 10);
  EXPECT_EQ(harness.LogLines(),
            std::vector<std::string>{"Merge of two 1073741824 tiles skipped: there is no Tile_2147483648"});
  EXPECT_EQ(board.state, State::WaitingForInput);
  EXPECT_TRUE(harness.Consistent());
}

TEST(BoardUnmakeableMergeFault, MergeThatWouldOverflowTheScoreIsSkippedAndTheScoreKept) {
  BoardHarness harness;
  BoardController& board = harness.LoadWith("Grid4x4", ". . . .\n. . . .\n. . . .\n. 2 512 512");
  board.score = std::numeric_limits<int32_t>::max() - 1000;
  harness.Random().QueueFloat(0.0f);
  harness.Swipe("left");
  harness.Settle();
  EXPECT_EQ(board.score, std::numeric_limits<int32_t>::max() - 1000);
  EXPECT_EQ(harness.LogLines(),
            std::vector<std::string>{"Merge of two 512 tiles skipped: the score would pass 2147483647"});
  // The tiles still slid together; the 2 is the turn's new tile.
  EXPECT_EQ(TileRecord(*board.TileAt(0, 0)).tileValue, 2);
  EXPECT_EQ(TileRecord(*board.TileAt(1, 0)).tileValue, 512);
  EXPECT_EQ(TileRecord(*board.TileAt(2, 0)).tileValue, 512);
  EXPECT_TRUE(harness.Consistent());
}

TEST(BoardUnmakeableMergeFault, FullBoardWhoseOnlyPairCannotMergeIsOver) {
  BoardHarness harness;
  BoardController& board = harness.LoadWith("Grid3x3", "2 4 8\n16 32 64\n1073741824 1073741824 512");
  EXPECT_TRUE(board.CheckGameOver());
  EXPECT_EQ(harness.LogLines(), std::vector<std::string>{"Game Over  True"});
}

}  // namespace
}  // namespace twofold::testing
