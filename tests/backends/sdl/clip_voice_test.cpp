/*
 * Runs a voice through scripted sequences of starts, mutes and buffer fills, and compares each
 * filled buffer with the samples the device should get. A table of cases supplies the scripts, and
 * one parameterised test replays each in order on a fresh voice, so position and mute carry over
 * from step to step. After the last step it checks whether the voice still counts as playing.
 */
#include "backends/sdl/clip_voice.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace twofold {
namespace {

const std::vector<int16_t> kFirst{10, 20, 30, 40};
const std::vector<int16_t> kSecond{-1, -2, -3};
const std::vector<int16_t> kEmpty;

// One thing the game or the device does to the voice: start a clip, set the mute, or fill a
// buffer (then `out` is what the device should get).
struct Step {
  enum Kind { kStart, kMute, kFill } kind;
  // A pointer, not a copy: the vectors above have static storage, so they outlive each voice that
  // reads them.
  const std::vector<int16_t>* clip = nullptr;
  bool muted = false;
  std::vector<int16_t> out = {};
};

Step Start(const std::vector<int16_t>& clip, bool muted = false) { return {Step::kStart, &clip, muted}; }
Step Mute(bool muted) { return {Step::kMute, nullptr, muted}; }
Step Fill(std::vector<int16_t> out) { return {Step::kFill, nullptr, false, std::move(out)}; }

struct Case {
  const char* name;
  std::vector<Step> steps;
  bool playingAfter;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ClipVoiceTest : public ::testing::TestWithParam<Case> {};

TEST_P(ClipVoiceTest, WritesWhatThePlayerShouldHear) {
  ClipVoice voice;
  int fill = 0;
  for (const Step& step : GetParam().steps) {
    switch (step.kind) {
      case Step::kStart:
        voice.Start(*step.clip, step.muted);
        break;
      case Step::kMute:
        voice.SetMuted(step.muted);
        break;
      case Step::kFill: {
        // The expected output sets the buffer size. No case expects 99, so a sample left unwritten
        // fails the comparison even where silence is due.
        std::vector<int16_t> out(step.out.size(), int16_t{99});
        voice.Fill(out);
        EXPECT_EQ(out, step.out) << "fill " << fill;
        ++fill;
        break;
      }
    }
  }
  // Filling three of kFirst's four samples leaves the voice playing; a fill that reaches past the
  // fourth ends it.
  EXPECT_EQ(voice.Playing(), GetParam().playingAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipVoiceTest,
    ::testing::Values(
        Case{"NothingStartedIsSilence", {Fill({0, 0})}, false},
        Case{"AClipThenSilence", {Start(kFirst), Fill({10, 20, 30, 40, 0, 0})}, false},
        Case{"AClipAcrossBuffers", {Start(kFirst), Fill({10, 20, 30}), Fill({40, 0, 0})}, false},
        Case{"PlayingUntilTheLastSampleIsWritten", {Start(kFirst), Fill({10, 20, 30})}, true},
        Case{"ANewClipCutsOffThePlayingOne", {Start(kFirst), Fill({10}), Start(kSecond), Fill({-1, -2, -3, 0})}, false},
        Case{"AMutedClipRunsOnInSilence", {Start(kFirst, true), Fill({0, 0}), Mute(false), Fill({30})}, true},
        Case{"MutingSilencesTheRestOfAClip", {Start(kFirst), Fill({10}), Mute(true), Fill({0, 0, 0, 0})}, false},
        Case{"AStartCarriesItsOwnMute", {Start(kFirst, true), Fill({0}), Start(kSecond), Fill({-1})}, true},
        Case{"AnEmptyClipStopsThePlayingOne", {Start(kFirst), Fill({10}), Start(kEmpty), Fill({0})}, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace twofold
