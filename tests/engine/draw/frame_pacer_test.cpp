/*
 * Drives a FramePacer with made-up clock times, so no test sleeps or reads a real clock. A frame
 * is a BeginFrame followed by an EndFrame at a later time: the first returns the seconds the frame
 * counts for, the second the wait before the next one. Without vsync the tests check deadlines one
 * interval apart; with vsync they check when a blocking present replaces that wait and when it
 * stops being relied on. The pacer carries state from frame to frame, so each test makes its own.
 */
#include "engine/draw/frame_pacer.h"

#include <gtest/gtest.h>

namespace twofold {
namespace {

constexpr double kI = FramePacer::kInterval;
// For times that come straight from literals. Where begin times are computed from kI or from
// earlier waits, the tests allow 1e-6.
constexpr double kEps = 1e-9;

// Runs one frame that begins at `begin` and takes `work` seconds; returns the wait it is given.
struct Step {
  double seconds;
  // Counted from the end of the work, so a frame on schedule is followed by one at begin + work +
  // wait.
  double wait;
};
Step RunFrame(FramePacer& pacer, double begin, double work, bool presented = true) {
  const double seconds = pacer.BeginFrame(begin);
  return {seconds, pacer.EndFrame(begin + work, presented)};
}

TEST(FramePacerTest, FirstFrameCountsOneIntervalAndWaitsForTheDeadline) {
  FramePacer pacer(/*vsyncRequested=*/false);
  const Step first = RunFrame(pacer, 100.0, 0.004);
  EXPECT_NEAR(first.seconds, kI, kEps);
  EXPECT_NEAR(first.wait, kI - 0.004, kEps);
}

TEST(FramePacerTest, DeadlinesAdvanceByOneIntervalWhateverAFrameCosts) {
  FramePacer pacer(false);
  double begin = 10.0;
  const double works[] = {0.001, 0.012, 0.003, 0.015, 0.0};
  RunFrame(pacer, begin, 0.002);
  begin += kI;
  for (double work : works) {
    const Step step = RunFrame(pacer, begin, work);
    EXPECT_NEAR(step.seconds, kI, 1e-6) << "work " << work;
    EXPECT_NEAR(step.wait, kI - work, 1e-6) << "work " << work;
    // Work and wait add up to one interval, so a wrong wait would also shift the next begin time
    // and show in that frame's seconds.
    begin += work + step.wait;
  }
}

TEST(FramePacerTest, ALateFrameStartsAFreshScheduleInsteadOfHurrying) {
  FramePacer pacer(false);
  RunFrame(pacer, 0.0, 0.001);
  // A frame that overran by far more than an interval: no wait, and the next frame keeps the pace.
  const Step late = RunFrame(pacer, kI, 0.1);
  EXPECT_EQ(late.wait, 0.0);
  const Step next = RunFrame(pacer, kI + 0.1, 0.002);
  // All of the 0.1 s counts, but the wait is measured from this frame's own begin. On the old
  // schedule the deadline would have passed already and the wait would be zero.
  EXPECT_NEAR(next.seconds, 0.1, 1e-6);
  EXPECT_NEAR(next.wait, kI - 0.002, 1e-6);
}

TEST(FramePacerTest, AFrameAfterAStallIsCappedAtAQuarterSecond) {
  FramePacer pacer(false);
  RunFrame(pacer, 0.0, 0.001);
  // Three seconds after the last begin, yet the frame counts for no more than kLongestFrame.
  const Step stalled = RunFrame(pacer, 3.0, 0.001);
  EXPECT_NEAR(stalled.seconds, FramePacer::kLongestFrame, kEps);
}

TEST(FramePacerTest, TheFirstFrameAfterAPauseCountsOneInterval) {
  FramePacer pacer(false);
  RunFrame(pacer, 0.0, 0.001);
  // Without this call the 42 s gap would count as a stall and give kLongestFrame instead of one
  // interval.
  pacer.Paused();
  const Step resumed = RunFrame(pacer, 42.0, 0.003);
  EXPECT_NEAR(resumed.seconds, kI, kEps);
  EXPECT_NEAR(resumed.wait, kI - 0.003, kEps);
  const Step after = RunFrame(pacer, 42.0 + kI, 0.003);
  EXPECT_NEAR(after.seconds, kI, 1e-6);
}

TEST(FramePacerTest, TrustedVsyncAddsNoWaitToPresentedFrames) {
  FramePacer pacer(/*vsyncRequested=*/true);
  double begin = 0.0;
  for (int i = 0; i < 10; ++i) {
    // The present blocks until the display's next refresh.
    const Step step = RunFrame(pacer, begin, kI);
    EXPECT_EQ(step.wait, 0.0);
    begin += kI;
  }
  EXPECT_TRUE(pacer.VsyncTrusted());
}

TEST(FramePacerTest, WithVsyncAFrameThatDoesNotPresentStillWaitsItsInterval) {
  FramePacer pacer(true);
  RunFrame(pacer, 0.0, kI);
  // Nothing was presented, so nothing blocked until a refresh, and the deadline has to supply the
  // wait even though vsync is trusted.
  const Step unchanged = RunFrame(pacer, kI, 0.001, /*presented=*/false);
  EXPECT_NEAR(unchanged.wait, kI - 0.001, 1e-6);
}

TEST(FramePacerTest, PresentsThatReturnAtOnceStopTheTrustInVsync) {
  FramePacer pacer(true);
  double begin = 0.0;
  double lastWait = 0.0;
  // Only the state after six quick presents is checked; the frame at which trust ends is left
  // open.
  for (int i = 0; i < 6; ++i) {
    const Step step = RunFrame(pacer, begin, 0.001);
    lastWait = step.wait;
    begin += 0.001 + step.wait;
  }
  EXPECT_FALSE(pacer.VsyncTrusted());
  EXPECT_NEAR(lastWait, kI - 0.001, 1e-6) << "the deadline paces once vsync is no longer trusted";
}

TEST(FramePacerTest, OneEarlyPresentAmongPacedOnesKeepsTheTrust) {
  FramePacer pacer(true);
  double begin = 0.0;
  for (int i = 0; i < 12; ++i) {
    // Frames 0, 4 and 8 return after 1 ms and three full-length ones follow each, so scattered
    // early presents must not add up to a loss of trust.
    const double work = i % 4 == 0 ? 0.001 : kI;
    const Step step = RunFrame(pacer, begin, work);
    begin += work + step.wait;
  }
  EXPECT_TRUE(pacer.VsyncTrusted());
}

}  // namespace
}  // namespace twofold
