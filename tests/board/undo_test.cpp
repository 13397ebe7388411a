// One step of undo: when it is accepted, what it brings back, and what it leaves alone.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/board_harness.h"

namespace twofold::testing {
namespace {

using State = twofold::Board::State;

// Starts each test on a settled 4x4 board with a sound manager, so the starting pop-ins are over
// before a test sets its own tiles and the clips played can be counted.
class BoardUndoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.AddSoundManager();
    harness.Load("Grid4x4");
    harness.Settle();
  }
  BoardController& Board() { return harness.Controller(); }
  // Presses the undo button and runs the frame in which its handler runs.
  void PressUndo() {
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // without the press.
    ASSERT_TRUE(harness.Platform().Press("_CheckUndo"));
    harness.Frames(1);
  }
  size_t Plays() { return harness.PlayedClips().size(); }

  BoardHarness harness;
};

// There is no snapshot before the first swipe, so the tiles and the score have to stay. The panel
// is shown by hand first, as otherwise hiding it could not be seen.
TEST_F(BoardUndoTest, BeforeTheFirstMoveOnlyHidesTheGameOverPanelAndPlaysTheButtonSound) {
  harness.SetTiles(". . . .\n. . 2 .\n. . . .\n4 . . .");
  Board().gameOverPanel->SetActive(true);
  Board().Undo();
  EXPECT_FALSE(Board().gameOverPanel->IsActive());
  EXPECT_EQ(harness.PlayedClips(), std::vector<std::string>{"button"});
  EXPECT_EQ(harness.Text(), Rows(". . . .\n. . 2 .\n. . . .\n4 . . ."));
  EXPECT_EQ(Board().state, State::WaitingForInput);
  EXPECT_EQ(Board().score, 0);
}

// A board state and whether undo may run in it.
struct UndoState {
  const char* name;
  State state;
  bool runs;
  friend void PrintTo(const UndoState& c, std::ostream* os) {
    *os << "while " << c.name << (c.runs ? ": undoes" : ": does nothing");
  }
};

const UndoState kUndoStates[] = {
    {"Loaded", State::Loaded, false},
    {"WaitingForInput", State::WaitingForInput, true},
    {"CheckingMatches", State::CheckingMatches, false},
    {"GameOver", State::GameOver, true},
};

// Takes its parameter through WithParamInterface because BoardUndoTest already derives from Test,
// and TestWithParam would bring in that base a second time.
class BoardUndoStateTest : public BoardUndoTest, public ::testing::WithParamInterface<UndoState> {};

TEST_P(BoardUndoStateTest, RunsOnlyWhileWaitingOrOverAndOtherwiseDoesNothingAtAll) {
  harness.SetTiles(". . . .\n. . . .\n. . . .\n2 2 . .");
  harness.Random().QueueInt(0);
  harness.Swipe("right");  // 2 2 . . -> . . . 4, and a 2 on the first free cell, (0, 0)
  harness.Settle();
  ASSERT_EQ(harness.Text(), Rows(". . . .\n. . . .\n. . . .\n2 . . 4"));
  // Counted after the merge, whose own sound is already in the list, so only what the undo adds is
  // compared.
  const size_t plays = Plays();
  // Forces the state on a board that has a snapshot to go back to, so the state alone decides the
  // outcome. The handler is called directly and the result read with no frame run.
  Board().state = GetParam().state;
  Board()._CheckUndo();
  if (GetParam().runs) {
    EXPECT_EQ(harness.Text(), Rows(". . . .\n. . . .\n. . . .\n2 2 . ."));
    EXPECT_EQ(Board().score, 0);
    EXPECT_EQ(Plays(), plays + 1);
  } else {
    EXPECT_EQ(harness.Text(), Rows(". . . .\n. . . .\n. . . .\n2 . . 4"));
    EXPECT_EQ(Board().score, 4);
    EXPECT_EQ(Plays(), plays) << "not even the sound";
  }
}

INSTANTIATE_TEST_SUITE_P(States, BoardUndoStateTest, ::testing::ValuesIn(kUndoStates),
                         [](const auto& info) { return std::string(info.param.name); });

// The press comes in the middle of the slide. The move must still complete, with its merge worth 4
// points, and the press must not be kept for later, which an extra button sound or a score of 0
// would show.
TEST_F(BoardUndoTest, PressedWhileTilesSlideIsIgnored) {
  harness.SetTiles(". . . .\n. . . .\n. . . .\n2 2 . .");
  harness.Swipe("right");
  ASSERT_EQ(Board().state, State::CheckingMatches);
  const size_t plays = Plays();
  PressUndo();
  harness.Settle();
  EXPECT_EQ(Board().score, 4);
  EXPECT_EQ(Plays(), plays + 1) << "only the merge's tile sound";
}

