// The board model: class-level state, cell tests, rebuilding grid from the tiles, tile templates.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <iomanip>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "assets/theme.h"
#include "assets/tile_templates.h"
#include "boardscene/grids.h"
#include "engine/drawables.h"
#include "support/board_harness.h"

namespace twofold::testing {
namespace {

using State = twofold::Board::State;

TEST(BoardClassStateTest, EachSizeHasItsOwnArraysOfItsOwnShape) {
  EXPECT_EQ(Grid3x4::Class().gridWidth, 3);
  EXPECT_EQ(Grid3x4::Class().gridHeight, 4);
  // The non-square sizes are the ones checked here, because a swap of width and height would not
  // show on a square board.
  EXPECT_EQ(Grid3x4::Class().grid.Width(), 3);
  EXPECT_EQ(Grid3x4::Class().grid.Height(), 4);
  EXPECT_EQ(Grid4x3::Class().previousGrid.Width(), 4);
  EXPECT_EQ(Grid4x3::Class().previousGrid.Height(), 3);
  EXPECT_NE(&Grid3x3::Class(), &Grid4x4::Class());
}

TEST(BoardClassStateTest, OneStatePerSizeOutlivesTheBoardsSceneAndItsEngine) {
  const NoATile marker{{3.0f, 3.0f}, 2048};
  {
    // The inner block destroys the first harness before the second is built. Whatever is still
    // readable afterwards therefore lives outside both, and the second may load Grid4x4 only
    // because no live engine is using that size any more.
    BoardHarness first;
    BoardController& board = first.Load("Grid4x4");
    ASSERT_EQ(&board.ClassState(), &Grid4x4::Class());
    Grid4x4::Class().previousGrid(3, 3) = marker;
    // The reload replaces the controller, so `board` is not used after this line and the new one
    // is fetched through Controller().
    first.Load("Grid4x4");
    EXPECT_EQ(&first.Controller().ClassState(), &Grid4x4::Class()) << "a reloaded board uses the same state";
  }
  BoardHarness second;
  BoardController& board = second.Load("Grid4x4");
  ASSERT_EQ(&board.ClassState(), &Grid4x4::Class());
  // No tile is placed or moved in the second harness before this read, so the value can only be
  // the marker written under the first one. The assertion on has_value() must stay ahead of the
  // dereference below.
  const std::optional<NoATile>& kept = board.ClassState().previousGrid(3, 3);
  ASSERT_TRUE(kept.has_value()) << "the undo snapshot is kept for the process, not for one board";
  EXPECT_EQ(kept->value, marker.value);
}

// The allowed counterpart of the death test below: two engines are alive at once, but each uses
// the arrays of a different size.
TEST(BoardClassStateTest, TwoLiveEnginesMayUseDifferentSizes) {
  BoardHarness first;
  BoardHarness second;
  first.Load("Grid3x3");
  second.Load("Grid4x4");
  EXPECT_EQ(first.Controller().GridWidth(), 3);
  EXPECT_EQ(second.Controller().GridWidth(), 4);
}

// WebAssembly has no processes to die in.
#if GTEST_HAS_DEATH_TEST
TEST(BoardClassStateDeathTest, ASecondLiveEngineCannotUseASizeTheFirstOneUses) {
  // In the "threadsafe" style the child process runs this test again from its start, so the set-up
  // before EXPECT_DEATH must be repeatable and must not die itself.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  BoardHarness first;
  first.Load("Grid3x4");
  // Still refused once the first engine has left the board: it may come back to its grid.
  first.GetEngine().LoadScene("Grid3x3");
  // One frame runs after the load request, so the first engine is on Grid3x3 when the second asks
  // for Grid3x4.
  first.Frames(1);
  BoardHarness second;
  // The load runs only in the child process. In the parent, `second` stays without a board.
  EXPECT_DEATH(second.Load("Grid3x4"), "a board of this size already runs in another live engine");
}
#endif

struct InsideCase {
  const char* name;
  const char* board;
  Vec2 position;
  bool inside;
  friend void PrintTo(const InsideCase& c, std::ostream* os) {
    *os << c.board << " (" << c.position.x << ", " << c.position.y << ")" << (c.inside ? " inside" : " outside");
  }
};

// Every ordered comparison with NaN is false. A check that only rejected x < 0 or x > last would
// let NaN through, so the two NaN rows require the bounds to be tested the other way round.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
// The valid range is 0 to width - 1 and 0 to height - 1, both ends included, and the position is
// not rounded first. On Grid4x4, 4.0 - 0.999 = 3.001 is outside although its nearest column is 3,
// while 2.5 is inside. The corner (2, 3) of Grid3x4 would be refused if width and height were
// swapped.
const InsideCase kInsideCases[] = {
    {"TallTopRightCorner", "Grid3x4", {2.0f, 3.0f}, true},
    {"TallOneColumnTooFar", "Grid3x4", {3.0f, 0.0f}, false},
    {"TallOneRowTooHigh", "Grid3x4", {0.0f, 4.0f}, false},
    {"Origin", "Grid4x4", {0.0f, 0.0f}, true},
    {"LastCell", "Grid4x3", {3.0f, 2.0f}, true},
    {"NegativeZero", "Grid4x4", {-0.0f, 0.0f}, true},
    {"JustLeftOfTheBoard", "Grid4x4", {-0.001f, 0.0f}, false},
    {"JustBeyondTheLastColumn", "Grid4x4", {4.0f - 0.999f, 0.0f}, false},
    {"FractionInside", "Grid4x4", {2.5f, 0.5f}, true},
    {"HalfBeyondTheLastColumn", "Grid4x4", {3.5f, 0.0f}, false},
    {"NotANumber", "Grid3x3", {kNaN, 1.0f}, false},
    {"NotANumberY", "Grid3x3", {1.0f, kNaN}, false},
};

// The fixture is empty: it only ties the suite name to its parameter type. Each parameter gets a
// fresh harness inside the test body.
class BoardInsideTest : public ::testing::TestWithParam<InsideCase> {};

TEST_P(BoardInsideTest, BothBoundsAreIncludedAndNothingElse) {
  BoardHarness harness;
  EXPECT_EQ(harness.Load(GetParam().board).CheckIsInsideGrid(GetParam().position), GetParam().inside);
}

// The last argument turns the case name into the test's name. GoogleTest accepts only letters,
// digits and underscores there and needs the names to differ, which binds the `name` field of new
// rows.
INSTANTIATE_TEST_SUITE_P(Positions, BoardInsideTest, ::testing::ValuesIn(kInsideCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RoundingCase {
  const char* name;
  Vec2 position;
  int x;
  int y;
  // Nine significant digits tell any two floats apart. With the stream's default of six, 2.9999998
  // would print as 3 and hide why the case exists.
  friend void PrintTo(const RoundingCase& c, std::ostream* os) {
    *os << std::setprecision(9) << "(" << c.position.x << ", " << c.position.y << ") -> cell (" << c.x << ", " << c.y
        << ")";
  }
};

// Exact halves go to the even neighbour: 1.5 and 2.5 both give 2, and 0.5 gives 0. Rounding halves
// away from zero would give 3 for 2.5, and for -0.5 it would give -1, which is off the board.
const RoundingCase kRoundingCases[] = {
    {"HalvesGoToTheEvenNeighbour", {1.5f, 2.5f}, 2, 2}, {"HalvesBelowOneGoToZero", {0.5f, 0.5f}, 0, 0},
    {"NearlyWhole", {2.9999998f, 1.0000001f}, 3, 1},    {"JustOverAHalf", {2.51f, 1.4999f}, 3, 1},
    {"NegativeHalfGoesToZero", {-0.5f, 2.5f}, 0, 2},
};

class BoardUpdateGridTest : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(BoardUpdateGridTest, EntersEachTileAtTheNearestCellOfItsWorldPosition) {
  BoardHarness harness;
  // Layout text lists the top row first, so its last row is y = 0.
  BoardController& board = harness.LoadWith("Grid4x4", ". . . .\n. . . .\n. . . .\n. . . .");
  ASSERT_EQ(PlaceTile(board, 1, 1, 8), "");
  SceneObject* tile = board.TileAt(1, 1);
  // This moves only the drawn object. The grid still has the tile at (1, 1) until UpdateGrid
  // rebuilds it from the positions.
  tile->SetLocalPosition({GetParam().position.x, GetParam().position.y, 0.0f});
  board.UpdateGrid();
  EXPECT_EQ(board.TileAt(GetParam().x, GetParam().y), tile);
  // No case rounds to (1, 1), so an entry left over from before the rebuild would raise this count
  // to 2.
  int occupied = 0;
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 4; ++y) occupied += board.TileAt(x, y) != nullptr;
  }
  EXPECT_EQ(occupied, 1);
  EXPECT_EQ(board.state, State::CheckingMatches);
}

INSTANTIATE_TEST_SUITE_P(Positions, BoardUpdateGridTest, ::testing::ValuesIn(kRoundingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoardModelTest, TwoTilesOnOneCellLeaveTheLaterAttachedInGrid) {
  BoardHarness harness;
  BoardController& board = harness.LoadWith("Grid4x4", ". . . .\n. . . .\n. . . .\n2 4 . .");
  SceneObject* later = board.TileAt(1, 0);
  // The 4 is put on top of the 2 at (0, 0). One cell can hold one tile, so the rebuild keeps the 4
  // there, and the cell (1, 0) it came from must read empty.
  later->SetLocalPosition({0.0f, 0.0f, 0.0f});
  board.UpdateGrid();
  EXPECT_EQ(board.TileAt(0, 0), later);
  EXPECT_EQ(board.TileAt(1, 0), nullptr);
}

// With no tile to enter, the state change is the only effect left to see, so it must not depend on
// finding a tile.
TEST(BoardModelTest, UpdateGridOnAnEmptyBoardStillSetsCheckingMatches) {
  BoardHarness harness;
  BoardController& board = harness.LoadWith("Grid3x3", ". . .\n. . .\n. . .");
  board.UpdateGrid();
  EXPECT_EQ(board.state, State::CheckingMatches);
}

TEST(BoardModelTest, AfterAReloadTilesOfTheEarlierGameReadAsEmpty) {
  BoardHarness harness;
  BoardController& board = harness.LoadWith("Grid3x3", "2 4 8\n16 32 64\n128 256 .");
  // A Ref reads false once its object is gone, so it can still be tested after the reload, when a
  // plain pointer would dangle.
  Ref<BoardController> earlierController(&board);
  std::vector<Ref<SceneObject>> earlier;
  for (int x = 0; x < 3; ++x) {
    // Eight of these handles name tiles. The ninth, for the empty cell (2, 0), is false from the
    // start.
    for (int y = 0; y < 3; ++y) earlier.push_back(board.GridCell(x, y));
  }
  ASSERT_TRUE(board.GetEngine().LoadScene("Grid3x3"));
  harness.Frames(1);
  BoardController& reloaded = harness.Controller();
  // Compared by handle, not by address: the allocator may put the new controller where the old was.
  EXPECT_FALSE(earlierController) << "the reload made a new board controller";
  for (const Ref<SceneObject>& tile : earlier) EXPECT_FALSE(tile);
  // The grid belongs to the board size and outlives the reload, so its cells can still hold
  // handles from the earlier game. Those must count as free: only (2, 0) was empty before, which
  // is one cell too few for two starting tiles.
  int occupied = 0;
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      if (SceneObject* tile = reloaded.TileAt(x, y)) {
        ++occupied;
        // The parent shows that the tile belongs to the new board and is not a survivor of the old
        // one.
        EXPECT_EQ(tile->Parent(), &reloaded.Object());
      }
    }
  }
  EXPECT_EQ(occupied, 2) << "the two starting tiles, on cells that all read free";
}

struct TemplateName {
  const char* name;
  std::optional<int32_t> value;
  friend void PrintTo(const TemplateName& c, std::ostream* os) {
    *os << "'" << c.name << "' -> ";
    if (c.value) {
      *os << *c.value;
    } else {
      *os << "no template";
    }
  }
};

// The largest accepted value is 2^30 = 1073741824, since 2^31 does not fit int32_t. 4294967296 is
// 2^32, which would become 0 if cut to 32 bits, and the twenty nines overflow 64 bits as well. The
// forms with a leading zero, a sign or a trailing space are ones that a lenient number parser
// would take as 4 or 2.
const TemplateName kTemplateNames[] = {
    {"Tile_2", 2},
    {"Tile_4", 4},
    {"Tile_1024", 1024},
    {"Tile_131072", 131072},
    {"Tile_1073741824", 1 << 30},
    {"Tile_04", std::nullopt},
    {"Tile_3", std::nullopt},
    {"Tile_1", std::nullopt},
    {"Tile_0", std::nullopt},
    {"Tile_2147483648", std::nullopt},
    {"Tile_4294967296", std::nullopt},
    {"Tile_-2", std::nullopt},
    {"Tile_+2", std::nullopt},
    {"Tile_2 ", std::nullopt},
    {"Tile_", std::nullopt},
    {"tile_2", std::nullopt},
    {"Tile_12", std::nullopt},
    {"Tile_99999999999999999999", std::nullopt},
};

class BoardTileTemplateTest : public ::testing::TestWithParam<TemplateName> {};

TEST_P(BoardTileTemplateTest, OnlyExactDigitsOfAPowerOfTwoNameATemplate) {
  BoardHarness harness;
  Engine& engine = harness.GetEngine();
  const TemplateName& name = GetParam();
  // The parser, the lookup and the actual creation must agree on every name, so all three are
  // asked.
  EXPECT_EQ(TileValueOfTemplate(name.name), name.value);
  EXPECT_EQ(engine.HasTemplate(name.name), name.value.has_value());
  Ref<SceneObject> tile = engine.Instantiate(name.name, {1.0f, 2.0f, 0.0f}, nullptr);
  ASSERT_EQ(static_cast<bool>(tile), name.value.has_value());
  // For a refused name the missing tile is the whole result. The checks below need a live one.
  if (!tile) return;
  const Tile* record = tile->Get<Tile>();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->tileValue, *name.value);
  // A new tile must start with its merge and removal flags clear, or it would look like one
  // already in the middle of a turn.
  EXPECT_FALSE(record->mergedThisTurn || record->destroyMe || record->willMergeWithCollidingTile);
  const RoundedRect* face = tile->Get<RoundedRect>();
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->size.x, theme::kTileSize);
  const TextLabel* digits = tile->Get<TextLabel>();
  ASSERT_NE(digits, nullptr);
  EXPECT_EQ(digits->Text(), std::to_string(*name.value));
}

