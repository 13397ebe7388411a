#pragma once

// Sine, cosine and exponential for the few small arguments tone synthesis needs (one phase step
// and one decay factor per clip), from their power series. The C library's versions bring argument
// reduction for arguments of any size and its tables, which the browser's module would otherwise
// download for three calls.

#include "engine/check.h"

namespace twofold {

namespace tone_math {

// 1 + a(1) (1 + a(2) (1 + ... (1 + a(terms)))), summed from the smallest term up so the rounding
// stays within a few units in the last place.
template <typename Ratio>
double Series(int terms, Ratio ratio) {
  double sum = 1.0;
  for (int k = terms; k >= 1; --k) sum = 1.0 + ratio(static_cast<double>(k)) * sum;
  return sum;
}

// Phase steps below the Nyquist frequency are at most pi; a little more leaves room for rounding.
constexpr double kLargestAngle = 3.2;
// Enough terms that the first one left out lies far below a double's precision: 3.2^34 / 34!
// and 1 / 21!, both under 1e-19.
constexpr int kAngleTerms = 16;
constexpr int kExpTerms = 20;

}  // namespace tone_math

inline double SeriesSine(double x) {
  TWOFOLD_CHECK(x >= -tone_math::kLargestAngle && x <= tone_math::kLargestAngle, "a sine's series takes |x| <= pi");
  return x * tone_math::Series(tone_math::kAngleTerms, [x](double k) { return -x * x / (2.0 * k * (2.0 * k + 1.0)); });
}

inline double SeriesCosine(double x) {
  TWOFOLD_CHECK(x >= -tone_math::kLargestAngle && x <= tone_math::kLargestAngle, "a cosine's series takes |x| <= pi");
  return tone_math::Series(tone_math::kAngleTerms, [x](double k) { return -x * x / ((2.0 * k - 1.0) * 2.0 * k); });
}

// For a decay over one sample; |x| <= 1.
inline double SeriesExp(double x) {
  TWOFOLD_CHECK(x >= -1.0 && x <= 1.0, "an exponential's series takes |x| <= 1");
  return tone_math::Series(tone_math::kExpTerms, [x](double k) { return x / k; });
}

}  // namespace twofold
