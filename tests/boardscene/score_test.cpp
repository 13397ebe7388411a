// Score and best score: labels, the stored best per board size, and what never lowers it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>

#include "support/board_harness.h"
#ifdef TWOFOLD_HAS_SQLITE
#include <filesystem>

#include "backends/sqlite_store/open_preferences.h"
#endif

namespace twofold::testing {
namespace {

// Counts the writes that reach a store, and can answer reads with an older value, as when another
// game raised the best between this game's read and its write.
class WatchedPreferences final : public Preferences {
 public:
  bool HasKey(std::string_view key) override { return inner.HasKey(key); }
  std::optional<int32_t> GetInt(std::string_view key) override {
    // The map compares plain strings, so the view is copied into one for the lookup. An entry here
    // overrides what GetInt answers and nothing else: HasKey and both writes still go to the inner
    // store, so a test can let the game read 500 while 600 is stored.
    auto stale = staleReads.find(std::string(key));
    if (stale != staleReads.end()) return stale->second;
    return inner.GetInt(key);
  }
  bool SetInt(std::string_view key, int32_t value) override {
    // Counted before the store decides anything, so a write that leaves the value as it was still
    // counts. Tests that expect no write therefore prove that the call itself was not made.
    ++writes;
    return inner.SetInt(key, value);
  }
  bool RaiseInt(std::string_view key, int32_t value) override {
    ++writes;
    return inner.RaiseInt(key, value);
  }

  // Tests seed and check this store directly, which bypasses both the write count and the stale
  // answers.
  MemoryPreferences inner;
  std::map<std::string, int32_t> staleReads;
  int writes = 0;
};

TEST(BoardScoreTest, FirstUseOfEachSizeCreatesItsOwnKeyWithZero) {
  for (const char* name : kBoardNames) {
    SCOPED_TRACE(name);
    // A new harness for each size, so no key made for an earlier size is carried over.
    BoardHarness harness;
    BoardController& board = harness.Load(name);
    const std::string key = std::string(board.Variant().highScoreKey);
    // Skipping four characters drops "Grid": "Grid3x4" leaves "3x4", so the key must be
    // "HighScore3x4".
    EXPECT_EQ(key, std::string("HighScore") + (name + 4));
    // An absent key gives an empty optional, which is not equal to 0, so this also proves that the
    // key was created.
    EXPECT_EQ(harness.Prefs().GetInt(key), 0);
    EXPECT_EQ(board.gameScoreText->Text(), "0");
    EXPECT_EQ(board.HighScoreText->Text(), "0");
  }
}

TEST(BoardScoreTest, StoredBestShowsAtCreation) {
  MemoryPreferences prefs;
  prefs.SetInt("HighScore3x4", 2048);
  BoardHarness harness(&prefs);
  BoardController& board = harness.Load("Grid3x4");
  EXPECT_EQ(board.HighScoreText->Text(), "2048");
  EXPECT_EQ(board.gameScoreText->Text(), "0");
}

class BoardBestScoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Seeded before the load, so the board starts out with a best of 500 instead of 0.
    prefs.inner.SetInt("HighScore4x4", 500);
    harness.Load("Grid4x4");
    harness.Settle();
  }
  BoardController& Board() { return harness.Controller(); }
  // Replaces the tiles but not the score, so a test sets the score first and the merge adds to it.
  void Merge(const char* rows) {
    harness.SetTiles(rows);
    harness.Swipe("left");
    harness.Settle();
  }
  // Declared before the harness, which holds its address: members are built in this order and
  // destroyed in reverse, so the store outlives its user.
  WatchedPreferences prefs;
  BoardHarness harness{&prefs};
};

TEST_F(BoardBestScoreTest, MergeBelowTheBestTouchesNeitherTheStoreNorTheBestLabel) {
  Board().score = 100;
  // Taken after SetUp, so writes made while loading are left out. Two 8s add 16, and 116 stays
  // below 500.
  const int writes = prefs.writes;
  Merge(". . . .\n. . . .\n. . . .\n8 8 . .");
  EXPECT_EQ(Board().score, 116);
  EXPECT_EQ(Board().gameScoreText->Text(), "116");
  EXPECT_EQ(Board().HighScoreText->Text(), "500");
  EXPECT_EQ(prefs.inner.GetInt("HighScore4x4"), 500);
  EXPECT_EQ(prefs.writes, writes);
}

