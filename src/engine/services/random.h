#pragma once

#include <cstdint>

namespace twofold {

// The one shared generator of the game.
class RandomGenerator {
 public:
  virtual ~RandomGenerator() = default;
  // Uniform in [lo, hi): the upper bound is excluded. lo when the range is empty.
  virtual int Range(int lo, int hi) = 0;
  // Uniform in [lo, hi]: both bounds can come out.
  virtual float Range(float lo, float hi) = 0;
  virtual void Seed(uint64_t seed) = 0;
};

}  // namespace twofold
