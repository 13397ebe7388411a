/*
 * Checks when the game initialises the ad SDK, requests ads and shows them, by comparing the calls
 * recorded in a scripted SDK's trace. AdManagerTest loads the menu for each test, which brings the
 * ad manager and four start-up calls; later checks skip those four. Loads stay pending until a
 * test completes them as succeeded or failed, and the random draw behind an ad chance is queued by
 * hand. AdChanceDrawTest builds a bare engine instead, to see which draws are asked for.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "backends/headless/recording_services.h"
#include "backends/headless/scripted_ad_sdk.h"
#include "support/menu_fixture.h"

namespace twofold::testing {
namespace {

using ::testing::ElementsAre;
using LoadState = ScriptedAdSdk::LoadState;

// Values made up for the tests, so an identifier found in the SDK must have come through the
// settings.
const AdSettings kCustomSettings{"app-from-flag", "banner-from-flag", "interstitial-from-flag"};

class AdManagerTest : public MenuTest {
 protected:
  AdManagerTest() : MenuTest(kCustomSettings) {}
  void SetUp() override { Load("MenuGame"); }
  ScriptedAdSdk& Sdk() { return platform.Ads(); }
  // The calls the game made after the start-up ones.
  std::vector<std::string> TraceSinceStart() { return {Sdk().trace.begin() + 4, Sdk().trace.end()}; }
  // The number is queued first because TakeAdChance draws it during the call.
  void Chance(int draw) {
    platform.Random().QueueInt(draw);
    TakeAdChance(engine());
  }
};

TEST_F(AdManagerTest, StartsUpOnceBeforeTheFirstFrameWithTheConfiguredIdentifiers) {
  EXPECT_THAT(Sdk().trace, ElementsAre("initialise", "load-interstitial", "load-banner", "show-banner"));
  EXPECT_EQ(Sdk().appId, "app-from-flag");
  ASSERT_EQ(Sdk().interstitials.size(), 1u);
  EXPECT_EQ(Sdk().interstitials[0]->adUnitId, "interstitial-from-flag");
  ASSERT_EQ(Sdk().banners.size(), 1u);
  EXPECT_EQ(Sdk().banners[0]->adUnitId, "banner-from-flag");
  // Until this call the banner has been requested but not loaded; visibility is checked only
  // afterwards.
  Sdk().CompletePendingLoads(true);
  EXPECT_TRUE(Sdk().banners[0]->Visible());
}

// Covers both ways back to the menu: from a board, and from the menu itself. The SDK's counts run
// from the start of the test, so a second manager that asked for anything would raise them.
TEST_F(AdManagerTest, SecondLoadOfTheMenuKeepsOneManagerOneBannerAndOneInitialise) {
  Ref<AdmobManager> first = AdmobManager::instance;
  Load("Grid3x3");
  Load("MenuGame");
  Load("MenuGame");
  EXPECT_EQ(CountRoots("AdManager"), 1);
  EXPECT_EQ(AdmobManager::instance, first);
  EXPECT_EQ(Sdk().initialiseCalls, 1);
  EXPECT_EQ(Sdk().banners.size(), 1u);
  EXPECT_EQ(Sdk().interstitials.size(), 1u) << "a duplicate must not request ads";
}

// One ad chance and what it should leave behind. The count of interstitials includes the one
// requested at start-up, so 1 means no new request and 2 means one.
struct ChanceCase {
  const char* name;
  int draw;
  bool loaded;
  std::vector<std::string> calls;
  LoadState firstInterstitialAfter;
  size_t interstitialsAfter;
  friend void PrintTo(const ChanceCase& c, std::ostream* os) { *os << c.name; }
};

class AdChanceTest : public AdManagerTest, public ::testing::WithParamInterface<ChanceCase> {};

TEST_P(AdChanceTest, OutcomeDecidesTheCalls) {
  const ChanceCase& c = GetParam();
  // Otherwise the start-up interstitial is still loading when the chance comes.
  if (c.loaded) Sdk().CompletePendingLoads(true);
  Chance(c.draw);
  EXPECT_EQ(TraceSinceStart(), c.calls);
  EXPECT_EQ(Sdk().interstitials[0]->state, c.firstInterstitialAfter);
  // An assertion, not an expectation, since the check below indexes the second interstitial.
  ASSERT_EQ(Sdk().interstitials.size(), c.interstitialsAfter);
  if (c.interstitialsAfter == 2) {
    EXPECT_EQ(AdmobManager::instance->interstitial, Sdk().interstitials[1])
        << "the fresh request replaces the held one";
  }
}

// Of the draws listed, only 1 leads to calls: a loaded interstitial is shown and replaced, one
// still loading is replaced without being shown. The draws 3 and 4 leave the held interstitial as
// it was.
INSTANTIATE_TEST_SUITE_P(
    Draws, AdChanceTest,
    ::testing::Values(ChanceCase{"OneLoaded", 1, true, {"show-interstitial", "load-interstitial"}, LoadState::Shown, 2},
                      ChanceCase{"OneStillLoading", 1, false, {"load-interstitial"}, LoadState::Loading, 2},
                      ChanceCase{"ThreeLoaded", 3, true, {}, LoadState::Loaded, 1},
                      ChanceCase{"ThreeStillLoading", 3, false, {}, LoadState::Loading, 1},
                      ChanceCase{"FourLoaded", 4, true, {}, LoadState::Loaded, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The first chance shows interstitial 0 and requests 1; the second finds 1 still loading and
// requests 2, which makes three.
TEST_F(AdManagerTest, TwoChancesOfOneInARow) {
  Sdk().CompletePendingLoads(true);
  Chance(1);
  Chance(1);
  EXPECT_THAT(TraceSinceStart(), ElementsAre("show-interstitial", "load-interstitial", "load-interstitial"))
      << "the second attempt finds the fresh interstitial still loading";
  ASSERT_EQ(Sdk().interstitials.size(), 3u);
  EXPECT_EQ(Sdk().interstitials[0]->state, LoadState::Shown);

  // Completes both 1 and 2, so either could be shown, and the checks below tell which one the
  // manager holds.
  Sdk().CompletePendingLoads(true);
  Chance(1);
  EXPECT_EQ(Sdk().interstitials[2]->state, LoadState::Shown) << "the newest interstitial is the one shown";
  EXPECT_EQ(Sdk().interstitials[1]->state, LoadState::Loaded) << "a replaced interstitial is never shown";
}

TEST_F(AdManagerTest, OfflineShowsNothingAndKeepsAsking) {
  Sdk().CompletePendingLoads(false);
  EXPECT_FALSE(Sdk().banners[0]->Visible());
  Chance(1);
  // Fails the request made by the first chance, so the second chance also starts from an
  // interstitial that did not load.
  Sdk().CompletePendingLoads(false);
  Chance(1);
  EXPECT_THAT(TraceSinceStart(), ElementsAre("load-interstitial", "load-interstitial"));
  EXPECT_EQ(Sdk().banners.size(), 1u) << "a failed banner is not asked for again";
}

// A generator that notes the ranges asked for, on an engine of its own.
class RangeRecorder final : public RandomGenerator {
 public:
  // Returning the lower bound keeps the result inside the range asked for: a call with 1 and 5
  // gives 1. The float overload records nothing.
  int Range(int lo, int hi) override {
    ranges.emplace_back(lo, hi);
    return lo;
  }
  float Range(float lo, float) override { return lo; }
  void Seed(uint64_t) override {}
  RandomState State() const override { return {}; }
  bool SetState(RandomState) override { return false; }
  std::vector<std::pair<int, int>> ranges;
};

// The engine gets pointers to the services, so it is declared last: members are destroyed in
// reverse order, and the engine goes before what it points to.
class AdChanceDrawTest : public ::testing::Test {
 protected:
  MemoryPreferences prefs;
  RecordingAudio audio;
  RangeRecorder random;
  RecordingLog log;
  HeadlessApp app;
  ScriptedAdSdk ads;
  Engine engine{Services{&prefs, &audio, &random, &log, &app, &ads}};
};

TEST_F(AdChanceDrawTest, DrawsFromOneToFourOnTheSharedGenerator) {
  RegisterMenuScene(engine, AdSettings::Defaults());
  engine.LoadScene("MenuGame");
  engine.RunFrame(1.0f / 60.0f);
  TakeAdChance(engine);
  // Matches the whole list, so it also shows that loading the menu and running a frame asked for
  // no integer draws of their own.
  EXPECT_THAT(random.ranges, ElementsAre(std::make_pair(1, 5))) << "four outcomes: the upper bound is excluded";
}

// No scene is loaded here, so the engine runs its frame without a manager.
TEST_F(AdChanceDrawTest, WithoutAnAdManagerNothingIsDrawn) {
  engine.RunFrame(1.0f / 60.0f);
  TakeAdChance(engine);
  EXPECT_TRUE(random.ranges.empty()) << "a skipped chance must not shift the tiles' draws";
  EXPECT_TRUE(ads.trace.empty());
}

// The static instance is shared by all engines in the process, so the first manager is destroyed
// at once, before the second engine creates its own. The last check compares engine addresses to
// show that the instance now belongs to the second engine.
TEST_F(AdManagerTest, AnotherEngineMayHaveAnAdManagerOnceTheFirstManagerIsGone) {
  const Ref<AdmobManager> first = AdmobManager::instance;
  ASSERT_TRUE(first);
  engine().DestroyNow(first->Object());
  MemoryPreferences otherPrefs;
  HeadlessPlatform other(otherPrefs, 1);
  other.GetEngine().CreateObject("AdmobManager").Add<AdmobManager>();
  other.RunFrames(1);
  EXPECT_EQ(&AdmobManager::instance->GetEngine(), &other.GetEngine());
}

// WebAssembly has no processes to die in.
#if GTEST_HAS_DEATH_TEST
TEST(AdManagerDeathTest, ASecondLiveEngineCannotHaveAnAdManagerToo) {
  // In this style the child process runs the test again from its beginning instead of going on
  // from a fork, so the two platforms and the first manager are set up afresh there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  MemoryPreferences prefs;
  HeadlessPlatform first(prefs, 1);
  HeadlessPlatform second(prefs, 2);
  first.GetEngine().CreateObject("AdmobManager").Add<AdmobManager>();
  first.RunFrames(1);
  // Creation and the frame are both inside the block, so the stop may come in either. They run in
  // the child only, and the text is matched against its error output.
  EXPECT_DEATH(
      {
        second.GetEngine().CreateObject("AdmobManager").Add<AdmobManager>();
        second.RunFrames(1);
      },
      "an ad manager already lives in another engine");
}
#endif

}  // namespace
}  // namespace twofold::testing
