// The store rule on a store that another program can lock: writes held instead of waited for,
// reads that never drop, one retry per frame, and the bounded wait at exit.
#include "engine/held_write_preferences.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/headless_platform.h"

namespace twofold {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// One TryWrite call as the store saw it. The comparison lets a test match a whole list of
// attempts.
struct Attempt {
  std::string key;
  int waitMs;
  bool operator==(const Attempt&) const = default;
};

// What the test store holds and saw; it outlives the store, which the preferences own.
struct StoreState {
  std::optional<int32_t> Read(const std::string& key) const {
    auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    return found->second;
  }

  std::map<std::string, int32_t> values;
  bool locked = false;
  bool failing = false;
  // The shortest wait, in milliseconds, during which the lock goes away; 0 means that waiting
  // never helps.
  int unlockAfterWaitMs = 0;
  std::vector<Attempt> attempts;
};

// Integers in a map; while locked, every write is busy, as under another program's write lock.
class LockableStore final : public KeyValueStore {
 public:
  // Keeps only a pointer, so a test can still look at the state after the preferences have
  // destroyed the store.
  explicit LockableStore(StoreState& state) : state_(&state) {}

  bool Has(std::string_view key) override { return state_->values.contains(std::string(key)); }
  std::optional<int32_t> Read(std::string_view key) override { return state_->Read(std::string(key)); }
  WriteOutcome TryWrite(WriteKind kind, std::string_view key, int32_t value, int waitMs) override {
    // Recorded before the outcome is known, so busy and failed attempts count too.
    state_->attempts.push_back({std::string(key), waitMs});
    // The other program lets go during a wait long enough.
    if (state_->locked && state_->unlockAfterWaitMs > 0 && waitMs >= state_->unlockAfterWaitMs) {
      // Done before the lock is checked below, so the same attempt that waited long enough also
      // lands.
      state_->locked = false;
    }
    // Comes before the lock check, so a store that is both failing and locked answers Failed.
    if (state_->failing) return WriteOutcome::Failed;
    if (state_->locked) return WriteOutcome::Busy;
    // A missing key takes the value for either kind. For an existing one a Set always replaces,
    // while a Raise needs a larger value: over 900, Set 7 stores 7 but Raise 200 leaves 900.
    auto [it, inserted] = state_->values.try_emplace(std::string(key), value);
    if (!inserted && (kind == WriteKind::Set || it->second < value)) it->second = value;
    return WriteOutcome::Landed;
  }
  std::string Name() const override { return "test store"; }