// Replacing the forbidden characters can make two names equal: "Tile_-2" and "Tile_+2" both become
// "Tile__2". The appended index keeps them apart, as Tile__2_11 and Tile__2_12. The cast to
// unsigned char is needed because isalnum is undefined for negative values.
std::string TemplateTestName(const ::testing::TestParamInfo<TemplateName>& info) {
  std::string name;
  for (char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Names, BoardTileTemplateTest, ::testing::ValuesIn(kTemplateNames), TemplateTestName);

TEST(BoardTileTemplateRangeTest, EveryPowerOfTwoFromTwoTo2To30HasATemplate) {
  BoardHarness harness;
  // The counter is 64 bits wide because the last doubling, from 2^30 to 2^31, would overflow
  // int32_t before the loop condition could end it.
  for (int64_t value = 2; value <= (int64_t{1} << 30); value *= 2) {
    EXPECT_TRUE(harness.GetEngine().HasTemplate(TileTemplateName(value))) << value;
  }
}

// WebAssembly has no processes to die in.
#if GTEST_HAS_DEATH_TEST
struct RulesMisuse {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing. The board
  // arrives as the argument.
  void (*act)(BoardController& board);
  const char* message;
  friend void PrintTo(const RulesMisuse& c, std::ostream* os) { *os << c.name; }
};

// The cases assume the Grid4x4 that the test loads: column 4 is the first one past its edge, and
// would be just as wrong on the narrower sizes.
const RulesMisuse kRulesMisuses[] = {
    {"CellOffTheBoard", [](BoardController& board) { (void)board.GridCell(4, 0); },
     "board cell index outside the board"},
    {"ValidPositionAskedOffTheBoard",
     [](BoardController& board) {
       (void)board.CheckIsAtValiPosition({-1.0f, 0.0f});
     },
     "CheckIsAtValiPosition asked about a position off the board"},
    {"AChildOfTheBoardThatIsNoTile",
     [](BoardController& board) {
       SceneObject& stray = board.Object().CreateChild("stray");
       (void)TileRecord(stray);
     },
     "carries no Tile record"},
};

class BoardRulesMisuseDeathTest : public ::testing::TestWithParam<RulesMisuse> {};

TEST_P(BoardRulesMisuseDeathTest, StopsWithAMessageNamingTheMistake) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  BoardHarness harness;
  BoardController& board = harness.Load("Grid4x4");
  // GoogleTest looks for the message as a regular expression anywhere in the child's error output,
  // so a part of the full text is enough, but special characters in a new row would need escaping.
  EXPECT_DEATH(GetParam().act(board), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Rules, BoardRulesMisuseDeathTest, ::testing::ValuesIn(kRulesMisuses),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

}  // namespace
}  // namespace twofold::testing
