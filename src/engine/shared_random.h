#pragma once

#include <cstdint>
#include <deque>

#include "engine/services/random.h"

namespace twofold {

// PCG32: small, fast, and the same sequence for a seed on every platform.
class SharedRandom final : public RandomGenerator {
 public:
  explicit SharedRandom(uint64_t seed) { Seed(seed); }

  int Range(int lo, int hi) override;
  // A draw k in 0..2^24 (2^24 + 1 outcomes) scaled by 2^-24, so 0 and 1 are both reachable.
  float Range(float lo, float hi) override;
  void Seed(uint64_t seed) override;
  RandomState State() const override { return {state_, increment_}; }
  // Any state with an odd increment.
  bool SetState(RandomState state) override;
  uint32_t NextU32();

 private:
  uint32_t Below(uint32_t bound);  // uniform in [0, bound), bound > 0
  uint64_t state_ = 0;
  uint64_t increment_ = 1;
};

// For tests that need exact draws: queued values come out first, in order; then the fallback.
class ScriptedRandom final : public RandomGenerator {
 public:
  // Without a seed the fallback draws the same sequence every run, so a test is repeatable.
  explicit ScriptedRandom(uint64_t seed = 0) : fallback_(seed) {}

  void QueueInt(int value) { ints_.push_back(value); }
  void QueueFloat(float value) { floats_.push_back(value); }

  int Range(int lo, int hi) override;
  float Range(float lo, float hi) override;
  void Seed(uint64_t seed) override { fallback_.Seed(seed); }
  // The fallback's: queued draws are a test's own and are not part of it.
  RandomState State() const override { return fallback_.State(); }
  bool SetState(RandomState state) override { return fallback_.SetState(state); }

 private:
  std::deque<int> ints_;
  std::deque<float> floats_;
  SharedRandom fallback_;
};

}  // namespace twofold
