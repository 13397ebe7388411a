// The slide: where a tile is drawn frame by frame, when it counts out, and how a merge completes.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "support/board_harness.h"

namespace twofold::testing {
namespace {

using State = twofold::Board::State;

struct SlideTiming {
  const char* name;
  float dt;
  // The tile's x in the move's frame and in each frame after it, until the slide has ended.
  std::vector<float> xs;
  int framesCounted;  // frames after the move's frame in which the slide still counts
  friend void PrintTo(const SlideTiming& c, std::ostream* os) {
    *os << "frames of 1/" << std::lround(1.0f / c.dt) << " s, x";
    for (float x : c.xs) *os << " " << x;
  }
};

// A lone 2 on (0, 0) of a 4x4 board, swiped right to (3, 0).
const SlideTiming kSlideTimings[] = {
    // frame time x 12 above 1: at the start in the move's frame, at the target in the next.
    {"LongFrame", 0.1f, {0.0f, 3.0f}, 0},
    // progress 0, 0.5, exactly 1 (drawn at the target by interpolation), then the final step.
    {"ProgressReachesExactlyOne", 1.0f / 24.0f, {0.0f, 1.5f, 3.0f, 3.0f}, 2},
    // 1/60 x 12 summed in floats passes 1 at the sixth step (1.00000012), which is the last.
    {"SixtyFramesASecond", 1.0f / 60.0f, {0.0f, 0.6f, 1.2f, 1.8f, 2.4f, 3.0f}, 4},
};

class BoardSlideTimingTest : public ::testing::TestWithParam<SlideTiming> {};

TEST_P(BoardSlideTimingTest, DrawsTheTileAtItsStartFirstAndEndsExactlyOnItsTarget) {
  const SlideTiming& timing = GetParam();
  BoardHarness harness;
  harness.LoadWith("Grid4x4", ". . . .\n. . . .\n. . . .\n2 . . .");
  BoardController& board = harness.Controller();
  SceneObject* tile = board.TileAt(0, 0);
  ASSERT_NE(tile, nullptr);
  harness.Platform().SetFrameTime(timing.dt);
  harness.Random().QueueInt(0);
  harness.Random().QueueFloat(0.0f);
  harness.Swipe("right");

  for (size_t frame = 0; frame < timing.xs.size(); ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame) + " after the move");
    if (frame > 0) harness.Frames(1);
    EXPECT_NEAR(tile->LocalPosition().x, timing.xs[frame], 1e-5f);
    EXPECT_EQ(tile->LocalPosition().y, 0.0f);
    const bool counting = static_cast<int>(frame) <= timing.framesCounted;
    EXPECT_EQ(board.numberOfCoroutinesRuning, counting ? 1 : 0);
  }
  EXPECT_EQ(tile->LocalPosition().x, 3.0f) << "ends exactly on its target";
  EXPECT_EQ(board.state, State::CheckingMatches);
  harness.Frames(1);  // the turn cycle places the due tile on the first free cell
  EXPECT_EQ(harness.Text(), Rows(". . . .\n. . . .\n. . . .\n2 . . 2"));
}

INSTANTIATE_TEST_SUITE_P(Timings, BoardSlideTimingTest, ::testing::ValuesIn(kSlideTimings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoardSlideTest, StandsStillWhileTheTimeScaleIsZero) {
  BoardHarness harness;
  harness.LoadWith("Grid4x4", ". . . .\n. . . .\n. . . .\n2 . . .");
  BoardController& board = harness.Controller();
  SceneObject* tile = board.TileAt(0, 0);
  harness.GetEngine().SetTimeScale(0.0f);
  harness.Swipe("right");
  EXPECT_EQ(board.state, State::CheckingMatches) << "a swipe still makes a move";
  harness.Frames(50);
  EXPECT_EQ(tile->LocalPosition().x, 0.0f);
  EXPECT_EQ(board.numberOfCoroutinesRuning, 1);
  EXPECT_EQ(board.state, State::CheckingMatches);
  harness.GetEngine().SetTimeScale(1.0f);
  harness.Settle();
  EXPECT_EQ(tile->LocalPosition().x, 3.0f);
}

TEST(BoardSlideTest, TileThatCannotMoveStillSlidesInPlaceAndIsWaitedFor) {
  BoardHarness harness;
  harness.LoadWith("Grid4x4", ". . . .\n. . . .\n. . . .\n2 4 . .");
  BoardController& board = harness.Controller();
  harness.Swipe("left");
  EXPECT_EQ(board.numberOfCoroutinesRuning, 2) << "one slide per tile, also for tiles that stay";
  EXPECT_FALSE(board.generateNewTileThisTurn == false) << "nothing moved, nothing is owed";
  harness.Settle();
  EXPECT_EQ(harness.Text(), Rows(". . . .\n. . . .\n. . . .\n2 4 . ."));
}

class BoardMergeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.AddSoundManager();
    harness.LoadWith("Grid4x4", ". . . .\n. . . .\n. . . .\n. 2 . 2");
    harness.Platform().SetFrameTime(1.0f / 60.0f);
  }
  BoardHarness harness;
};

