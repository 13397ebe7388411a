#pragma once

#include <chrono>

namespace twofold {

using AdClock = std::chrono::steady_clock;

// `from` moved `seconds` later, stopping at the clock's last time point instead of overflowing:
// a scripted frame may be very long, and a run of them adds up past the clock's range (about 292
// years of nanoseconds). Zero, negative or not-a-number seconds leave it where it is. `from` is a
// time the clock gave or one made from it, so it is not before the clock's epoch.
inline AdClock::time_point Later(AdClock::time_point from, std::chrono::duration<double> seconds) {
  if (!(seconds.count() > 0.0)) return from;
  const double room = std::chrono::duration<double>(AdClock::time_point::max() - from).count();
  // A second short of the end, so that rounding the seconds to clock ticks cannot step past it.
  if (seconds.count() >= room - 1.0) return AdClock::time_point::max();
  return from + std::chrono::duration_cast<AdClock::duration>(seconds);
}

}  // namespace twofold
