// The headless backend keeps sounds, log lines and ad calls only for a caller that asked for them;
// without that a long run holds on to nothing, and every one still reaches the listeners.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backends/headless/headless_platform.h"
#include "engine/memory_store.h"

namespace twofold {
namespace {

constexpr int kCalls = 2000;

struct Heard {
  int sounds = 0;
  int lines = 0;
  int adCalls = 0;
};

// Plays, logs and makes ads the way a long run of games does, through the engine's services.
Heard PlayMany(HeadlessPlatform& platform) {
  Heard heard;
  platform.Audio().onPlay = [&heard](const struct RecordingAudio::Play&) { ++heard.sounds; };
  platform.Log().onLine = [&heard](std::string_view) { ++heard.lines; };
  platform.Ads().onTrace = [&heard](std::string_view) { ++heard.adCalls; };
  Engine& engine = platform.GetEngine();
  AudioClip clip{"tile", 44100, {}};
  for (int i = 0; i < kCalls; ++i) {
    engine.Audio().Play(clip, false);
    engine.Log().Line("a line of the developer log");
    std::shared_ptr<InterstitialAd> ad = engine.Ads().CreateInterstitial("unit");
    ad->Load(engine.Ads().DefaultRequest());
  }
  return heard;
}

TEST(HeadlessRecording, KeepsNothingUnlessAskedYetEveryCallReachesTheListeners) {
  MemoryPreferences prefs;
  HeadlessPlatform platform(prefs, 1);
  const Heard heard = PlayMany(platform);
  EXPECT_EQ(heard.sounds, kCalls);
  EXPECT_EQ(heard.lines, kCalls);
  EXPECT_EQ(heard.adCalls, kCalls);
  EXPECT_TRUE(platform.Audio().plays.empty());
  EXPECT_TRUE(platform.Log().lines.empty());
  EXPECT_TRUE(platform.Ads().trace.empty());
  EXPECT_TRUE(platform.Ads().interstitials.empty()) << "ads the game let go of are still held";
}

TEST(HeadlessRecording, KeepsEverythingOnceAsked) {
  MemoryPreferences prefs;
  HeadlessPlatform platform(prefs, 1);
  platform.RecordOutput();
  PlayMany(platform);
  EXPECT_EQ(platform.Audio().plays.size(), static_cast<size_t>(kCalls));
  EXPECT_EQ(platform.Log().lines.size(), static_cast<size_t>(kCalls));
  EXPECT_EQ(platform.Ads().trace.size(), static_cast<size_t>(kCalls));
  EXPECT_EQ(platform.Ads().interstitials.size(), static_cast<size_t>(kCalls));
}

TEST(HeadlessRecording, AScriptedLoadFinishesForAnAdThatWasNotRecorded) {
  MemoryPreferences prefs;
  HeadlessPlatform platform(prefs, 1);
  std::shared_ptr<InterstitialAd> ad = platform.GetEngine().Ads().CreateInterstitial("unit");
  ad->Load(platform.GetEngine().Ads().DefaultRequest());
  platform.Ads().CompletePendingLoads(true);
  EXPECT_TRUE(ad->IsLoaded());
}

}  // namespace
}  // namespace twofold
