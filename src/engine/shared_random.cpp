/*
 * Produces the game's random draws with a PCG generator: a 64-bit state stepped linearly, its
 * output scrambled to 32 bits. Both ranges draw through Below, which may step the state more than
 * once. The scripted variant serves queued values first, integers and floats apart, then its
 * fallback.
 */
#include "engine/shared_random.h"

#include "engine/check.h"

namespace twofold {

void SharedRandom::Seed(uint64_t seed) {
  state_ = 0;
  // The low bit is forced on, as SetState demands: seed 5 gives increment 11.
  increment_ = (seed << 1u) | 1u;
  NextU32();
  state_ += seed;
  NextU32();
}

bool SharedRandom::SetState(RandomState state) {
  if ((state.increment & 1u) == 0) return false;
  state_ = state.state;
  increment_ = state.increment;
  return true;
}

uint32_t SharedRandom::NextU32() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rotation = static_cast<uint32_t>(old >> 59u);
  // The mask turns a shift by 32, undefined when rotation is 0, into 0.
  return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

// Needs a nonzero bound. For 10 the threshold is 6: draws 0 to 5 are retried, leaving a multiple
// of 10.
uint32_t SharedRandom::Below(uint32_t bound) {
  // Rejection keeps every outcome equally likely.
  uint32_t threshold = (0u - bound) % bound;
  for (;;) {
    uint32_t r = NextU32();
    if (r >= threshold) return r % bound;
  }
}

int SharedRandom::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // Subtracting in 64 bits keeps the widest int range from overflowing.
  auto span = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo);
  return static_cast<int>(static_cast<int64_t>(lo) + Below(span));
}

float SharedRandom::Range(float lo, float hi) {
  constexpr uint32_t kSteps = 1u << 24;
  float t = static_cast<float>(Below(kSteps + 1)) * (1.0f / static_cast<float>(kSteps));
  // Returns the bound itself, free of rounding.
  if (t >= 1.0f) return hi;
  return lo + (hi - lo) * t;
}

int ScriptedRandom::Range(int lo, int hi) {
  if (ints_.empty()) return fallback_.Range(lo, hi);
  int value = ints_.front();
  ints_.pop_front();
  TWOFOLD_CHECK(hi <= lo || (value >= lo && value < hi), "a queued integer draw lies outside the range asked for");
  return value;
}

float ScriptedRandom::Range(float lo, float hi) {
  if (floats_.empty()) return fallback_.Range(lo, hi);
  float value = floats_.front();
  floats_.pop_front();
  TWOFOLD_CHECK(value >= lo && value <= hi, "a queued float draw lies outside the range asked for");
  return value;
}

}  // namespace twofold