// Undoing does not use up the snapshot, so the second round must end on the same board. The
// handler leaves the board in CheckingMatches, and the turn cycle returns it to waiting one frame
// later.
TEST_F(BoardUndoTest, BringsBackTheBoardAndScoreAtFullSizeAtOnceAndTwiceGivesTheSame) {
  harness.SetTiles(". . . .\n. . 4 .\n. . . .\n2 2 . .");
  harness.Swipe("left");
  harness.Settle();
  ASSERT_EQ(Board().score, 4);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("undo " + std::to_string(round + 1));
    PressUndo();
    EXPECT_EQ(Board().state, State::CheckingMatches);
    EXPECT_EQ(Board().numberOfCoroutinesRuning, 0) << "rebuilt tiles get no pop-in";
    EXPECT_EQ(Board().score, 0);
    EXPECT_EQ(Board().gameScoreText->Text(), "0");
    harness.Frames(1);
    EXPECT_EQ(Board().state, State::WaitingForInput);
    EXPECT_EQ(harness.Text(), Rows(". . . .\n. . 4 .\n. . . .\n2 2 . ."));
    EXPECT_TRUE(harness.Consistent()) << "every tile on its cell at full size";
    // The two 2s and the 4. The tiles from after the move, the placed one included, must be gone
    // and not merely out of the grid.
    EXPECT_EQ(Board().Object().ChildCount(), 3);
  }
}

// If only moves that change the board took a snapshot, the undo here would bring back . . 2 4
// instead of the board after the first swipe.
TEST_F(BoardUndoTest, MoveThatChangesNothingStillReplacesTheSnapshot) {
  harness.SetTiles(". . . .\n. . . .\n. . . .\n. . 2 4");
  harness.Random().QueueInt(0);
  harness.Swipe("left");  // . . 2 4 -> 2 4 . . plus a 2 on (0, 1)
  harness.Settle();
  const std::string afterFirst = harness.Text();
  harness.Swipe("left");  // nothing moves
  harness.Settle();
  EXPECT_EQ(harness.Text(), afterFirst) << "no tile was placed";
  PressUndo();
  harness.Frames(1);
  EXPECT_EQ(harness.Text(), afterFirst) << "the snapshot is the unchanged board, not the one before the first move";
}

TEST_F(BoardUndoTest, AtGameOverHidesThePanelAndReturnsToTheBoardBeforeTheLastMove) {
  harness.SetTiles("2 4 2 4\n4 2 4 2\n2 4 2 4\n2 4 2 .");
  // Makes the placed tile a 4. The bottom row slides to . 2 4 2 and becomes 4 2 4 2, which leaves
  // no equal neighbours. A 2 on that cell would match the 2 beside it and the game would go on.
  harness.Random().QueueFloat(1.0f);
  harness.Swipe("right");
  harness.Settle();
  ASSERT_EQ(Board().state, State::GameOver);
  ASSERT_TRUE(Board().gameOverPanel->IsActive());
  // The game-over panel's own undo button.
  PressUndo();
  EXPECT_FALSE(Board().gameOverPanel->IsActive());
  harness.Settle();
  EXPECT_EQ(Board().state, State::WaitingForInput);
  EXPECT_FALSE(Board().gameOverPanel->IsActive());
  EXPECT_EQ(harness.Text(), Rows("2 4 2 4\n4 2 4 2\n2 4 2 4\n2 4 2 ."));
}

// The merge is worth 1024, which the settled move has already stored as the best. Undo resets the
// score and its label, while the best must stay both on screen and in the preferences.
TEST_F(BoardUndoTest, AfterANewBestTheScoreDropsButTheBestStays) {
  harness.SetTiles(". . . .\n. . . .\n. . . .\n512 512 . .");
  harness.Swipe("left");
  harness.Settle();
  ASSERT_EQ(harness.Prefs().GetInt("HighScore4x4"), 1024);
  PressUndo();
  EXPECT_EQ(Board().score, 0);
  EXPECT_EQ(Board().gameScoreText->Text(), "0");
  EXPECT_EQ(Board().HighScoreText->Text(), "1024");
  EXPECT_EQ(harness.Prefs().GetInt("HighScore4x4"), 1024);
}

// The swipe moves the 1024 to (0, 0), so finding it on (1, 0) shows that undo put it back. Name
// and value are checked separately, as a tile made from another template could still carry the
// right number.
TEST_F(BoardUndoTest, TileOf1024IsRebuiltFromItsTemplate) {
  harness.SetTiles(". . . .\n. . . .\n. . . .\n. 1024 . 2");
  harness.Swipe("left");
  harness.Settle();
  PressUndo();
  SceneObject* tile = Board().TileAt(1, 0);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->Name(), "Tile_1024");
  EXPECT_EQ(TileRecord(*tile).tileValue, 1024);
}

}  // namespace
}  // namespace twofold::testing
