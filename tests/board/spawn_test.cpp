// Placing new tiles and growing them in.

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <ostream>
#include <vector>

#include "support/board_harness.h"

namespace twofold::testing {
namespace {

using State = twofold::Board::State;

// Load returns with both starting tiles placed and their pop-ins counted, so the first checks need
// no extra frame. The flag being true at the end means no tile is owed, which is why the child
// count stays at two.
TEST(BoardStartTest, FirstFramePlacesTwoTilesAndNoThirdFollowsTheirPopIns) {
  for (const char* name : kBoardNames) {
    SCOPED_TRACE(name);
    BoardHarness harness;
    BoardController& board = harness.Load(name);
    EXPECT_EQ(board.Object().ChildCount(), 2);
    EXPECT_EQ(board.numberOfCoroutinesRuning, 2);
    EXPECT_EQ(board.state, State::WaitingForInput) << "set right after the tiles are placed";
    harness.Frames(1);
    EXPECT_EQ(board.state, State::CheckingMatches) << "the pop-ins' second steps hold the board";
    harness.Settle();
    EXPECT_EQ(board.state, State::WaitingForInput);
    EXPECT_EQ(board.Object().ChildCount(), 2);
    EXPECT_TRUE(board.generateNewTileThisTurn);
    EXPECT_TRUE(harness.Consistent());
  }
}

// One value draw and the tile it must give. The draw is printed with nine digits, enough to tell
// neighbouring floats apart.
struct ValueDraw {
  const char* name;
  float draw;
  int value;
  friend void PrintTo(const ValueDraw& c, std::ostream* os) {
    *os << "draw " << std::setprecision(9) << c.draw << " -> " << c.value;
  }
};

// The two middle draws are neighbouring floats, so they pin the comparison: 0.9f itself still
// gives a 2, and the very next float gives a 4.
const ValueDraw kValueDraws[] = {
    {"Zero", 0.0f, 2},
    {"ExactlyPointNine", 0.9f, 2},
    {"JustAbovePointNine", 0.900000036f, 4},
    {"ExactlyOne", 1.0f, 4},
};

class BoardSpawnValueTest : public ::testing::TestWithParam<ValueDraw> {};

// Each tile takes a cell draw and then a value draw, so the queue holds two such pairs for the two
// starting tiles. The second pair is fixed to a 2 to show that the tested draw affects the first
// tile alone.
TEST_P(BoardSpawnValueTest, DrawAboveThresholdGivesAFourOtherwiseATwo) {
  BoardHarness harness;
  harness.Random().QueueInt(5);  // the sixth free cell, column by column: (1, 1)
  harness.Random().QueueFloat(GetParam().draw);
  harness.Random().QueueInt(0);  // then (0, 0)
  harness.Random().QueueFloat(0.0f);
  BoardController& board = harness.Load("Grid4x4");
  ASSERT_NE(board.TileAt(1, 1), nullptr);
  EXPECT_EQ(TileRecord(*board.TileAt(1, 1)).tileValue, GetParam().value);
  EXPECT_EQ(board.TileAt(1, 1)->Name(), "Tile_" + std::to_string(GetParam().value));
  ASSERT_NE(board.TileAt(0, 0), nullptr);
  EXPECT_EQ(TileRecord(*board.TileAt(0, 0)).tileValue, 2);
}

INSTANTIATE_TEST_SUITE_P(Draws, BoardSpawnValueTest, ::testing::ValuesIn(kValueDraws),
                         [](const auto& info) { return std::string(info.param.name); });

// With a chance of one in ten, 2000 tiles give about 200 fours with a standard deviation near 13.
// The limits of 140 and 260 are more than four deviations away, and the fixed seed makes the count
// repeat.
TEST(BoardSpawnTest, AboutOneTileInTenIsAFour) {
  BoardHarness harness(nullptr, 1234);
  BoardController& board = harness.Load("Grid4x4");
  harness.Settle();
  int fours = 0;
  const int tiles = 2000;
  for (int i = 0; i < tiles; ++i) {
    // Leaves the new tile as the only child, so Child(0) below is the one just made and the board
    // never fills up.
    ClearTiles(board);
    board.GenerateNewTile(1);
    fours += TileRecord(*board.Object().Child(0)).tileValue == 4;
  }
  EXPECT_GT(fours, tiles * 7 / 100);
  EXPECT_LT(fours, tiles * 13 / 100);
}

// Both cell draws are 0, the first free cell. The first tile takes (0, 0), so the second must find
// (0, 1) first in line; a list of free cells made once for both would put them on the same cell.
TEST(BoardSpawnTest, TwoTilesOfOneCallNeverShareACellAndEachCountsAtOnce) {
  BoardHarness harness;
  BoardController& board = harness.Load("Grid3x3");
  harness.Settle();
  for (int round = 0; round < 50; ++round) {
    ClearTiles(board);
    harness.Random().QueueInt(0);
    harness.Random().QueueInt(0);
    const int before = board.numberOfCoroutinesRuning;
    board.GenerateNewTile(2);
    // Read with no frame in between, so the pop-ins must be counted by the call itself and not by
    // their first step.
    EXPECT_EQ(board.numberOfCoroutinesRuning, before + 2);
    EXPECT_NE(board.TileAt(0, 0), nullptr);
    EXPECT_NE(board.TileAt(0, 1), nullptr) << "the second pass sees the first tile";
    harness.Settle();
  }
}

// Queues two recognisable draws and takes them back afterwards. Had either call drawn anything,
// the reads at the end would not return 7 and 0.125.
TEST(BoardSpawnTest, NoTileAndNoDrawForACountOfZeroOrLess) {
  BoardHarness harness;
  BoardController& board = harness.Load("Grid4x4");
  harness.Settle();
  const int tiles = board.Object().ChildCount();
  harness.Random().QueueInt(7);
  harness.Random().QueueFloat(0.125f);
  board.GenerateNewTile(0);
  board.GenerateNewTile(-3);
  EXPECT_EQ(board.Object().ChildCount(), tiles);
  EXPECT_EQ(harness.Random().Range(0, 1000000), 7) << "the queued cell draw was not taken";
  EXPECT_EQ(harness.Random().Range(0.0f, 1.0f), 0.125f) << "the queued value draw was not taken";
}

// Fills the board except for one cell and repeats this for each cell in turn. No draw is queued,
// since with a single free cell every draw must lead to it.
TEST(BoardSpawnTest, TheOnlyFreeCellIsTakenEveryTime) {
  BoardHarness harness;
  BoardController& board = harness.Load("Grid4x3");
  harness.Settle();
  for (int freeX = 0; freeX < board.GridWidth(); ++freeX) {
    for (int freeY = 0; freeY < board.GridHeight(); ++freeY) {
      ClearTiles(board);
      for (int x = 0; x < board.GridWidth(); ++x) {
        for (int y = 0; y < board.GridHeight(); ++y) {
          if (x == freeX && y == freeY) continue;
          // Spreads the values from 2 to 32 over the board: (3, 2) gives 7 % 5 = 2, and so 2 << 2
          // = 8.
          ASSERT_EQ(PlaceTile(board, x, y, 2 << ((x + 2 * y) % 5)), "");
        }
      }
      board.GenerateNewTile(1);
      EXPECT_NE(board.TileAt(freeX, freeY), nullptr) << freeX << "," << freeY;
    }
  }
}

// Destroys a tile behind the grid's back on a full board. Both the check of one cell and the
// search for a free one must go by whether the tile still exists, not by whether the grid once
// stored it.
TEST(BoardSpawnTest, CellStillReferringToARemovedTileIsFree) {
  BoardHarness harness;
  BoardController& board = harness.Load("Grid3x3");
  harness.Settle();
  ClearTiles(board);
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) ASSERT_EQ(PlaceTile(board, x, y, 2 << ((x + y) % 2)), "");
  }
  // The grid keeps its reference; the tile itself goes.
  harness.GetEngine().DestroyNow(*board.TileAt(2, 1));
  EXPECT_TRUE(board.CheckIsAtValiPosition({2.0f, 1.0f}));
  std::optional<Vec2> cell = board.GetRandomLocationForNewTile();
  // The search can come back without a cell, so this has to hold before the result is read.
  ASSERT_TRUE(cell.has_value());
  EXPECT_TRUE(*cell == (Vec2{2.0f, 1.0f}));
}

