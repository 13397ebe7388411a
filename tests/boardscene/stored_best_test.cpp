// The best score on a real store file, played through frames: while another program holds the
// file's write lock, and over a stored value the game cannot read.
// The SQLite store's own file, lock and raw SQL: only where the build has SQLite.
#ifdef TWOFOLD_HAS_SQLITE
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/sqlite_store/open_preferences.h"
#include "backends/sqlite_store/prefs_test_support.h"
#include "backends/sqlite_store/store_lock.h"
#include "support/board_harness.h"

namespace twofold::testing {
namespace {

using prefs_test::RawExec;
using prefs_test::RawQuery;
using prefs_test::SleepCountingVfs;
using prefs_test::TempFolder;
using prefs_test::WriteLockHolder;

class StoredBestTest : public ::testing::Test {
 protected:
  // Messages are collected through `this`, so a store opened here must not outlive the fixture;
  // the tests hold it no longer than their own body.
  std::unique_ptr<Preferences> Open() {
    return OpenPreferences(path_, [this](std::string_view message) { messages_.emplace_back(message); });
  }
  // Reads the file by raw SQL and not through Preferences, so it shows what has landed in the file
  // and not what the game has in memory.
  std::string Stored() { return RawQuery(path_, "SELECT value FROM prefs WHERE key = 'HighScore4x4'"); }
  static std::string BestLabel(BoardHarness& harness) { return harness.Controller().HighScoreText.Get()->Text(); }

  SleepCountingVfs vfs_;
  TempFolder folder_;
  // Built from folder_, so it has to be declared after it: members are initialised in the order of
  // their declaration.
  std::string path_ = folder_.File("prefs.sqlite");
  std::vector<std::string> messages_;
};

struct LockCase {
  std::string name;
  std::optional<int> otherStores;  // what the other program writes while it holds the lock
  // Expected both as the value in the file and as the label of a newly loaded board.
  std::string storedAfter;
  friend void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }
};

// Adds only the parameter interface, because TestWithParam would bring in a second ::testing::Test
// base.
class StoredBestUnderLockTest : public StoredBestTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(StoredBestUnderLockTest, ANewBestNeverWaitsShowsAtOnceAndLandsWhenTheLockGoes) {
  const LockCase& c = GetParam();
  std::unique_ptr<Preferences> prefs = Open();
  // The harness gets a bare pointer, so prefs is declared before it and destroyed after it.
  BoardHarness harness(prefs.get());
  harness.LoadWith("Grid4x4", ". . . .\n. . . .\n. . . .\n2 2 . .");
  WriteLockHolder other(path_);
  // Opening and loading may have slept already, so only sleeps from here on count.
  const int sleepsBefore = vfs_.Sleeps();

  harness.Swipe("left");
  harness.Settle();
  EXPECT_EQ(vfs_.Sleeps(), sleepsBefore) << "a frame waited for the other program's lock";
  EXPECT_EQ(harness.Controller().score, 4);
  EXPECT_EQ(BestLabel(harness), "4");
  EXPECT_EQ(Stored(), "0");

  // A new board (as after a trip to the menu) reads the best afresh: it must not drop.
  harness.Load("Grid4x4");
  EXPECT_EQ(BestLabel(harness), "4");

  // Goes through the lock holder itself, as its lock keeps other writers out. With no WHERE the
  // value is put into every row, HighScore4x4 among them.
  if (c.otherStores) other.Exec("UPDATE prefs SET value = " + std::to_string(*c.otherStores));
  other.Release();
  harness.Frames(1);
  // The higher value wins: 4 replaces the stored 0 but not the 900.
  EXPECT_EQ(Stored(), c.storedAfter);
  harness.Load("Grid4x4");
  EXPECT_EQ(BestLabel(harness), c.storedAfter);
  EXPECT_THAT(messages_, ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredBestUnderLockTest,
                         ::testing::Values(LockCase{"LandsOnceTheLockGoes", std::nullopt, "4"},
                                           LockCase{"NeverLowersWhatTheOtherProgramStored", 900, "900"}),
                         [](const ::testing::TestParamInfo<LockCase>& info) { return info.param.name; });

struct UnreadableCase {
  std::string name;
  std::string literal;  // SQL value under HighScore4x4
  friend void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }
};

class UnreadableBestTest : public StoredBestTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableBestTest, IsReplacedByTheNextBestWithOneMessage) {
  // Has the store create its table, so that the raw INSERT has somewhere to go. The other key
  // leaves HighScore4x4 free, and the temporary store is gone before RawExec runs.
  Open()->SetInt("HighScore3x3", 1);
  RawExec(path_, "INSERT INTO prefs VALUES('HighScore4x4', " + GetParam().literal + ")");
  std::unique_ptr<Preferences> prefs = Open();
  BoardHarness harness(prefs.get());
  harness.LoadWith("Grid4x4", ". . . .\n. . . .\n. . . .\n2 2 4 4");
  EXPECT_EQ(BestLabel(harness), "0");

  harness.Swipe("left");
  harness.Settle();
  // The row 2 2 4 4 becomes 4 8, which scores 4 + 8 = 12.
  EXPECT_EQ(BestLabel(harness), "12");
  EXPECT_EQ(Stored(), "12") << "both merges of the move raised the stored best";
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_THAT(messages_[0], ::testing::HasSubstr("\"HighScore4x4\""));
}

// The largest int32 is 2147483647, so 2147483648.5 lies past it even with its fraction cut off.
// The text case carries its own SQL quotes because the literal is pasted into the statement as it
// stands.
INSTANTIATE_TEST_SUITE_P(Values, UnreadableBestTest,
                         ::testing::Values(UnreadableCase{"BeyondInt32", "1099511627776"},
                                           UnreadableCase{"BelowInt32", "-1099511627776"},
                                           UnreadableCase{"FractionBeyondInt32", "2147483648.5"},
                                           UnreadableCase{"Text", "'lots'"}),
                         [](const ::testing::TestParamInfo<UnreadableCase>& info) { return info.param.name; });

}  // namespace
}  // namespace twofold::testing
#endif
