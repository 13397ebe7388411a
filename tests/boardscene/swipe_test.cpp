// Swipe input through the turn cycle: which swipes make which move, and when they are read.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "support/board_harness.h"

namespace twofold::testing {
namespace {

using State = twofold::Board::State;

struct SwipeCase {
  const char* name;
  Vec2 delta;
  const char* move;  // nullptr: no move
  friend void PrintTo(const SwipeCase& c, std::ostream* os) {
    *os << "(" << c.delta.x << ", " << c.delta.y << ") -> " << (c.move != nullptr ? c.move : "no move");
  }
};

// y grows upwards. A swipe counts when it is at least 10 long and less than about 30 degrees off
// an axis: 57 to 100 is 29.7 degrees, 58 to 100 is 30.1. (8, 6) is exactly 10 long, so it fails by
// its angle of 36.9 degrees and not by its length.
const SwipeCase kSwipeCases[] = {
    {"RightAtTheShortestLength", {10.0f, 0.0f}, "right"},
    {"TooShort", {9.99f, 0.0f}, nullptr},
    {"Left", {-10.0f, 0.0f}, "left"},
    {"Up", {0.0f, 10.0f}, "up"},
    {"Down", {0.0f, -10.0f}, "down"},
    {"Diagonal", {10.0f, 10.0f}, nullptr},
    {"JustUnderThirtyDegrees", {100.0f, 57.0f}, "right"},
    {"JustOverThirtyDegrees", {100.0f, 58.0f}, nullptr},
    {"SteepUp", {57.0f, 100.0f}, "up"},
    {"MostlyRight", {12.0f, -5.0f}, "right"},
    {"MostlyDown", {-5.0f, -12.0f}, "down"},
    {"Between", {8.0f, 6.0f}, nullptr},
    {"Zero", {0.0f, 0.0f}, nullptr},
};

// Where a lone tile on (1, 1) of a 4x4 board goes for each move.
std::optional<Vec2> TargetOf(const char* move) {
  if (move == nullptr) return std::nullopt;
  const std::string name = move;
  // Cells are numbered 0 to 3 with y from the bottom, so a move up ends at y = 3.
  if (name == "left") return Vec2{0.0f, 1.0f};
  if (name == "right") return Vec2{3.0f, 1.0f};
  if (name == "up") return Vec2{1.0f, 3.0f};
  // Whatever is left counts as down, so a misspelt name in the table would be expected to go down
  // too.
  return Vec2{1.0f, 0.0f};
}

class BoardSwipeTable : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(BoardSwipeTable, MakesTheMoveOfItsDirectionOrNone) {
  BoardHarness harness;
  harness.LoadWith("Grid4x4", ". . . .\n. . . .\n. 2 . .\n. . . .");
  BoardController& board = harness.Controller();
  // The lengths in the table are chosen around 10; with another setting the cases would test
  // something else.
  ASSERT_EQ(board.minSwipeDistance, 10.0f);
  // Taken before the swipe, while the tile is still found at (1, 1).
  SceneObject* tile = board.TileAt(1, 1);
  harness.Swipe(GetParam().delta);
  std::optional<Vec2> target = TargetOf(GetParam().move);
  if (!target) {
    EXPECT_EQ(board.state, State::WaitingForInput);
    EXPECT_FALSE(board.madeFirstMove);
    return;
  }
  // Nothing is settled here: state and target are read right after the swipe, before the turn has
  // run its course.
  EXPECT_EQ(board.state, State::CheckingMatches);
  EXPECT_TRUE(board.madeFirstMove);
  EXPECT_TRUE(TileRecord(*tile).moveToPosition == *target);
}

INSTANTIATE_TEST_SUITE_P(Swipes, BoardSwipeTable, ::testing::ValuesIn(kSwipeCases),
                         [](const auto& info) { return std::string(info.param.name); });

class BoardSwipeTest : public ::testing::Test {
 protected:
  // The third row from the top is y = 1, so the lone 2 is on (1, 1).
  void SetUp() override { harness.LoadWith("Grid4x4", ". . . .\n. . . .\n. 2 . .\n. . . ."); }
  BoardController& Board() { return harness.Controller(); }
  BoardHarness harness;
};

TEST_F(BoardSwipeTest, CancelledTouchMakesNoMove) {
  harness.Platform().Touch(TouchPhase::Began, {400.0f, 400.0f});
  harness.Frames(1);
  // At 100 pixels to the right this would be long enough for a move if the touch had ended
  // instead.
  harness.Platform().Touch(TouchPhase::Cancelled, {500.0f, 400.0f});
  harness.Frames(1);
  EXPECT_FALSE(Board().madeFirstMove);
}

TEST_F(BoardSwipeTest, MovedAndStationaryPhasesMakeNoMove) {
  harness.Platform().Touch(TouchPhase::Began, {400.0f, 400.0f});
  harness.Frames(1);
  harness.Platform().Touch(TouchPhase::Moved, {500.0f, 400.0f});
  harness.Frames(1);
  harness.Platform().Touch(TouchPhase::Stationary, {500.0f, 400.0f});
  harness.Frames(1);
  EXPECT_FALSE(Board().madeFirstMove);
  harness.Frames(10);
  EXPECT_FALSE(Board().madeFirstMove) << "frames without a touch make no move";
}

TEST_F(BoardSwipeTest, ZeroLengthSwipeMakesNoMoveEvenWithNoShortestLength) {
  // With a limit of 0 the length alone no longer rules out a swipe that has no direction.
  Board().minSwipeDistance = 0.0f;
  harness.Swipe(Vec2{0.0f, 0.0f});
  EXPECT_FALSE(Board().madeFirstMove);
  harness.Swipe(Vec2{1.0f, 0.0f});
  EXPECT_TRUE(Board().madeFirstMove) << "but any other length does";
}

TEST_F(BoardSwipeTest, SwipeEndingWhileTilesSlideIsIgnored) {
  harness.Swipe("right");
  ASSERT_EQ(Board().state, State::CheckingMatches);
  // Had this swipe been kept for later, the tile would have gone back to the left edge.
  harness.Swipe("left");
  harness.Settle();
  SceneObject* tile = Board().TileAt(3, 1);
  ASSERT_NE(tile, nullptr) << "the tile went right and stayed there";
}

TEST_F(BoardSwipeTest, SwipeEndingInTheFrameAfterATileIsPlacedStartsTheNextMove) {
  harness.Random().QueueInt(0);  // the new tile on (0, 0)
  harness.Swipe("right");
  // Keep a finger down from the start so that the end in the next frame is a full swipe.
  while (Board().state != State::WaitingForInput) {
    harness.Platform().Touch(TouchPhase::Began, {400.0f, 400.0f});
    harness.Frames(1);
  }
  // Waiting for input and a running pop-in overlap here, and the touch must end in the very next
  // frame to be read.
  ASSERT_EQ(Board().numberOfCoroutinesRuning, 1) << "the new tile is still popping in";
  harness.Platform().Touch(TouchPhase::Ended, {400.0f, 500.0f});
  harness.Frames(1);
  EXPECT_EQ(Board().state, State::CheckingMatches);
  harness.Settle();
  // The first tile stood on (3, 1) and the new one on (0, 0): different columns, so up takes both
  // to the top row without a merge.
  EXPECT_NE(Board().TileAt(3, 3), nullptr) << "moved up";
  EXPECT_NE(Board().TileAt(0, 3), nullptr) << "the tile that was popping in moved too";
}

TEST_F(BoardSwipeTest, SwipeEndingInALaterFrameOfThePopInIsIgnored) {
  harness.Swipe("right");
  while (Board().state != State::WaitingForInput) harness.Frames(1);
  // This frame goes to the start of the touch, so the end comes one frame later than in the test
  // before, where the finger was already down.
  harness.Platform().Touch(TouchPhase::Began, {400.0f, 400.0f});
  harness.Frames(1);  // the pop-in's second step sets CheckingMatches
  ASSERT_EQ(Board().state, State::CheckingMatches);
  harness.Platform().Touch(TouchPhase::Ended, {400.0f, 500.0f});
  harness.Frames(1);
  harness.Settle();
  // A move up would have taken the tile from (3, 1) to (3, 3).
  EXPECT_NE(Board().TileAt(3, 1), nullptr) << "no move up was made";
}

}  // namespace
}  // namespace twofold::testing
