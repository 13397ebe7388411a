#pragma once

#include <cstdint>

namespace twofold {

// Where a generator stands in its sequence: restoring it makes the same draws come next.
struct RandomState {
  uint64_t state = 0;
  uint64_t increment = 1;  // odd: which of the generator's sequences it walks
  friend bool operator==(const RandomState&, const RandomState&) = default;
};

// The one shared generator of the game.
class RandomGenerator {
 public:
  virtual ~RandomGenerator() = default;
  // Uniform in [lo, hi): the upper bound is excluded. lo when the range is empty.
  virtual int Range(int lo, int hi) = 0;
  // Uniform in [lo, hi]: both bounds can come out.
  virtual float Range(float lo, float hi) = 0;
  virtual void Seed(uint64_t seed) = 0;
  virtual RandomState State() const = 0;
  // False, and nothing changed, for a state the generator can never be in.
  virtual bool SetState(RandomState state) = 0;
};

}  // namespace twofold
