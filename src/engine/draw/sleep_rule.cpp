/*
 * Turns what the loop knows after a frame into staying awake or blocking for at most a given
 * number of milliseconds.
 */
#include "engine/draw/sleep_rule.h"

#include <cmath>

namespace twofold {

double HeldWriteRetrySeconds(double secondsHeld) {
  return secondsHeld < kHeldWriteQuickSeconds ? kHeldWriteRetrySeconds : kHeldWriteSlowRetrySeconds;
}

SleepDecision DecideSleep(const LoopQuiet& quiet) {
  SleepDecision awake{false, 0};
  if (!quiet.sleepAllowed || quiet.taskWaiting || quiet.inputPending || quiet.sceneLoadPending ||
      quiet.redrawRequested || quiet.unchangedFrames < kUnchangedFramesBeforeSleep) {
    return awake;
  }
  std::optional<double> due = quiet.secondsUntilDue;
  if (quiet.storeWriteHeld) {
    const double retry = HeldWriteRetrySeconds(quiet.secondsHeld);
    // The earlier time wins: due in 2 s with a write held for 3 s gives 0.25 s, so 250 ms.
    due = std::fmin(due.value_or(retry), retry);
  }
  if (!due) return SleepDecision{true, -1};
  // Rounded up: waking a millisecond early would only run a frame that still sees nothing due.
  const double ms = std::ceil(*due * 1000.0);
  // Something already due needs a frame now; passed on, a negative value would mean an unlimited
  // wait.
  if (ms <= 0.0) return awake;
  constexpr double kLongestTimeoutMs = 24.0 * 60.0 * 60.0 * 1000.0;
  // The cap of 86,400,000 ms keeps the cast within int.
  return SleepDecision{true, static_cast<int>(std::fmin(ms, kLongestTimeoutMs))};
}

}  // namespace twofold
