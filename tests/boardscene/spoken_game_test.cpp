// What a screen reader hears of a board: the texts said after each settled move of a seeded game,
// against the list below, and the board read out row by row from the top.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boardscene/spoken_board.h"
#include "support/board_harness.h"

namespace twofold {
namespace {

using testing::BoardHarness;

// A 3x3 game with seed 5, played left, down, right, up round and round until it is over.
const std::vector<std::string> kSeededGame = {
    "New game. A 2 appeared in row 2, column 2. A 2 appeared in row 3, column 2.",
    "Moved left. A 2 appeared in row 3, column 2. Score 0.",
    "Moved down. 2 and 2 merged into 4. A 2 appeared in row 2, column 3. Score 4.",
    "Moved right. A 4 appeared in row 1, column 3. Score 4.",
    "Moved up. 2 and 2 merged into 4. A 2 appeared in row 3, column 3. Score 8.",
    "Moved left. 4 and 4 merged into 8. A 2 appeared in row 3, column 3. Score 16.",
    "No move.",
    "Moved right. 2 and 2 merged into 4. A 2 appeared in row 3, column 2. Score 20.",
    "Moved up. 4 and 4 merged into 8. A 2 appeared in row 3, column 1. Score 28.",
    "Moved left. A 2 appeared in row 2, column 3. Score 28.",
    "Moved down. A 2 appeared in row 2, column 3. Score 28.",
    "Moved right. A 2 appeared in row 2, column 1. Score 28.",
    "Moved up. 2 and 2 merged into 4. 8 and 8 merged into 16. 2 and 2 merged into 4. A 4 appeared in row 3, column 2. "
    "Score 52.",
    "Moved left. A 2 appeared in row 3, column 2. Score 52.",
    "Moved down. A 2 appeared in row 1, column 2. Score 52.",
    "Moved right. A 2 appeared in row 2, column 1. Score 52.",
    "Moved up. 2 and 2 merged into 4. A 2 appeared in row 3, column 1. Score 56.",
    "Moved left. 4 and 4 merged into 8. A 2 appeared in row 2, column 3. Score 64.",
    "Moved down. 2 and 2 merged into 4. A 2 appeared in row 2, column 3. Score 68.",
    "Moved right. 4 and 4 merged into 8. A 2 appeared in row 1, column 1. Score 76.",
    "No move.",
    "Moved left. 2 and 2 merged into 4. A 2 appeared in row 3, column 3. Score 80.",
    "Moved down. 2 and 2 merged into 4. A 2 appeared in row 1, column 3. Score 84.",
    "Moved right. 4 and 4 merged into 8. A 2 appeared in row 2, column 1. Score 92.",
    "Moved up. 2 and 2 merged into 4. 8 and 8 merged into 16. A 2 appeared in row 3, column 2. Score 112.",
    "Moved left. A 2 appeared in row 2, column 3. Score 112.",
    "Moved down. 16 and 16 merged into 32. 2 and 2 merged into 4. A 2 appeared in row 1, column 3. Score 148.",
    "Moved right. 4 and 4 merged into 8. A 2 appeared in row 2, column 1. Score 156.",
    "Moved up. A 2 appeared in row 2, column 1. Score 156.",
    "Moved left. A 4 appeared in row 3, column 3. Score 156.",
    "Moved down. 2 and 2 merged into 4. 8 and 8 merged into 16. A 2 appeared in row 1, column 1. Score 176.",
    "Moved right. 2 and 2 merged into 4. A 2 appeared in row 1, column 1. Score 180.",
    "Moved up. 2 and 2 merged into 4. A 4 appeared in row 3, column 2. Score 184.",
    "Moved left. 4 and 4 merged into 8. 4 and 4 merged into 8. A 2 appeared in row 3, column 3. Score 200.",
    "Moved down. A 2 appeared in row 1, column 3. Score 200.",
    "Moved right. 4 and 4 merged into 8. A 2 appeared in row 2, column 1. Score 208.",
    "Moved up. 8 and 8 merged into 16. A 2 appeared in row 3, column 2. Score 224.",
    "Moved left. 2 and 2 merged into 4. A 2 appeared in row 3, column 3. Score 228.",
    "Moved down. 16 and 16 merged into 32. A 2 appeared in row 1, column 2. Score 260.",
    "Moved right. 2 and 2 merged into 4. A 2 appeared in row 1, column 1. Score 264.",
    "Moved up. A 2 appeared in row 3, column 1. Score 264.",
    "Moved left. 2 and 2 merged into 4. A 2 appeared in row 1, column 3. Score 268.",
    "Moved down. 4 and 4 merged into 8. A 2 appeared in row 1, column 1. Score 276.",
    "Moved right. 8 and 8 merged into 16. A 2 appeared in row 2, column 1. Score 292.",
    "Moved up. 2 and 2 merged into 4. A 2 appeared in row 3, column 1. Score 296.",
    "Moved left. 4 and 4 merged into 8. A 2 appeared in row 1, column 3. Score 304.",
    "Moved down. 2 and 2 merged into 4. A 2 appeared in row 1, column 1. Score 308.",
    "Moved right. 2 and 2 merged into 4. A 2 appeared in row 1, column 1. Score 312.",
    "No move.",
    "Moved left. 2 and 2 merged into 4. A 2 appeared in row 1, column 3. Score 316.",
    "No move.",
    "Moved right. 4 and 4 merged into 8. A 2 appeared in row 1, column 1. Game over. Score 324. New best!",
};

// The harness gets seed 5, so tiles appear in the same places on each run and the texts can be
// compared word for word. If the game drew its random numbers in another order, the new tiles
// would land elsewhere and the list would differ from that point on.
TEST(SpokenGameTest, ASeededGameSaysWhatEachSettledMoveChanged) {
  BoardHarness harness(nullptr, 5);
  harness.Load("Grid3x3");
  harness.Settle();
  // The first take holds the text for the new game, which heads the list; the loop then adds what
  // each swipe brought.
  std::vector<std::string> said = harness.GetEngine().Spoken().TakeSaid();
  const char* directions[] = {"left", "down", "right", "up"};
  // The limit of 400 keeps a game that never ends from hanging the test. The listed game takes 51
  // swipes: turn 50 is a right, as 50 % 4 = 2, and ends it. A swipe that moves nothing uses up its
  // turn too, so turn 5, a down, gives "No move." and the next swipe is a right.
  for (int turn = 0; turn < 400 && harness.Controller().state != Board::State::GameOver; ++turn) {
    harness.Swipe(directions[turn % 4]);
    harness.Settle();
    // Taking empties the list of texts, so each one lands in `said` once and in the order it was
    // spoken.
    for (std::string& text : harness.GetEngine().Spoken().TakeSaid()) said.push_back(std::move(text));
  }
  // Checked first, so that a run cut off by the turn limit is reported as such and not as a long
  // difference between two lists.
  ASSERT_EQ(harness.Controller().state, Board::State::GameOver);
  // The scores in the list add up the merged tiles: the twelfth swipe makes 4, 16 and 4, which
  // takes 28 to 52.
  EXPECT_EQ(said, kSeededGame);
}

// Undo is said too: once its board has settled, with the score it took back to; before any move
// there is nothing to take back.
TEST(SpokenGameTest, UndoSaysItTookTheMoveBackOrThatThereWasNone) {
  // Seed 5 puts the first two 2s in column 2, one right above the other, as the seeded list says.
  // That is why the swipe down below is sure to merge them.
  BoardHarness harness(nullptr, 5);
  harness.Load("Grid3x3");
  harness.Settle();
  // Drops the text for the new game, so that the next take holds only what the press on undo
  // brought.
  harness.GetEngine().Spoken().TakeSaid();
  ASSERT_TRUE(harness.Platform().Press("_CheckUndo"));
  harness.Frames(2);
  EXPECT_EQ(harness.GetEngine().Spoken().TakeSaid(), std::vector<std::string>{"Nothing to undo."});

  // Kept to compare with the board after the undo. The read-out ends with the score, so equal
  // texts mean that both tiles and score are back.
  const std::string before = harness.GetEngine().Spoken().ReadOut();
  harness.Swipe("down");
  harness.Settle();
  const std::vector<std::string> moved = harness.GetEngine().Spoken().TakeSaid();
  ASSERT_EQ(moved.size(), 1u);
  // rfind with position 0 matches only at the start, so this is a starts-with test. The new tile
  // and the score that follow are left open here.
  ASSERT_EQ(moved[0].rfind("Moved down. 2 and 2 merged into 4.", 0), 0u) << moved[0];
  ASSERT_TRUE(harness.Platform().Press("_CheckUndo"));
  harness.Frames(2);
  harness.Settle();
  // The merge had raised the score to 4, so the 0 shows that undo takes the points back as well.
  EXPECT_EQ(harness.GetEngine().Spoken().TakeSaid(), std::vector<std::string>{"Undone. Score 0."});
  EXPECT_EQ(harness.GetEngine().Spoken().ReadOut(), before) << "the board read out is the one before the move";
  harness.Frames(30);
  EXPECT_TRUE(harness.GetEngine().Spoken().TakeSaid().empty()) << "said once";
}

// The read-out says what the board shows, row by row from the top, as the board's own text has it.
TEST(SpokenGameTest, TheReadOutSaysTheSettledBoardFromTheTopRowDown) {
  BoardHarness harness;
  // Rows are written from the top, with a dot for an empty cell, so 1024 stands in the bottom row,
  // which the read-out calls row 3.
  harness.LoadWith("Grid4x3", "2 . 4 .\n. . . 8\n1024 . . 2");
  harness.Frames(1);
  EXPECT_EQ(harness.GetEngine().Spoken().ReadOut(),
            "Row 1: 2, empty, 4, empty. Row 2: empty, empty, empty, 8. Row 3: 1024, empty, empty, 2. Score 0.");
  // Another scene drops the old board's read-out at once.
  harness.GetEngine().LoadScene("Grid3x3");
  harness.Frames(1);
  // A new game starts with small tiles, so a 1024 in the text could only come from the old board.
  EXPECT_EQ(harness.GetEngine().Spoken().ReadOut().find("1024"), std::string::npos);
  harness.Settle();
  EXPECT_NE(harness.GetEngine().Spoken().ReadOut().find("Row 3: "), std::string::npos);
  EXPECT_EQ(harness.GetEngine().Spoken().ReadOut().find("Row 4"), std::string::npos);
}

TEST(SpokenGameTest, MoveTextsSayMergesInReadingOrderTheNewTileAndTheEnd) {
  struct Case {
    // The values in the inner braces are tiles before they merge: {8} is said as "8 and 8 merged
    // into 16". After them come the new tile's value, its x and its y, both counted from 0, with y
    // going up from the bottom row.
    SpokenMove move;
    // Not said in each case: the plain "No move." has score 4 and leaves it out, while a swipe
    // without a move that finds the game over does say its score.
    int32_t score;
    bool gameOver;
    bool newBest;
    std::string said;
  } cases[] = {
      {{true, direction::kLeft, true, {8}, 2, 0, 1},
       36,
       false,
       false,
       "Moved left. 8 and 8 merged into 16. A 2 appeared in row 3, column 1. Score 36."},
      {{true, direction::kDown, true, {2, 4}, 8, 3, 0},
       12,
       false,
       false,
       "Moved down. 2 and 2 merged into 4. 4 and 4 merged into 8. An 8 appeared in row 4, column 4. Score 12."},
      {{true, direction::kUp, false, {}, 0, 0, 0}, 4, false, false, "No move."},
      {{true, direction::kRight, true, {512}, 4, 0, 3},
       1024,
       true,
       true,
       "Moved right. 512 and 512 merged into 1024. A 4 appeared in row 1, column 1. Game over. Score 1024. New best!"},
      {{true, direction::kRight, false, {}, 0, 0, 0}, 20, true, false, "No move. Game over. Score 20."},
  };
  // The 4 is the number of rows, needed to count them from the top: y = 1 is said as row 4 - 1 =
  // 3, y = 0 as row 4 and y = 3 as row 1. Columns are x + 1.
  for (const Case& c : cases) EXPECT_EQ(MoveSaid(c.move, 4, c.score, c.gameOver, c.newBest), c.said);
}

}  // namespace
}  // namespace twofold
