/*
 * Checks the generator's ranges, seeding and saved state, and the scripted kind that hands out
 * queued draws before turning to an ordinary seeded generator. Sequences are compared between two
 * generators and not with fixed numbers, so the tests pin that equal seeds or states draw alike,
 * not which values come out. Such pairs must make the same calls in the same order to stay in
 * step.
 */
#include "engine/shared_random.h"

#include <gtest/gtest.h>

#include <set>

namespace twofold {
namespace {

TEST(SharedRandom, IntegerRangeExcludesItsUpperBoundAndReachesEveryOtherValue) {
  SharedRandom random(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int value = random.Range(1, 5);
    ASSERT_GE(value, 1);
    ASSERT_LT(value, 5);
    seen.insert(value);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
  EXPECT_EQ(random.Range(0, 1), 0) << "a one-value range always gives that value";
  EXPECT_EQ(random.Range(3, 3), 3) << "an empty range gives its lower bound";
}

TEST(SharedRandom, SameSeedSameSequence) {
  SharedRandom a(123), b(123), c(124);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    uint32_t x = a.NextU32();
    ASSERT_EQ(x, b.NextU32());
    // |= evaluates its right side even when `differs` is already true, so c draws in each round
    // too.
    differs |= x != c.NextU32();
  }
  EXPECT_TRUE(differs);
}

TEST(SharedRandom, FloatRangeStaysWithinBothBounds) {
  SharedRandom random(9);
  float lowest = 1.0f, highest = 0.0f;
  for (int i = 0; i < 100000; ++i) {
    float value = random.Range(0.0f, 1.0f);
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }
  EXPECT_LT(lowest, 0.001f);
  EXPECT_GT(highest, 0.999f);
}

TEST(SharedRandom, FloatRangeReachesItsUpperBound) {
  // The top draw of 2^24 + 1 outcomes must come out as exactly `hi`; search seeds for one that
  // produces it early, and check the mapping at that draw.
  bool reached = false;
  // At most 64 * 2^20 = 2^26 draws, about four times the number of outcomes. The seeds are fixed,
  // so the search ends the same way on each run.
  for (uint64_t seed = 0; seed < 64 && !reached; ++seed) {
    SharedRandom random(seed);
    for (int i = 0; i < (1 << 20) && !reached; ++i) reached = random.Range(0.0f, 1.0f) == 1.0f;
  }
  EXPECT_TRUE(reached);
}

TEST(ScriptedRandom, QueuedDrawsComeFirstThenTheFallback) {
  ScriptedRandom random(5);
  random.QueueFloat(0.9f);
  random.QueueFloat(1.0f);
  random.QueueInt(3);
  EXPECT_EQ(random.Range(0.0f, 1.0f), 0.9f);
  EXPECT_EQ(random.Range(0.0f, 1.0f), 1.0f);
  EXPECT_EQ(random.Range(1, 5), 3);
  SharedRandom same(5);
  // Equal to the first draw of a fresh generator with seed 5, so the three queued draws used up
  // nothing of the fallback's sequence.
  EXPECT_EQ(random.Range(0, 1000), same.Range(0, 1000));
}

TEST(SharedRandom, AGeneratorSetToAnothersStateDrawsWhatThatOneDraws) {
  SharedRandom played(41);
  for (int i = 0; i < 37; ++i) played.Range(0, 16);
  SharedRandom restored(999);
  ASSERT_TRUE(restored.SetState(played.State()));
  EXPECT_EQ(restored.State(), played.State());
  // Integer and float draws alternate, so a difference in how either kind advances the state would
  // show in the next round.
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(restored.Range(0, 16), played.Range(0, 16)) << "draw " << i;
    ASSERT_EQ(restored.Range(0.0f, 1.0f), played.Range(0.0f, 1.0f)) << "draw " << i;
  }
}

TEST(SharedRandom, RefusesAStateWithAnEvenIncrementAndKeepsItsOwn) {
  SharedRandom random(3);
  const RandomState before = random.State();
  EXPECT_FALSE(random.SetState({12345u, 2u}));
  EXPECT_FALSE(random.SetState({12345u, 0u}));
  EXPECT_EQ(random.State(), before);
  EXPECT_TRUE(random.SetState({0u, 1u})) << "any state with an odd increment is one the generator can be in";
}

TEST(ScriptedRandom, ItsStateIsTheFallbacks) {
  ScriptedRandom random(8);
  SharedRandom same(8);
  EXPECT_EQ(random.State(), same.State());
  SharedRandom other(77);
  ASSERT_TRUE(random.SetState(other.State()));
  EXPECT_EQ(random.Range(0, 1000), other.Range(0, 1000));
}

}  // namespace
}  // namespace twofold