TEST_F(BoardBestScoreTest, MergePassingTheBestRaisesItAtOnceAndEveryMergeAfter) {
  // 496 + 8 = 504 passes 500; the next merge adds 4 and must pass the best just raised, giving
  // 508.
  Board().score = 496;
  Merge(". . . .\n. . . .\n. . . .\n4 4 . .");
  EXPECT_EQ(prefs.inner.GetInt("HighScore4x4"), 504);
  EXPECT_EQ(Board().HighScoreText->Text(), "504");
  Merge(". . . .\n. . . .\n. . . .\n2 2 . .");
  EXPECT_EQ(prefs.inner.GetInt("HighScore4x4"), 508);
  EXPECT_EQ(Board().HighScoreText->Text(), "508");
  EXPECT_EQ(Board().gameScoreText->Text(), "508");
}

TEST_F(BoardBestScoreTest, ScoreReachingExactlyTheBestStoresNothing) {
  // 496 + 4 = 500 equals the best, so this fails if the comparison lets equal scores through.
  Board().score = 496;
  const int writes = prefs.writes;
  Merge(". . . .\n. . . .\n. . . .\n2 2 . .");
  EXPECT_EQ(Board().score, 500);
  EXPECT_EQ(prefs.writes, writes);
  EXPECT_EQ(Board().HighScoreText->Text(), "500");
}

TEST_F(BoardBestScoreTest, AnotherGamesHigherBestIsNeverLowered) {
  // The other game raised the best to 600 after this one last read 500.
  prefs.inner.SetInt("HighScore4x4", 600);
  // The game reads 500 and reaches 504, so it believes it has a new best. The 600 survives only if
  // the write itself keeps the larger value; a plain overwrite would leave 504.
  prefs.staleReads["HighScore4x4"] = 500;
  Board().score = 496;
  Merge(". . . .\n. . . .\n. . . .\n4 4 . .");
  EXPECT_EQ(prefs.inner.GetInt("HighScore4x4"), 600);
}

TEST_F(BoardBestScoreTest, OtherSizesKeepTheirOwnBest) {
  // All far below 608, so a raise sent to the wrong key would show.
  prefs.inner.SetInt("HighScore3x3", 7);
  prefs.inner.SetInt("HighScore3x4", 8);
  prefs.inner.SetInt("HighScore4x3", 9);
  Board().score = 600;
  Merge(". . . .\n. . . .\n. . . .\n4 4 . .");
  EXPECT_EQ(prefs.inner.GetInt("HighScore4x4"), 608);
  EXPECT_EQ(prefs.inner.GetInt("HighScore3x3"), 7);
  EXPECT_EQ(prefs.inner.GetInt("HighScore3x4"), 8);
  EXPECT_EQ(prefs.inner.GetInt("HighScore4x3"), 9);
}

TEST_F(BoardBestScoreTest, PlayingAgainAfterANewBestStartsAtZeroWithTheNewBest) {
  Board().score = 600;
  Merge(". . . .\n. . . .\n. . . .\n4 4 . .");
  ASSERT_TRUE(harness.Platform().Press("_SetReset"));
  harness.Frames(1);
  ASSERT_TRUE(harness.Platform().Press("_PlayAgain"));
  harness.Frames(2);  // the press, then the reloaded board's first frame
  EXPECT_EQ(Board().score, 0);
  EXPECT_EQ(Board().gameScoreText->Text(), "0");
  EXPECT_EQ(Board().HighScoreText->Text(), "608");
}

// The plain-file store's own restart is the scenario best_survives_restart under node.
#ifdef TWOFOLD_HAS_SQLITE
TEST(BoardStoredBestTest, SurvivesARestartOnTheLastingStore) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("twofold-best-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "prefs.sqlite").string();
  {
    // This block closes the harness and then the store before the file is opened again, so the
    // second block can't be reading values held in memory by the first.
    std::unique_ptr<Preferences> store = OpenPreferences(path);
    BoardHarness harness(store.get());
    harness.LoadWith("Grid3x3", ". . .\n. . .\n64 64 .");
    harness.Swipe("left");
    harness.Settle();
    ASSERT_EQ(harness.Controller().score, 128);
  }
  {
    std::unique_ptr<Preferences> store = OpenPreferences(path);
    // Read before a board is loaded, so the 128 comes from the file and not from anything the load
    // writes.
    EXPECT_EQ(store->GetInt("HighScore3x3"), 128);
    BoardHarness harness(store.get());
    BoardController& board = harness.Load("Grid3x3");
    EXPECT_EQ(board.HighScoreText->Text(), "128");
    EXPECT_EQ(board.gameScoreText->Text(), "0");
  }
  std::filesystem::remove_all(folder);
}
#endif

}  // namespace
}  // namespace twofold::testing