// The expected scales of a starting tile, frame by frame. The last scale belongs to the first
// frame in which the pop-in no longer counts, so framesCounted is two less than the number of
// scales.
struct PopInTiming {
  const char* name;
  const char* board;
  float dt;
  std::vector<float> scales;  // in the frame the tile is placed and each frame after, to the end
  int framesCounted;          // frames after placing in which the pop-in still counts
  friend void PrintTo(const PopInTiming& c, std::ostream* os) {
    *os << c.board << ", frames of 1/" << std::lround(1.0f / c.dt) << " s, scales";
    for (float scale : c.scales) *os << " " << scale;
  }
};

const PopInTiming kPopInTimings[] = {
    // 15 per second on three boards: progress 0, 0.5, exactly 1 (a drawing step), then the end.
    {"FifteenHalfSteps", "Grid4x4", 1.0f / 30.0f, {0.0f, 0.5f, 1.0f, 1.0f}, 2},
    {"FifteenAtSixty", "Grid3x4", 1.0f / 60.0f, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f}, 4},
    // 12 per second on 3x3.
    {"TwelveHalfSteps", "Grid3x3", 1.0f / 24.0f, {0.0f, 0.5f, 1.0f, 1.0f}, 2},
    // A frame longer than the whole pop-in ends it on its second step.
    {"LongFrame", "Grid4x3", 0.5f, {0.0f, 1.0f}, 0},
};

