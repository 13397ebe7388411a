/*
 * Runs one set of checks on the raw samples of each clip in the table at the bottom: length, quiet
 * ends, loudness, pitch and fading. The table gives the limits on length and the expected pitch,
 * while the other limits are the same for both clips. Duration is sample count over sample rate,
 * so a wrong rate would upset the pitch check as well as the length one.
 */
#include "assets/sound_clips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>

namespace twofold {
namespace {

struct ClipCase {
  const char* name;
  // A function rather than a clip, so the clip is fetched when a test runs, not when the table is
  // built.
  const AudioClip& (*clip)();
  float minSeconds;
  float maxSeconds;
  float pitch;  // Hz
  friend void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }
};

class SoundClipTest : public ::testing::TestWithParam<ClipCase> {
 protected:
  const AudioClip& Clip() { return GetParam().clip(); }
  float Seconds() { return static_cast<float>(Clip().samples.size()) / static_cast<float>(Clip().sampleRate); }
};

TEST_P(SoundClipTest, IsShortAndNamedForTheTrace) {
  EXPECT_EQ(Clip().name, GetParam().name);
  EXPECT_GT(Clip().sampleRate, 0);
  EXPECT_GE(Seconds(), GetParam().minSeconds);
  EXPECT_LE(Seconds(), GetParam().maxSeconds);
}

TEST_P(SoundClipTest, StartsAndEndsAtSilenceSoPlaybackDoesNotPop) {
  const auto& samples = Clip().samples;
  // Stops the test on an empty clip, since front and back need a sample.
  ASSERT_FALSE(samples.empty());
  EXPECT_LE(std::abs(samples.front()), 64);
  EXPECT_LE(std::abs(samples.back()), 64);
}

TEST_P(SoundClipTest, IsAudibleWithoutClipping) {
  const auto& samples = Clip().samples;
  const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
  const int peak = std::max(std::abs(static_cast<int>(*low)), std::abs(static_cast<int>(*high)));
  // Whole-number division makes the accepted peaks 3277 to 29489.
  EXPECT_GT(peak, 32767 / 10) << "too quiet to hear over the game";
  EXPECT_LT(peak, 32767 * 9 / 10) << "leaves no headroom";
}

// The wave crosses zero twice per period (its overtone never adds a crossing), so the crossings
// give its pitch; samples that round to zero are skipped.
TEST_P(SoundClipTest, SoundsAtItsPitch) {
  int crossings = 0;
  int lastSign = 0;
  for (int16_t sample : Clip().samples) {
    const int sign = (sample > 0) - (sample < 0);
    if (sign == 0) continue;
    if (lastSign != 0 && sign != lastSign) ++crossings;
    lastSign = sign;
  }
  // For example, 132 crossings in 0.1 s are 66 periods, or 660 Hz.
  const float pitch = static_cast<float>(crossings) / 2.0f / Seconds();
  EXPECT_NEAR(pitch, GetParam().pitch, GetParam().pitch * 0.03f);
}

TEST_P(SoundClipTest, FadesAsItPlays) {
  const auto& samples = Clip().samples;
  // With an odd count the middle sample falls in the second half.
  const auto half = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
  auto peak = [](auto from, auto to) {
    int loudest = 0;
    for (auto it = from; it != to; ++it) loudest = std::max(loudest, std::abs(static_cast<int>(*it)));
    return loudest;
  };
  EXPECT_LT(peak(half, samples.end()), peak(samples.begin(), half) / 2) << "the second half should be much softer";
}

INSTANTIATE_TEST_SUITE_P(Clips, SoundClipTest,
                         ::testing::Values(ClipCase{"tile", &TileClip, 0.08f, 0.4f, 660.0f},
                                           ClipCase{"button", &ButtonClip, 0.01f, 0.08f, 1800.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace twofold
