#include "backends/standin_ads/standin_ad_network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

namespace twofold {
namespace {

using std::chrono::milliseconds;

// A network on a hand-wound clock, initialised as the ad manager does before any request.
class StandinAdNetworkTest : public ::testing::Test {
 protected:
  // The clock callback captures this and reads now_ at each call, so Advance needs no word to the
  // network. The offline flag is a constructor argument because it has to be set before Initialise
  // runs.
  explicit StandinAdNetworkTest(bool offline = false)
      : network_({milliseconds(1500), offline}, [this] { return now_; }) {
    network_.Initialise("app");
  }

  void Advance(milliseconds by) { now_ += by; }
  std::shared_ptr<InterstitialAd> LoadInterstitial() {
    auto ad = network_.CreateInterstitial("interstitial");
    ad->Load(network_.DefaultRequest());
    return ad;
  }
  // Show is called while the load is still pending. The request is remembered, and the banner
  // appears once the delay has passed. The caller has to keep the returned pointer, since the
  // banner disappears when it is released.
  std::shared_ptr<BannerAd> PlaceBanner() {
    auto banner = network_.CreateBanner("banner", BannerSize::Smart, BannerPosition::Bottom);
    banner->Load(network_.DefaultRequest());
    banner->Show();
    return banner;
  }

