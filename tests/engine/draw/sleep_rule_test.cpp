/*
 * Checks the decision whether the main loop may block until an event or a timeout, or has to run
 * another frame. Each case starts from a loop that is free to sleep and changes only the fields it
 * is about, then compares DecideSleep's answer. Reasons to stay awake come first in the table,
 * followed by the timeouts set by timers and by retries of a held store write.
 */
#include "engine/draw/sleep_rule.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace twofold {
namespace {

// A loop that has been quiet long enough and has nothing due.
LoopQuiet Quiet() {
  LoopQuiet quiet;
  // The smallest count that lets the loop sleep; a case below shows that one frame fewer keeps it
  // running. The other fields keep their defaults.
  quiet.unchangedFrames = kUnchangedFramesBeforeSleep;
  return quiet;
}

struct SleepCase {
  std::string name;
  LoopQuiet quiet;
  bool sleeps;
  // In milliseconds; -1 stands for no limit, so only an event ends the sleep.
  int timeoutMs;  // when it sleeps
  friend void PrintTo(const SleepCase& c, std::ostream* os) {
    if (!c.sleeps) {
      *os << "runs the next frame";
    } else if (c.timeoutMs < 0) {
      *os << "sleeps until an event";
    } else {
      *os << "sleeps up to " << c.timeoutMs << " ms";
    }
  }
};

// Takes a plain function pointer, so the lambdas in the table can't capture anything and each case
// shows its whole difference from Quiet().
LoopQuiet With(void (*change)(LoopQuiet&)) {
  LoopQuiet quiet = Quiet();
  change(quiet);
  return quiet;
}

class SleepRuleTest : public ::testing::TestWithParam<SleepCase> {};

TEST_P(SleepRuleTest, DecidesWhetherTheLoopMayBlock) {
  const SleepCase& c = GetParam();
  const SleepDecision decision = DecideSleep(c.quiet);
  EXPECT_EQ(decision.sleep, c.sleeps);
  // The timeout has no meaning when the loop stays awake, so the 0 in those rows is a filler and
  // is not compared.
  if (c.sleeps) {
    EXPECT_EQ(decision.timeoutMs, c.timeoutMs);
  }
}

// Seconds become milliseconds, 1.25 giving 1250. A timer 0.0002 s ahead is 0.2 ms and is raised to
// 1, since a timeout of 0 would not block at all. A timer 1e9 s ahead would be 1e12 ms, too large
// for a 32-bit int, so it is capped at one day, 86,400,000 ms.
INSTANTIATE_TEST_SUITE_P(
    Cases, SleepRuleTest,
    ::testing::Values(
        SleepCase{"QuietWithNothingDueWaitsForAnEvent", Quiet(), true, -1},
        SleepCase{"ScriptedOrCountedRunsNeverSleep", With([](LoopQuiet& q) { q.sleepAllowed = false; }), false, 0},
        SleepCase{"AWaitingFrameTaskKeepsFramesComing", With([](LoopQuiet& q) { q.taskWaiting = true; }), false, 0},
        SleepCase{"InputNotYetGivenToAFrame", With([](LoopQuiet& q) { q.inputPending = true; }), false, 0},
        SleepCase{"ASceneLoadIsPending", With([](LoopQuiet& q) { q.sceneLoadPending = true; }), false, 0},
        SleepCase{"TheWindowAskedForARedraw", With([](LoopQuiet& q) { q.redrawRequested = true; }), false, 0},
        SleepCase{"TheLastFrameDrewSomethingNew", With([](LoopQuiet& q) { q.unchangedFrames = 0; }), false, 0},
        SleepCase{"OneUnchangedFrameIsNotYetSettled",
                  With([](LoopQuiet& q) { q.unchangedFrames = kUnchangedFramesBeforeSleep - 1; }), false, 0},
        SleepCase{"ManyUnchangedFramesSleep", With([](LoopQuiet& q) { q.unchangedFrames = 500; }), true, -1},
        SleepCase{"ATimerAheadBoundsTheSleep", With([](LoopQuiet& q) { q.secondsUntilDue = 1.25; }), true, 1250},
        SleepCase{"ATimerLessThanAMillisecondAheadStillSleepsOneMillisecond",
                  With([](LoopQuiet& q) { q.secondsUntilDue = 0.0002; }), true, 1},
        SleepCase{"ATimerDueNowRunsAFrame", With([](LoopQuiet& q) { q.secondsUntilDue = 0.0; }), false, 0},
        SleepCase{"ATimerOverdueRunsAFrame", With([](LoopQuiet& q) { q.secondsUntilDue = -3.0; }), false, 0},
        SleepCase{"ATimerDaysAheadIsCappedToFitTheTimeout", With([](LoopQuiet& q) { q.secondsUntilDue = 1e9; }), true,
                  24 * 60 * 60 * 1000},
        SleepCase{"AHeldStoreWriteWakesTheLoopToRetryIt", With([](LoopQuiet& q) { q.storeWriteHeld = true; }), true,
                  250},
        SleepCase{"AHeldStoreWriteWakesBeforeALaterTimer", With([](LoopQuiet& q) {
                    // Both a retry and a timer bound the sleep and the sooner one wins: 250 ms
                    // against 1250.
                    q.storeWriteHeld = true;
                    q.secondsUntilDue = 1.25;
                  }),
                  true, 250},
        SleepCase{"ATimerBeforeTheRetryStillComesFirst", With([](LoopQuiet& q) {
                    q.storeWriteHeld = true;
                    // The timer's 100 ms comes before the retry's 250.
                    q.secondsUntilDue = 0.1;
                  }),
                  true, 100},
        // Full storage, not another program: after 10 s of refusals one try every 10 s.
        SleepCase{"AWriteHeldJustUnderTenSecondsIsStillRetriedQuickly", With([](LoopQuiet& q) {
                    q.storeWriteHeld = true;
                    q.secondsHeld = 9.9;
                  }),
                  true, 250},
        SleepCase{"AWriteHeldTenSecondsIsRetriedEveryTenSeconds", With([](LoopQuiet& q) {
                    q.storeWriteHeld = true;
                    // The limit itself already counts as slow: 9.9 s held still gives 250 ms, 10.0
                    // gives 10000.
                    q.secondsHeld = 10.0;
                  }),
                  true, 10000},
        SleepCase{"AWriteHeldAnHourIsStillRetriedEveryTenSeconds", With([](LoopQuiet& q) {
                    q.storeWriteHeld = true;
                    // The retry interval does not grow any further, however long the write is
                    // held.
                    q.secondsHeld = 3600.0;
                  }),
                  true, 10000},
        SleepCase{"ASlowRetryStillWakesForASoonerTimer", With([](LoopQuiet& q) {
                    q.storeWriteHeld = true;
                    q.secondsHeld = 60.0;
                    // The same timer that loses to a quick retry wins here, 1250 ms against 10000.
                    q.secondsUntilDue = 1.25;
                  }),
                  true, 1250},
        SleepCase{"HowLongNoWriteWasHeldChangesNothing", With([](LoopQuiet& q) { q.secondsHeld = 60.0; }), true, -1}),
    [](const ::testing::TestParamInfo<SleepCase>& info) { return info.param.name; });

}  // namespace
}  // namespace twofold
