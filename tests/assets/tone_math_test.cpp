// The series tone synthesis uses in place of the C library's sine, cosine and exponential.

#include "assets/tone_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace twofold {
namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
constexpr double kSampleRate = 44100.0;

// Every phase step from -pi to pi, which covers any pitch up to the Nyquist frequency: within a
// few units in the last place of 1, the size of the terms that cancel near pi.
TEST(ToneMathTest, SineAndCosineMatchTheLibraryForEveryPhaseStep) {
  constexpr int kSteps = 20000;
  for (int i = -kSteps; i <= kSteps; ++i) {
    const double x = std::numbers::pi * i / kSteps;
    EXPECT_NEAR(SeriesSine(x), std::sin(x), 8 * kEpsilon) << x;
    EXPECT_NEAR(SeriesCosine(x), std::cos(x), 8 * kEpsilon) << x;
  }
  EXPECT_EQ(SeriesSine(0.0), 0.0);
  EXPECT_EQ(SeriesCosine(0.0), 1.0);
}

// Decays of up to 44100 per second, a factor from e^-1 up; and growth the same way.
TEST(ToneMathTest, ExpMatchesTheLibraryForEveryDecayFactor) {
  constexpr int kSteps = 20000;
  for (int i = -kSteps; i <= kSteps; ++i) {
    const double x = static_cast<double>(i) / kSteps;
    EXPECT_NEAR(SeriesExp(x), std::exp(x), 4 * kEpsilon * std::exp(x)) << x;
  }
  EXPECT_EQ(SeriesExp(0.0), 1.0);
}

// The clips' own arguments (660 Hz and 1800 Hz, decays of 14 and 90 per second): to the last
// place or one unit off, so their samples are those the library's functions gave.
TEST(ToneMathTest, TheClipsArgumentsComeOutAsTheLibrarysToALastPlace) {
  for (double hertz : {660.0, 1800.0}) {
    const double step = 2.0 * std::numbers::pi * hertz / kSampleRate;
    EXPECT_NEAR(SeriesSine(step), std::sin(step), std::sin(step) * kEpsilon) << hertz;
    EXPECT_NEAR(SeriesCosine(step), std::cos(step), kEpsilon) << hertz;
  }
  for (double perSecond : {14.0, 90.0}) {
    const double x = -perSecond / kSampleRate;
    EXPECT_NEAR(SeriesExp(x), std::exp(x), kEpsilon) << perSecond;
  }
}

}  // namespace
}  // namespace twofold
