/*
 * Checks the game's two sound clips as raw samples, without playing them. Each check runs once per
 * clip, and the fixture fetches the clip through the function stored in the case. Name, length,
 * quiet ends and loudness are held within limits.
 */
#include "assets/sound_clips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>

namespace twofold {
namespace {

struct ClipCase {
  const char* name;
  // A function and not a clip, so the clip is fetched when a test runs, not when the table is
  // built.
  const AudioClip& (*clip)();
  float minSeconds;
  float maxSeconds;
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
  // Must stop the test here, because front() and back() on an empty vector are undefined.
  ASSERT_FALSE(samples.empty());
  EXPECT_LE(std::abs(samples.front()), 64);
  EXPECT_LE(std::abs(samples.back()), 64);
}

TEST_P(SoundClipTest, IsAudibleWithoutClipping) {
  const auto& samples = Clip().samples;
  const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
  // The peak is the larger distance from zero: a range of -30000 to 20000 peaks at 30000, over the
  // limit of 29490.
  const int peak = std::max(std::abs(static_cast<int>(*low)), std::abs(static_cast<int>(*high)));
  EXPECT_GT(peak, 32767 / 10) << "too quiet to hear over the game";
  EXPECT_LT(peak, 32767 * 9 / 10) << "leaves no headroom";
}

INSTANTIATE_TEST_SUITE_P(Clips, SoundClipTest,
                         ::testing::Values(ClipCase{"tile", &TileClip, 0.08f, 0.4f},
                                           ClipCase{"button", &ButtonClip, 0.01f, 0.08f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace twofold