 private:
  StoreState* state_;
};

class HeldWriteTest : public ::testing::Test {
 protected:
  // The messages and the store state are declared before the preferences and so are destroyed
  // after them. The order matters, because the preferences still write to both while they are
  // being destroyed.
  std::vector<std::string> messages;
  StoreState storeState;
  StoreState* store = &storeState;
  std::unique_ptr<HeldWritePreferences> prefs =
      std::make_unique<HeldWritePreferences>(std::make_unique<LockableStore>(storeState),
                                             [this](std::string_view message) { messages.emplace_back(message); });
};

TEST_F(HeldWriteTest, AWriteTheStoreCannotTakeNowIsHeldAndLandsAtTheNextRetry) {
  store->values["HighScore4x4"] = 500;
  store->locked = true;
  // A held write counts as a success: the call gives true although the store still has 500.
  EXPECT_TRUE(prefs->RaiseInt("HighScore4x4", 504));
  EXPECT_TRUE(prefs->HasHeldWrites());
  EXPECT_EQ(store->values["HighScore4x4"], 500);
  EXPECT_EQ(prefs->GetInt("HighScore4x4"), 504) << "the best shown never drops while its write waits";

  prefs->RetryHeldWrites();
  EXPECT_EQ(store->values["HighScore4x4"], 500) << "still locked";
  store->locked = false;
  prefs->RetryHeldWrites();
  EXPECT_EQ(store->values["HighScore4x4"], 504);
  EXPECT_FALSE(prefs->HasHeldWrites());
  EXPECT_THAT(messages, IsEmpty());
}

struct ReadCase {
  std::string name;
  std::optional<int32_t> stored;     // in the store while the write waits; empty for no entry
  std::vector<WriteKind> kinds;      // the writes made under the lock, in order
  std::vector<int32_t> values;       // their values
  int32_t read;                      // what a read gives while they wait
  std::optional<int32_t> afterLock;  // in the store once they land
};

class HeldReadTest : public HeldWriteTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(HeldReadTest, ReadsGiveTheLargerOfStoredAndHeldAndTheRetryLandsWhatTheWritesMeant) {
  const ReadCase& c = GetParam();
  // Put straight into the map, so that it is neither an attempt nor a held write.
  if (c.stored) store->values["best"] = *c.stored;
  store->locked = true;
  for (size_t i = 0; i < c.kinds.size(); ++i) {
    if (c.kinds[i] == WriteKind::Raise) {
      EXPECT_TRUE(prefs->RaiseInt("best", c.values[i]));
    } else {
      EXPECT_TRUE(prefs->SetInt("best", c.values[i]));
    }
  }
  EXPECT_TRUE(prefs->HasKey("best"));
  EXPECT_EQ(prefs->GetInt("best"), c.read);
  store->locked = false;
  prefs->RetryHeldWrites();
  // Looks past the preferences into the store itself, to show that the value really landed and is
  // not just still held.
  EXPECT_EQ(store->Read("best"), c.afterLock);
  EXPECT_EQ(prefs->GetInt("best"), c.afterLock);
}

// Held writes to one key merge into one. Raises keep the largest, so 8, 16, 12 gives 16. A Set
// shows its own value even below the stored one. Set 7 and then Raise 9 must stay a Set, now of 9:
// as a plain Raise it would lose to the stored 900.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeldReadTest,
    ::testing::Values(ReadCase{"RaiseOverNoEntry", std::nullopt, {WriteKind::Raise}, {4}, 4, 4},
                      ReadCase{"RaiseOverALowerBest", 100, {WriteKind::Raise}, {200}, 200, 200},
                      // Another game stored a higher best meanwhile: it shows, and the retry does not lower it.
                      ReadCase{"RaiseUnderAHigherBestStoredMeanwhile", 900, {WriteKind::Raise}, {200}, 900, 900},
                      ReadCase{"RaisesMergeIntoTheLargest",
                               0,
                               {WriteKind::Raise, WriteKind::Raise, WriteKind::Raise},
                               {8, 16, 12},
                               16,
                               16},
                      ReadCase{"ASetIsReadAsSet", 900, {WriteKind::Set}, {7}, 7, 7},
                      ReadCase{"ARaiseAfterASetStillSets", 900, {WriteKind::Set, WriteKind::Raise}, {7, 9}, 9, 9},
                      ReadCase{"ASetAfterARaiseReplacesIt", 0, {WriteKind::Raise, WriteKind::Set}, {50, 3}, 3, 3}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST_F(HeldWriteTest, ARetryWhileLockedCostsOneAttemptHoweverManyKeysWait) {
  store->locked = true;
  prefs->RaiseInt("HighScore3x3", 8);
  prefs->RaiseInt("HighScore4x4", 16);
  prefs->RaiseInt("HighScore3x4", 32);
  // Forgets the attempts made by the three raises, so that only the retries are counted.
  store->attempts.clear();
  prefs->RetryHeldWrites();
  prefs->RetryHeldWrites();
  // Two retries with three keys waiting make two attempts, not six: the first Busy answer ends a
  // retry, since the lock holds for the whole store.
  EXPECT_EQ(store->attempts.size(), 2u);
  store->locked = false;
  prefs->RetryHeldWrites();
  EXPECT_FALSE(prefs->HasHeldWrites());
  EXPECT_EQ(store->values,
            (std::map<std::string, int32_t>{{"HighScore3x3", 8}, {"HighScore3x4", 32}, {"HighScore4x4", 16}}));
}

TEST_F(HeldWriteTest, NoWriteInsideTheGameEverAsksTheStoreToWait) {
  store->locked = true;
  prefs->RaiseInt("a", 1);
  prefs->SetInt("b", 2);
  prefs->RetryHeldWrites();
  store->locked = false;
  // Raises a key that may still have a held write, now with the lock gone, so the check below
  // covers this path as well as the locked one.
  prefs->RaiseInt("a", 3);
  prefs->RetryHeldWrites();
  ASSERT_FALSE(store->attempts.empty());
  for (const Attempt& attempt : store->attempts) EXPECT_EQ(attempt.waitMs, 0) << attempt.key;
}

TEST_F(HeldWriteTest, AWriteThatFailsForGoodIsNotHeld) {
  store->values["best"] = 10;
  store->locked = true;
  prefs->RaiseInt("best", 20);
  // From here the store refuses for good, while the raise to 20 is still held from before.
  store->failing = true;
  EXPECT_FALSE(prefs->RaiseInt("best", 30));
  // The failure also drops the 20 held earlier, so nothing is left to retry and the store keeps
  // its 10.
  EXPECT_FALSE(prefs->HasHeldWrites());
  EXPECT_EQ(store->values["best"], 10);
  EXPECT_EQ(prefs->GetInt("best"), 30) << "the best this run reached still shows";
}

TEST_F(HeldWriteTest, AtExitHeldWritesGetOneBoundedWaitThenOneMessage) {
  store->locked = true;
  prefs->RaiseInt("HighScore3x3", 8);
  prefs->RaiseInt("HighScore4x4", 2048);
  store->attempts.clear();
  // Destroying the preferences stands for the exit of the program; their last attempts and the
  // message happen inside this call.
  prefs.reset();
  // Only the first key may wait. The next one is tried with 0, so the exit takes at most one
  // kExitWaitMs however many writes are held.
  EXPECT_THAT(store->attempts,
              ElementsAre(Attempt{"HighScore3x3", HeldWritePreferences::kExitWaitMs}, Attempt{"HighScore4x4", 0}));
  // One message on one line names every lost value and the store, so that a player's best can
  // still be read from it.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_THAT(messages[0], HasSubstr("\"HighScore3x3\" = 8"));
  EXPECT_THAT(messages[0], HasSubstr("\"HighScore4x4\" = 2048"));
  EXPECT_THAT(messages[0], HasSubstr("test store"));
  EXPECT_THAT(messages[0], ::testing::Not(HasSubstr("\n")));
}

TEST_F(HeldWriteTest, AtExitALockThatGoesDuringTheWaitLetsEveryWriteLand) {
  store->locked = true;
  // Has to be no more than kExitWaitMs, or the lock would outlast the wait. The first write opens
  // the lock by waiting, and the second then lands without a wait.
  store->unlockAfterWaitMs = 100;
  prefs->RaiseInt("HighScore3x3", 8);
  prefs->RaiseInt("HighScore4x4", 2048);
  prefs.reset();
  EXPECT_EQ(store->values, (std::map<std::string, int32_t>{{"HighScore3x3", 8}, {"HighScore4x4", 2048}}));
  EXPECT_THAT(messages, IsEmpty());
}

TEST_F(HeldWriteTest, EveryFrameOfTheEngineRetriesHeldWrites) {
  // Local to the test, so the engine is gone before the preferences it was given.
  HeadlessPlatform platform(*prefs, 1);
  store->locked = true;
  prefs->RaiseInt("HighScore4x4", 64);
  // Both frames retry against the lock, and the write has to stay held through them.
  platform.RunFrames(2);
  EXPECT_TRUE(prefs->HasHeldWrites());
  store->locked = false;
  platform.RunFrames(1);
  EXPECT_FALSE(prefs->HasHeldWrites());
  EXPECT_EQ(store->values["HighScore4x4"], 64);
}

}  // namespace
}  // namespace twofold
