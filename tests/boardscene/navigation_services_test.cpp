/*
 * Runs the sound and ad managers across scene changes, on a headless engine whose recorded clips,
 * mute flag and ad calls are then read back. The menu brings both managers to life, and boards
 * opened from it go on using them, so the order in which scenes are entered decides what a test
 * sees. One test therefore loads a board first and reaches the menu only at its end.
 */
#include <gtest/gtest.h>

#include <string>

#include "boardscene/navigation_fixture.h"

namespace twofold::testing {

// The sound manager and the ad manager as a player meets them across scenes.
namespace {

// ButtonOffSound is shown while sound is on and ButtonOnSound while it is off, so the visible
// button tells the state that must survive both scene changes.
TEST_F(NavigationTest, SoundOffOnABoardShowsOffInTheMenuAndOnTheNextBoard) {
  StartInMenu();
  OpenBoard("3x3");
  Press("_StopSoundAll");
  EXPECT_TRUE(Shown("ButtonOnSound"));
  EXPECT_FALSE(Shown("ButtonOffSound"));

  Escape();
  Press("_BackHome");
  harness.Frames(1);
  EXPECT_EQ(engine().CurrentScene(), "MenuGame");
  EXPECT_TRUE(Shown("ButtonOnSound"));
  EXPECT_FALSE(Shown("ButtonOffSound"));
  EXPECT_TRUE(platform().Audio().muted);

  OpenBoard("4x4");
  EXPECT_TRUE(Shown("ButtonOnSound"));
  EXPECT_FALSE(Shown("ButtonOffSound"));
  harness.Settle();
  harness.SetTiles("2 2 . .\n. . . .\n. . . .\n. . . .");
  harness.Swipe("left");
  harness.Settle();
  ASSERT_EQ(platform().Audio().plays.back().clip, "tile");
  EXPECT_TRUE(platform().Audio().plays.back().muted) << "a merge while sound is off plays silently";
}

TEST_F(NavigationTest, BoardSoundsComeFromTheMenusManager) {
  StartInMenu();
  OpenBoard("4x3");
  harness.Settle();
  // The swipe merges the two 2s, and that merge is the single sound expected.
  harness.SetTiles("2 2 . .\n. . . .\n. . . .");
  const size_t plays = PlayCount();
  harness.Swipe("left");
  harness.Settle();
  ASSERT_EQ(PlayCount(), plays + 1);
  EXPECT_EQ(platform().Audio().plays.back().clip, "tile");
  EXPECT_FALSE(platform().Audio().plays.back().muted);
}

TEST_F(NavigationTest, OfflineShowsNoAdsAndTheGamePlaysOn) {
  StartInMenu();
  // Fails the loads requested by the menu, so no interstitial is ready when the draw of 1 takes
  // its chance.
  Sdk().CompletePendingLoads(false);
  OpenBoard("4x4");
  Escape(1);
  EXPECT_EQ(Sdk().trace.back(), "load-interstitial") << "nothing to show; a fresh request goes out";
  // The fresh request fails as well, which leaves the second Escape with nothing to show either.
  Sdk().CompletePendingLoads(false);
  Press("_ClosePanel");
  Escape(1);
  Press("_ClosePanel");

  for (const auto& banner : Sdk().banners) EXPECT_FALSE(banner->Visible());
  for (const auto& event : Sdk().trace) EXPECT_NE(event, "show-interstitial");

  harness.Settle();
  harness.SetTiles("2 2 . .\n. . . .\n. . . .\n. . . .");
  harness.Swipe("left");
  harness.Settle();
  EXPECT_EQ(harness.Controller().score, 4);
  EXPECT_TRUE(harness.Consistent());
}

// A board loaded before the menu has run: no sound manager, no ad manager.
TEST_F(NavigationTest, BoardBeforeTheMenuPlaysWithoutSoundOrAds) {
  harness.Load("Grid3x3");
  EXPECT_FALSE(Sounds::instance);
  EXPECT_FALSE(AdmobManager::instance);
  EXPECT_FALSE(Shown("ButtonOnSound"));
  EXPECT_FALSE(Shown("ButtonOffSound"));

  Escape();
  EXPECT_EQ(ShownPanels(), "HomePanel");
  EXPECT_EQ(engine().TimeScale(), 0.0f);
  Press("_ClosePanel");
  harness.Settle();
  harness.SetTiles("2 2 .\n. . .\n. . .");
  harness.Swipe("left");
  // The merge scores 4 as usual, while the empty records show that neither a clip nor an ad call
  // was attempted.
  harness.Settle();
  EXPECT_EQ(harness.Controller().score, 4);
  EXPECT_EQ(PlayCount(), 0u);
  EXPECT_TRUE(Sdk().trace.empty());

  Escape();
  Press("_BackHome");
  harness.Frames(1);
  EXPECT_TRUE(Sounds::instance) << "the menu brings the managers along";
  EXPECT_TRUE(Shown("ButtonOffSound"));
  EXPECT_EQ(Sdk().initialiseCalls, 1);
}

}  // namespace
}  // namespace twofold::testing
