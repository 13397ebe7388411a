// The store while another program holds its write lock: nothing waits, nothing is lost, nothing
// is lowered, and the one wait there is (at exit) is bounded.
#include "engine/held_write_preferences.h"
#include "prefs_test_support.h"
#include "store_lock.h"

namespace twofold::prefs_test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

class HeldLockTest : public PrefsTest {
 protected:
  // Reads the file through a connection of its own, so it shows what has been committed and not
  // what prefs still holds back.
  std::string Stored() { return RawQuery(path_, "SELECT value FROM prefs WHERE key = 'HighScore4x4'"); }

  SleepCountingVfs vfs_;
  std::string path_ = File("prefs.db");
};

TEST_F(HeldLockTest, AWriteReturnsWithoutWaitingAndLandsOnceTheLockGoes) {
  auto prefs = Open(path_);
  ASSERT_TRUE(prefs->SetInt("HighScore4x4", 500));
  WriteLockHolder other(path_);
  const int sleepsBefore = vfs_.Sleeps();
  EXPECT_TRUE(prefs->RaiseInt("HighScore4x4", 504));
  // The read answers 504 while the file still has 500, so a held write is visible to the game
  // before it is stored.
  EXPECT_EQ(prefs->GetInt("HighScore4x4"), 504);
  prefs->RetryHeldWrites();
  EXPECT_EQ(vfs_.Sleeps(), sleepsBefore) << "a call the game makes inside a frame waited for the lock";
  EXPECT_TRUE(prefs->HasHeldWrites());
  EXPECT_EQ(Stored(), "500");

  other.Release();
  prefs->RetryHeldWrites();
  EXPECT_FALSE(prefs->HasHeldWrites());
  EXPECT_EQ(Stored(), "504");
  EXPECT_THAT(messages_, IsEmpty());
}

TEST_F(HeldLockTest, AHeldRaiseNeverLowersWhatTheOtherProgramStored) {
  auto prefs = Open(path_);
  ASSERT_TRUE(prefs->SetInt("HighScore4x4", 500));
  WriteLockHolder other(path_);
  EXPECT_TRUE(prefs->RaiseInt("HighScore4x4", 504));
  other.Exec("UPDATE prefs SET value = 900 WHERE key = 'HighScore4x4'");
  other.Release();
  // The read weighs the held 504 against the stored 900 and gives the larger, even before the
  // retry. The retry then clears the held write and leaves 900 in place.
  EXPECT_EQ(prefs->GetInt("HighScore4x4"), 900);
  prefs->RetryHeldWrites();
  EXPECT_FALSE(prefs->HasHeldWrites());
  EXPECT_EQ(Stored(), "900");
}

TEST_F(HeldLockTest, OpeningUnderTheLockNeitherWaitsNorGivesUpSaving) {
  // The temporary store is closed at the end of this statement, so 500 is in the file before the
  // lock is taken.
  ASSERT_TRUE(Open(path_)->SetInt("HighScore4x4", 500));
  WriteLockHolder other(path_);
  const int sleepsBefore = vfs_.Sleeps();
  auto prefs = Open(path_);
  EXPECT_EQ(vfs_.Sleeps(), sleepsBefore);
  EXPECT_THAT(messages_, IsEmpty()) << "the store was taken for one that cannot be written";
  EXPECT_EQ(prefs->GetInt("HighScore4x4"), 500);
  EXPECT_TRUE(prefs->RaiseInt("HighScore4x4", 512));
  other.Release();
  prefs->RetryHeldWrites();
  EXPECT_EQ(Stored(), "512");
}

TEST_F(HeldLockTest, AtExitAWriteStillLockedOutWaitsAtMostTheBoundAndSaysSoOnce) {
  auto prefs = Open(path_);
  ASSERT_TRUE(prefs->SetInt("HighScore4x4", 500));
  WriteLockHolder other(path_);
  prefs->RaiseInt("HighScore4x4", 504);
  prefs->RaiseInt("HighScore3x3", 64);
  const int sleepsBefore = vfs_.Sleeps();
  // Destroying the store stands for the game's exit. The lock is still held throughout, so the
  // last try for both writes has to run out.
  prefs.reset();
  EXPECT_GT(vfs_.Sleeps(), sleepsBefore) << "no wait at all before giving up";
  EXPECT_LE(vfs_.AskedMs(), HeldWritePreferences::kExitWaitMs);
  // Two writes are lost, but one message names them both, each with its value.
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_THAT(messages_[0], HasSubstr("\"HighScore4x4\" = 504"));
  EXPECT_THAT(messages_[0], HasSubstr("\"HighScore3x3\" = 64"));
  EXPECT_THAT(messages_[0], HasSubstr(path_));
  other.Release();
  EXPECT_EQ(Stored(), "500");
}

TEST_F(HeldLockTest, AtExitALockThatGoesDuringTheWaitLetsTheWriteLand) {
  auto prefs = Open(path_);
  ASSERT_TRUE(prefs->SetInt("HighScore4x4", 500));
  WriteLockHolder other(path_);
  prefs->RaiseInt("HighScore4x4", 504);
  // The lock goes at the first sleep inside the exit wait, so a try after it can store 504.
  vfs_.onSleep = [&other] { other.Release(); };
  prefs.reset();
  // The hook refers to the local other, while vfs_ belongs to the fixture and outlives it.
  vfs_.onSleep = nullptr;
  EXPECT_EQ(Stored(), "504");
  EXPECT_THAT(messages_, IsEmpty());
}

}  // namespace
}  // namespace twofold::prefs_test