class BoardPopInTimingTest : public ::testing::TestWithParam<PopInTiming> {};

TEST_P(BoardPopInTimingTest, GrowsFromNothingAndEndsExactlyAtFullSizeOnItsCell) {
  const PopInTiming& timing = GetParam();
  BoardHarness harness;
  // Set before Load because the starting tiles begin to grow during it, and their first step
  // already uses this frame time.
  harness.Platform().SetFrameTime(timing.dt);
  // Sends the two starting tiles to (0, 0) and (0, 1). They grow in step, so the count below is
  // either 2 or 0 and never 1.
  harness.Random().QueueInt(0);
  harness.Random().QueueInt(0);
  BoardController& board = harness.Load(timing.board);
  SceneObject* tile = board.TileAt(0, 0);
  ASSERT_NE(tile, nullptr);
  for (size_t frame = 0; frame < timing.scales.size(); ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame) + " after placing");
    if (frame > 0) harness.Frames(1);
    EXPECT_NEAR(tile->LocalScale().x, timing.scales[frame], 1e-6f);
    EXPECT_EQ(tile->LocalScale().x, tile->LocalScale().y);
    EXPECT_TRUE(tile->LocalPosition() == (Vec3{0.0f, 0.0f, 0.0f})) << "held on its cell";
    const bool counting = static_cast<int>(frame) <= timing.framesCounted;
    EXPECT_EQ(board.numberOfCoroutinesRuning, counting ? 2 : 0);
    // The placing frame is left out because the board is still waiting for input then. In the last
    // frame the count is already 0, yet the state changes only later.
    if (frame > 0) {
      EXPECT_EQ(board.state, State::CheckingMatches);
    }
  }
  EXPECT_TRUE(tile->LocalScale() == (Vec2{1.0f, 1.0f}));
  EXPECT_EQ(tile->LocalScale().x, 1.0f) << "exactly full size";
}

INSTANTIATE_TEST_SUITE_P(Timings, BoardPopInTimingTest, ::testing::ValuesIn(kPopInTimings),
                         [](const auto& info) { return std::string(info.param.name); });

// Tiles placed at random grow at 15 per second on three of the boards, so this checks that a
// merged tile has a speed of its own, the same on every board.
TEST(BoardPopInTest, MergedTileGrowsAtTwelvePerSecondOnEveryBoard) {
  for (const char* name : kBoardNames) {
    SCOPED_TRACE(name);
    BoardHarness harness;
    harness.Load(name);
    harness.Settle();
    harness.SetTiles(BottomRow(harness.Controller(), "2 2"));
    harness.Platform().SetFrameTime(0.1f);  // the slide ends on its second step
    harness.Swipe("left");
    // The swipe's frame has already brought the slide to 0.1 x 12 = 1.2, so it ends in the next
    // frame even at 1/24 s. From there the new tile grows by exactly half per frame.
    harness.Platform().SetFrameTime(1.0f / 24.0f);
    harness.Frames(1);  // the slide's last step: the 4 is made at scale 0
    SceneObject* created = harness.Controller().TileAt(0, 0);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->LocalScale().x, 0.0f);
    harness.Frames(1);
    EXPECT_EQ(created->LocalScale().x, 0.5f) << "1/24 s x 12";
    harness.Frames(1);
    EXPECT_EQ(created->LocalScale().x, 1.0f);
    // Progress of exactly 1 is still a drawing step, so the tile is at full size one frame before
    // it counts out.
    EXPECT_GT(harness.Controller().numberOfCoroutinesRuning, 0);
    harness.Frames(1);
    EXPECT_EQ(harness.Controller().numberOfCoroutinesRuning, 0);
  }
}

// With no game time passing, progress stays at 0 and the count at 2, so the board must wait
// however many frames run. Restoring the time scale lets the same pop-ins finish.
TEST(BoardPopInTest, NeverEndsWhileTheTimeScaleIsZero) {
  BoardHarness harness;
  harness.GetEngine().SetTimeScale(0.0f);
  BoardController& board = harness.Load("Grid4x4");
  harness.Frames(100);
  EXPECT_EQ(board.state, State::CheckingMatches);
  EXPECT_EQ(board.numberOfCoroutinesRuning, 2);
  EXPECT_EQ(board.Object().Child(0)->LocalScale().x, 0.0f);
  harness.GetEngine().SetTimeScale(1.0f);
  harness.Settle();
  EXPECT_EQ(board.state, State::WaitingForInput);
}

}  // namespace
}  // namespace twofold::testing
