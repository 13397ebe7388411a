/*
 * Checks which calls PageAudio passes on to the page and which it holds back, using the calls that
 * FakePage records.
 */
#include "backends/web/page_audio.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

#include "backends/web/fake_page.h"

namespace twofold::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

AudioClip Clip(const char* name, int samples) {
  AudioClip clip;
  clip.name = name;
  clip.sampleRate = 22050;
  clip.samples.assign(static_cast<size_t>(samples), 7);
  return clip;
}

// Ids follow the order of first play: tile gets 0 and button 1. The second round adds plays but no
// kept clips, and each play carries its own mute flag.
TEST(PageAudioTest, EachClipCrossesToThePageOnceAndPlaysByItsIdAfterThat) {
  FakePage page;
  PageAudio audio(page);
  const AudioClip tile = Clip("tile", 300);
  const AudioClip button = Clip("button", 120);
  audio.Play(tile, false);
  audio.Play(button, false);
  audio.Play(tile, true);
  audio.Play(button, true);
  ASSERT_EQ(page.kept.size(), 2u);
  EXPECT_EQ(page.kept[0].id, 0);
  EXPECT_EQ(page.kept[0].count, 300);
  EXPECT_EQ(page.kept[0].sampleRate, 22050);
  EXPECT_EQ(page.kept[1].id, 1);
  EXPECT_EQ(page.kept[1].count, 120);
  EXPECT_THAT(page.plays, ElementsAre(Pair(0, false), Pair(1, false), Pair(0, true), Pair(1, true)));
}

// The very first SetMuted reaches the page even though it is false; after that, repeats are
// dropped.
TEST(PageAudioTest, OnlyAChangedMuteReachesThePage) {
  FakePage page;
  PageAudio audio(page);
  audio.SetMuted(false);
  audio.SetMuted(false);
  audio.SetMuted(true);
  audio.SetMuted(true);
  const AudioClip tile = Clip("tile", 10);
  audio.Play(tile, true);  // a play tells the page the mute as well
  audio.SetMuted(true);
  audio.SetMuted(false);
  EXPECT_THAT(page.mutes, ElementsAre(false, true, false));
}

}  // namespace
}  // namespace twofold::testing