TEST_F(BoardMergeTest, AbsorbedTileStaysDrawnUntilTheMergingSlideEndsThenOneTileOfDoubleValuePopsIn) {
  BoardController& board = harness.Controller();
  Ref<SceneObject> absorbed = board.TileAt(1, 0)->Self();
  Ref<SceneObject> merging = board.TileAt(3, 0)->Self();
  harness.Swipe("left");
  // Both moved: the tile from x = 1 to x = 0, the one from x = 3 merges into it there.
  EXPECT_FALSE(board.generateNewTileThisTurn);
  EXPECT_EQ(board.TileAt(0, 0), merging.Get());
  EXPECT_TRUE(TileRecord(*merging).destroyMe);
  EXPECT_EQ(TileRecord(*merging).collidingTile, absorbed);
  EXPECT_EQ(board.numberOfCoroutinesRuning, 1) << "the absorbed tile gets no slide";

  while (merging && !merging->IsMarkedForDestruction()) {
    EXPECT_EQ(absorbed->LocalPosition().x, 1.0f) << "the absorbed tile stays where it stood";
    EXPECT_EQ(board.score, 0) << "points come at the end of the slide";
    harness.Frames(1);
  }
  // The frame in which the slide ended: the absorbed tile is gone at once, the merging tile at the
  // end of the frame, and the new tile stands in grid from this step on.
  EXPECT_FALSE(absorbed);
  EXPECT_FALSE(merging);
  EXPECT_EQ(board.score, 4);
  SceneObject* created = board.TileAt(0, 0);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->Name(), "Tile_4");
  EXPECT_EQ(TileRecord(*created).tileValue, 4);
  EXPECT_TRUE(TileRecord(*created).mergedThisTurn);
  EXPECT_TRUE(created->LocalScale() == (Vec2{0.0f, 0.0f}));
  EXPECT_EQ(board.numberOfCoroutinesRuning, 2) << "the slide waits for the new tile's pop-in";
  EXPECT_EQ(harness.PlayedClips(), std::vector<std::string>{"tile"});

  harness.Settle();
  EXPECT_TRUE(created->LocalScale() == (Vec2{1.0f, 1.0f}));
  EXPECT_EQ(board.Object().ChildCount(), 2) << "the merged 4 and the turn's new tile";
  EXPECT_TRUE(harness.Consistent());
}

TEST_F(BoardMergeTest, TwoMergesInOneMoveAddBothValuesAndPlayTheTileSoundTwice) {
  harness.SetTiles(". . . .\n. . . .\n4 4 . .\n2 2 . .");
  harness.Swipe("left");
  harness.Settle();
  BoardController& board = harness.Controller();
  EXPECT_EQ(board.score, 12);
  EXPECT_EQ(harness.PlayedClips(), (std::vector<std::string>{"tile", "tile"}));
  EXPECT_EQ(TileRecord(*board.TileAt(0, 0)).tileValue, 4);
  EXPECT_EQ(TileRecord(*board.TileAt(0, 1)).tileValue, 8);
  EXPECT_TRUE(harness.Consistent());
}

}  // namespace
}  // namespace twofold::testing