  // Declared before network_ so that it is initialised first: the network's clock callback reads
  // it.
  AdClock::time_point now_{};
  StandinAdNetwork network_;
};

// Pins the boundary: at 1499 ms the ad is not loaded, at exactly 1500 ms it is.
TEST_F(StandinAdNetworkTest, InterstitialLoadsOnlyOnceTheDelayHasPassed) {
  auto ad = LoadInterstitial();
  EXPECT_FALSE(ad->IsLoaded()) << "a load must not finish inside the call that starts it";
  Advance(milliseconds(1499));
  EXPECT_FALSE(ad->IsLoaded());
  Advance(milliseconds(1));
  EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(StandinAdNetworkTest, ShowBeforeTheLoadHasFinishedShowsNothing) {
  auto ad = LoadInterstitial();
  ad->Show();
  EXPECT_FALSE(network_.InterstitialShowing());
  Advance(milliseconds(1500));
  EXPECT_TRUE(ad->IsLoaded()) << "a show attempt too early must not spend the ad";
}

TEST_F(StandinAdNetworkTest, InterstitialShowsAtMostOnce) {
  auto ad = LoadInterstitial();
  Advance(milliseconds(1500));
  ad->Show();
  EXPECT_TRUE(network_.InterstitialShowing());
  EXPECT_FALSE(ad->IsLoaded()) << "a shown interstitial no longer counts as loaded";
  network_.CloseInterstitial();
  EXPECT_FALSE(network_.InterstitialShowing());

  // Loading the spent object again must not revive it, even after the full delay. Another
  // interstitial needs a new object from CreateInterstitial.
  ad->Load(network_.DefaultRequest());
  Advance(milliseconds(1500));
  ad->Show();
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_FALSE(network_.InterstitialShowing());
}

TEST_F(StandinAdNetworkTest, ReplacedInterstitialOnScreenStaysUntilClosed) {
  auto first = LoadInterstitial();
  Advance(milliseconds(1500));
  first->Show();
  // This releases the test's only pointer while the ad is on screen, so what is showing must not
  // depend on the game keeping the object alive.
  first.reset();  // the game requests a fresh one and lets go of the shown one
  auto second = LoadInterstitial();
  EXPECT_TRUE(network_.InterstitialShowing());

  Advance(milliseconds(1500));
  // The screen is still taken, so this call does nothing and leaves the ad loaded. The same object
  // can then be shown after CloseInterstitial.
  second->Show();
  EXPECT_TRUE(second->IsLoaded()) << "a second interstitial must wait until the first is closed";
  network_.CloseInterstitial();
  EXPECT_FALSE(network_.InterstitialShowing());
  second->Show();
  EXPECT_TRUE(network_.InterstitialShowing());
}

// Three things must hold together: the load has finished, Show was called, and the game still
// holds the banner. The test adds the second last and then takes away the third.
TEST_F(StandinAdNetworkTest, BannerIsVisibleOnceLoadedAndAskedToShow) {
  auto banner = network_.CreateBanner("banner", BannerSize::Smart, BannerPosition::Bottom);
  banner->Load(network_.DefaultRequest());
  Advance(milliseconds(1500));
  EXPECT_FALSE(network_.BannerVisible()) << "a loaded banner that was never shown must stay off screen";
  banner->Show();
  EXPECT_TRUE(network_.BannerVisible());
  banner.reset();
  EXPECT_FALSE(network_.BannerVisible()) << "a banner the game let go of has gone";
}

// BannerVisible stands for drawing a frame and changes what NextDue returns. Due at 1500 ms, the
// banner is still reported at 2000 ms as now minus 500 ms, because no frame has drawn it. The
// first BannerVisible that returns true clears it, so the NextDue checks must come before that
// call.
TEST_F(StandinAdNetworkTest, NextDueWakesTheLoopOnceForAFinishedBanner) {
  EXPECT_FALSE(network_.NextDue().has_value());
  auto banner = PlaceBanner();
  ASSERT_TRUE(network_.NextDue().has_value());
  EXPECT_EQ(*network_.NextDue(), now_ + milliseconds(1500));

  EXPECT_FALSE(network_.BannerVisible());  // a frame drawn before the load finished
  Advance(milliseconds(2000));
  ASSERT_TRUE(network_.NextDue().has_value()) << "a finished load that no frame has drawn must still wake the loop";
  EXPECT_EQ(*network_.NextDue(), now_ - milliseconds(500));
  EXPECT_TRUE(network_.BannerVisible());
  EXPECT_FALSE(network_.NextDue().has_value()) << "once drawn, nothing is due";
}

// The first banner is due at 1500 ms and the second, placed at 400 ms, at 1900 ms. Seen from 400
// ms that is 1100 ms and 1500 ms ahead. Releasing the first must also remove its due time.
TEST_F(StandinAdNetworkTest, NextDueIsTheEarliestPendingBanner) {
  auto first = PlaceBanner();
  Advance(milliseconds(400));
  auto second = PlaceBanner();
  EXPECT_EQ(*network_.NextDue(), now_ + milliseconds(1100));
  first.reset();
  EXPECT_EQ(*network_.NextDue(), now_ + milliseconds(1500));
}

TEST_F(StandinAdNetworkTest, LoadsBeforeInitialiseFail) {
  // Uses its own network because the fixture's is already initialised. The full delay passes, so
  // the ad is missing because the load failed and not because it is late.
  StandinAdNetwork fresh({milliseconds(1500), false}, [this] { return now_; });
  auto ad = fresh.CreateInterstitial("interstitial");
  ad->Load(fresh.DefaultRequest());
  Advance(milliseconds(1500));
  EXPECT_FALSE(ad->IsLoaded());
}

class OfflineStandinAdNetworkTest : public StandinAdNetworkTest {
 protected:
  OfflineStandinAdNetworkTest() : StandinAdNetworkTest(/*offline=*/true) {}
};

TEST_F(OfflineStandinAdNetworkTest, NoBannerNoInterstitialAndNothingDue) {
  auto banner = PlaceBanner();
  auto ad = LoadInterstitial();
  EXPECT_FALSE(network_.NextDue().has_value()) << "a failed load has nothing to wake the loop for";
  // Forty times the load delay, so a load that was merely slow would have finished by now.
  Advance(milliseconds(60000));
  ad->Show();
  EXPECT_FALSE(network_.BannerVisible());
  EXPECT_FALSE(network_.InterstitialShowing());
}

TEST_F(OfflineStandinAdNetworkTest, LoadsRequestedAfterComingBackOnlineSucceed) {
  // Goes online before the load is requested; the test makes no claim about loads that failed
  // earlier.
  network_.SetOffline(false);
  auto ad = LoadInterstitial();
  Advance(milliseconds(1500));
  EXPECT_TRUE(ad->IsLoaded());
}

struct BannerHeightCase {
  const char* name;
  Screen screen;
  int expected;
  friend void PrintTo(const BannerHeightCase& c, std::ostream* os) { *os << c.name; }
};

class BannerHeightTest : public ::testing::TestWithParam<BannerHeightCase> {};

// The strip is 60 canvas units times the canvas scale. 2000x700 is limited by height: 700 / 960 *
// 60 = 43.75, expected as 44. 2000x480 uses the side canvas: 480 / 540 * 60 = 53.3, so 53. The
// landscape phone loses 63 pixels to its safe area: (1170 - 63) / 540 * 60 = 123. A screen of no
// width gives 0.
TEST_P(BannerHeightTest, ScalesAsTheCanvasIsScaled) {
  StandinAdNetwork network;
  EXPECT_EQ(network.BannerHeightPixels(CanvasLayout(GetParam().screen)), GetParam().expected);
}

// The canvas is 540 wide and at least 960 high, or on a low, wide screen the side canvas 540 high,
// and the banner strip 60 of its units: the strip follows whichever side limits the canvas,
// inside the safe area.
INSTANTIATE_TEST_SUITE_P(
    Screens, BannerHeightTest,
    ::testing::Values(BannerHeightCase{"Reference", {540, 960, 1.0f, {}}, 60},
                      BannerHeightCase{"DoubleDensity", {1080, 1920, 2.0f, {}}, 120},
                      BannerHeightCase{"WideWindowLimitedByHeight", {2000, 700, 1.0f, {}}, 44},
                      BannerHeightCase{"LowWideWindowOnItsSide", {2000, 480, 1.0f, {}}, 53},
                      BannerHeightCase{"TallWindowLimitedByWidth", {270, 2000, 1.0f, {}}, 30},
                      BannerHeightCase{"PhoneAtDensity3", {1170, 2532, 3.0f, {}}, 130},
                      BannerHeightCase{"LandscapeAboveTheHomeIndicator", {2532, 1170, 3.0f, {141, 0, 141, 63}}, 123},
                      BannerHeightCase{"EmptyScreen", {0, 960, 1.0f, {}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace twofold

namespace twofold {
namespace {

// The clock of a scripted window run after frames of days each: near the end of its range.
TEST(StandinAdClock, LoadsNearTheEndOfTheClocksRangeNeverOverflow) {
  // Only 100 ms remain, so adding the 1500 ms delay would overflow the time point. The due time
  // must stop at max() instead.
  AdClock::time_point now = AdClock::time_point::max() - std::chrono::milliseconds(100);
  StandinAdNetwork network({std::chrono::milliseconds(1500), false}, [&now] { return now; });
  network.Initialise("app");
  auto banner = network.CreateBanner("banner", BannerSize::Smart, BannerPosition::Bottom);
  banner->Load(network.DefaultRequest());
  banner->Show();
  auto interstitial = network.CreateInterstitial("interstitial");
  interstitial->Load(network.DefaultRequest());
  ASSERT_TRUE(network.NextDue().has_value());
  EXPECT_EQ(*network.NextDue(), AdClock::time_point::max());
  EXPECT_FALSE(interstitial->IsLoaded());
  // The clock cannot go past this point, so a load due exactly now has to count as finished;
  // otherwise it never could.
  now = AdClock::time_point::max();
  EXPECT_TRUE(interstitial->IsLoaded());
  EXPECT_TRUE(network.BannerVisible());
}

struct LaterCase {
  std::string name;
  double fromSeconds;  // after the epoch; negative: that far before the end of the range; kEnd: the end
  double seconds;
  double expectedSeconds;  // the same way
  friend void PrintTo(const LaterCase& c, std::ostream* os) { *os << c.name; }
};

// Marks the end of the range in fromSeconds and expectedSeconds. In the seconds field INFINITY is
// a real step of infinite length.
constexpr double kEnd = INFINITY;

// Turns a table entry into a time point. The end marker is handled first because converting
// infinity to integer ticks is undefined. The sign only chooses the end to count from: 100.0 is
// 100 s after the epoch, -10.0 is 10 s before max().
AdClock::time_point At(double seconds) {
  if (seconds == kEnd) return AdClock::time_point::max();
  const auto ticks = std::chrono::duration_cast<AdClock::duration>(std::chrono::duration<double>(std::abs(seconds)));
  return seconds >= 0.0 ? AdClock::time_point(ticks) : AdClock::time_point::max() - ticks;
}

class StandinAdClockLater : public ::testing::TestWithParam<LaterCase> {};

TEST_P(StandinAdClockLater, MovesTheClockOnAndStopsAtTheEndOfItsRange) {
  const LaterCase& c = GetParam();
  EXPECT_EQ(Later(At(c.fromSeconds), std::chrono::duration<double>(c.seconds)), At(c.expectedSeconds));
}

// With signed 64-bit nanoseconds the limit is about 9.22e18: 5e9 s is 5e18 ns and fits, 1e10 s is
// 1e19 and does not. The last row has 10 s left and steps 20, so it stops at the end. NaN compares
// false with everything, so range checks alone can miss it.
INSTANTIATE_TEST_SUITE_P(Steps, StandinAdClockLater,
                         ::testing::Values(LaterCase{"OneFrame", 100.0, 0.25, 100.25},
                                           LaterCase{"Zero", 100.0, 0.0, 100.0},
                                           LaterCase{"NegativeStaysPut", 100.0, -5.0, 100.0},
                                           LaterCase{"NotANumberStaysPut", 100.0, std::nan(""), 100.0},
                                           LaterCase{"FiveBillionSecondsFits", 1000.0, 5e9, 1000.0 + 5e9},
                                           LaterCase{"TenBillionSecondsStopsAtTheEnd", 1000.0, 1e10, kEnd},
                                           LaterCase{"AHugeStepStopsAtTheEnd", 1000.0, 3.4e38, kEnd},
                                           LaterCase{"InfinityStopsAtTheEnd", 1000.0, INFINITY, kEnd},
                                           LaterCase{"AtTheEndStaysThere", kEnd, 1.0, kEnd},
                                           LaterCase{"JustShortOfTheEndStops", -10.0, 20.0, kEnd}),
                         [](const ::testing::TestParamInfo<LaterCase>& info) { return info.param.name; });

}  // namespace
}  // namespace twofold
