// The engine on the browser backend, driven as the page drives it: input records in CSS pixels,
// frames at times on the page's clock, and what each frame tells the page.
#include "backends/web/web_platform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "backends/web/fake_page.h"
#include "engine/button.h"
#include "engine/draw/sleep_rule.h"
#include "engine/drawables.h"
#include "engine/layout.h"

namespace twofold::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::SizeIs;

// What the game saw of the input, frame by frame; quits on Escape when asked to.
class InputWatch final : public Component {
 public:
  // One copy per frame, so a test can look back at earlier frames by index.
  std::vector<InputSnapshot> frames;
  bool quitOnEscape = false;

 protected:
  // The snapshot is recorded before quitting, so the frame that quits is in the list too.
  void EveryFrame() override {
    const InputSnapshot& input = GetEngine().Input();
    frames.push_back(input);
    if (quitOnEscape && input.escapeWentDown) GetEngine().App().Quit();
  }
};

// Slides its rectangle to the right for `frames` frames.
class Slide final : public Component {
 public:
  int frames = 0;

 protected:
  // Counts down to zero and then leaves the object alone, which lets the picture come to rest.
  void EveryFrame() override {
    if (frames == 0) return;
    --frames;
    const Vec3 at = Object().LocalPosition();
    Object().SetLocalPosition({at.x + 5.0f, at.y, at.z});
  }
};

// Marks a settled point in each of the next `marks` frames, `perFrame` times a frame.
class Settler final : public Component {
 public:
  int marks = 0;
  int perFrame = 1;

 protected:
  // With marks 2 and perFrame 3, two frames make three marks each and the third makes none.
  void EveryFrame() override {
    if (marks == 0) return;
    --marks;
    for (int i = 0; i < perFrame; ++i) GetEngine().MarkSettledPoint();
  }
};

// Asks the ad network for a banner and an interstitial, as the ad manager does.
class AdAsker final : public Component {
 public:
  // Held here so that a test can show, reload or query the ads after the first frame has asked for
  // them.
  std::shared_ptr<BannerAd> banner;
  std::shared_ptr<InterstitialAd> interstitial;

 protected:
  void OnFirstFrame() override {
    AdSdk& ads = GetEngine().Ads();
    ads.Initialise("app");
    banner = ads.CreateBanner("banner", BannerSize::Smart, BannerPosition::Bottom);
    banner->Load({});
    // Shown before its load has finished; the banner appears once the load falls due.
    banner->Show();
    interstitial = ads.CreateInterstitial("interstitial");
    interstitial->Load({});
  }
};

// At density 3 the backing store is 1170 by 2532 pixels, while input stays in the 390 by 844 CSS
// pixels.
CssScreen Phone() {
  CssScreen screen;
  screen.width = 390.0f;
  screen.height = 844.0f;
  screen.density = 3.0f;
  return screen;
}

// Runs a whole engine against a FakePage, with a button, a tile that can slide and the helper
// components above. Tests queue input, call Frame to deliver it and advance the clock, then look
// at the FrameResult, the page's fields or what InputWatch recorded.
class WebPlatformTest : public ::testing::Test {
 protected:
  WebPlatformTest() : platform(page, WebOptions{.seed = 5}, Phone()) {
    Engine& engine = platform.GetEngine();
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.Add<CanvasSpace>();
    // The canvas keeps the reference width (540) across the 390 CSS pixels and grows in height;
    // its middle, where this button sits, is the screen's, (195, 422).
    SceneObject& button = canvas.CreateChild("Play");
    button.SetLocalPosition({270.0f, 480.0f, 0.0f});
    button.Add<RoundedRect>(Vec2{200.0f, 100.0f}, Color{96, 122, 128}, 12.0f);
    button.Add<Button>("_Play", [this] { ++presses; });
    SceneObject& tile = canvas.CreateChild("Tile");
    tile.SetLocalPosition({60.0f, 200.0f, 0.0f});
    tile.Add<RoundedRect>(Vec2{50.0f, 50.0f}, Color{238, 228, 218}, 6.0f);
    // The pointers aim at components that live in the engine's objects, so they are good only
    // while the platform lives.
    slide = &tile.Add<Slide>();
    watch = &engine.CreateObject("Watch").Add<InputWatch>();
    settler = &engine.CreateObject("Settler").Add<Settler>();
  }

  // Nothing reaches the platform until the next Frame, so several records queued in a row arrive
  // as one batch.
  void Queue(InputKind kind, float x = 0.0f, float y = 0.0f, int32_t pointer = 1) {
    queued.push_back({static_cast<uint32_t>(kind), pointer, x, y});
  }
  // Hands over the queued input, then moves the clock on by 16 ms and runs the frame at that time.
  // The queue is cleared as soon as Input returns, so the platform must have taken the records by
  // then. Tests read each result before asking for the next one.
  const FrameResult& Frame() {
    platform.Input(queued.data(), static_cast<int>(queued.size()));
    queued.clear();
    page.nowMs += 16.0;
    return platform.Frame(page.nowMs);
  }
  // Frames until the game wants none before input, at most `limit`.
  int FramesUntilQuiet(int limit = 20) {
    // The count includes the quiet frame itself. Wake::After counts as quiet too, since the page
    // then waits for a time instead of the next frame.
    for (int i = 1; i <= limit; ++i) {
      if (static_cast<Wake>(Frame().wake) != Wake::NextFrame) return i;
    }
    // Still busy after the limit; a test that compares the count then fails.
    return -1;
  }

  // Declared before the platform, which is built with a reference to it and must be destroyed
  // first.
  FakePage page;
  WebPlatform platform;
  Slide* slide = nullptr;
  InputWatch* watch = nullptr;
  Settler* settler = nullptr;
  int presses = 0;
  std::vector<InputRecord> queued;
};

TEST_F(WebPlatformTest, ATapInCssPixelsPressesTheButtonUnderItAndOneBesideItDoesNot) {
  Frame();
  Queue(InputKind::Down, 195.0f, 422.0f);
  Queue(InputKind::Up, 195.0f, 422.0f);
  // Down and Up came in one batch; running until quiet leaves open in which frame the press is
  // counted.
  FramesUntilQuiet();
  EXPECT_EQ(presses, 1);
  // The button is 100 canvas units high, about 72 CSS pixels (100 * 390 / 540), so it ends near y
  // 458 and a tap at 500 misses it.
  Queue(InputKind::Down, 195.0f, 500.0f);
  Queue(InputKind::Up, 195.0f, 500.0f);
  FramesUntilQuiet();
  EXPECT_EQ(presses, 1);
}

TEST_F(WebPlatformTest, TheGameIsToldOfAFingerInCssPixelsWhateverTheDensity) {
  Frame();
  Queue(InputKind::Down, 100.0f, 300.0f);
  Frame();
  Queue(InputKind::Move, 110.0f, 300.0f);
  Frame();
  // Index 0 is the frame before the touch, 1 the Down and 2 the Move.
  ASSERT_THAT(watch->frames, SizeIs(3));
  const InputSnapshot& began = watch->frames[1];
  const InputSnapshot& moved = watch->frames[2];
  EXPECT_EQ(began.firstTouchPhase, TouchPhase::Began);
  EXPECT_EQ(moved.firstTouchPhase, TouchPhase::Moved);
  // Ten CSS pixels stay ten; scaling by the density would give 30.
  EXPECT_FLOAT_EQ(moved.firstTouchPosition.x - began.firstTouchPosition.x, 10.0f);
  EXPECT_FLOAT_EQ(began.firstTouchPosition.y, 844.0f - 300.0f) << "from the bottom edge, y up";
}

TEST_F(WebPlatformTest, FramesRunWhileSomethingMovesThenOnlyOnInput) {
  slide->frames = 5;
  const int frames = FramesUntilQuiet();
  // The count of unchanged frames starts again with each move, so the still frames are added to
  // the five moving ones.
  EXPECT_EQ(frames, 5 + kUnchangedFramesBeforeSleep) << "five frames that move, then the still ones";
  EXPECT_EQ(static_cast<Wake>(Frame().wake), Wake::OnInput);
  Queue(InputKind::Down, 10.0f, 10.0f);
  EXPECT_EQ(static_cast<Wake>(Frame().wake), Wake::NextFrame) << "a finger held down keeps frames coming";
}

TEST_F(WebPlatformTest, OnlyAChangedPictureIsHandedToThePageAndOnlyAroundTheChange) {
  const FrameResult& first = Frame();
  ASSERT_GT(first.drawListBytes, 0u);
  EXPECT_EQ(static_cast<PictureChange>(first.drawList[0]), PictureChange::Everything);
  // 390 * 3 and 844 * 3.
  EXPECT_EQ(first.drawList[1], 1170u) << "the backing store's pixels";
  EXPECT_EQ(first.drawList[2], 2532u);
  // Nothing moved, so the frame carries no list at all, not an empty one.
  EXPECT_EQ(Frame().drawListBytes, 0u);

  slide->frames = 1;
  const FrameResult& moved = Frame();
  ASSERT_GT(moved.drawListBytes, 0u);
  EXPECT_EQ(static_cast<PictureChange>(moved.drawList[0]), PictureChange::Area);

  // The size is the same as before; the call alone is enough to make the next frame draw
  // everything.
  platform.Resize(Phone());
  const FrameResult& resized = Frame();
  ASSERT_GT(resized.drawListBytes, 0u) << "a resize resets the page's pixels";
  EXPECT_EQ(static_cast<PictureChange>(resized.drawList[0]), PictureChange::Everything);
  // Redraw does the same with no resize, though the picture has not changed.
  platform.Redraw();
  EXPECT_EQ(static_cast<PictureChange>(Frame().drawList[0]), PictureChange::Everything);
}

// The page keeps the run only after a frame that came to a settled point, once however many marks
// the frame made; a settled point marked between frames (a restore) is told with the next frame.
TEST_F(WebPlatformTest, AFrameTellsThePageOfItsSettledPointOnce) {
  std::vector<uint32_t> settled;
  settled.push_back(Frame().settled);
  settler->marks = 2;
  settler->perFrame = 3;
  settled.push_back(Frame().settled);
  settled.push_back(Frame().settled);
  settled.push_back(Frame().settled);
  platform.GetEngine().MarkSettledPoint();
  settled.push_back(Frame().settled);
  settled.push_back(Frame().settled);
  // In order: a plain frame, two frames with three marks each, a frame with none, the frame after
  // the mark made between frames, and one more showing that this mark was used up.
  EXPECT_THAT(settled, ElementsAre(0u, 1u, 1u, 0u, 1u, 0u));
}

TEST_F(WebPlatformTest, EscapeAndBackReachTheGameAlikeAndQuittingIsToldOnce) {
  watch->quitOnEscape = true;
  Frame();
  Queue(InputKind::Escape);
  EXPECT_EQ(Frame().quit, 1u);
  // No input came with this frame, and the quit told by the one before is not repeated.
  EXPECT_EQ(Frame().quit, 0u);
  Queue(InputKind::Back);
  EXPECT_EQ(Frame().quit, 1u);
  std::vector<bool> escapes;
  for (const InputSnapshot& input : watch->frames) escapes.push_back(input.escapeWentDown);
  // The four frames are the plain one, Escape, the empty one and Back; Back shows up as the same
  // escapeWentDown.
  EXPECT_THAT(escapes, ElementsAre(false, true, false, true));
}

// Both interruptions show the game a Cancelled phase in place of an ended touch.
TEST_F(WebPlatformTest, AHiddenPageOrACancelledPointerEndsTheTouchWithoutReachingTheGame) {
  Frame();
  Queue(InputKind::Down, 100.0f, 300.0f);
  Frame();
  // Called between frames with no Up queued; the next frame reports the touch as cancelled.
  platform.Hidden();
  Frame();
  Queue(InputKind::Down, 100.0f, 300.0f);
  Frame();
  Queue(InputKind::Cancel, 100.0f, 300.0f);
  // The Up after the Cancel belongs to a touch that is already over, so it adds no phase to the
  // list below.
  Queue(InputKind::Up, 100.0f, 300.0f);
  FramesUntilQuiet();
  std::vector<TouchPhase> phases;
  for (const InputSnapshot& input : watch->frames) {
    // Frames without a touch are skipped, since their phase says nothing.
    if (input.touchCount > 0) phases.push_back(input.firstTouchPhase);
  }
  EXPECT_THAT(phases, ElementsAre(TouchPhase::Began, TouchPhase::Cancelled, TouchPhase::Began, TouchPhase::Cancelled));

  // Starts on the button this time, so an Up that still counted would press it.
  Queue(InputKind::Down, 195.0f, 422.0f);
  Frame();
  platform.Hidden();
  Queue(InputKind::Up, 195.0f, 422.0f);
  FramesUntilQuiet();
  EXPECT_EQ(presses, 0) << "the button under the interrupted touch was never pressed";
}

TEST_F(WebPlatformTest, ABannerLoadFallingDueWakesThePageAtItsTimeAndAnInterstitialTakesBack) {
  AdAsker& asker = platform.GetEngine().CreateObject("Ads").Add<AdAsker>();
  const int frames = FramesUntilQuiet();
  ASSERT_GT(frames, 0);
  const FrameResult& waiting = Frame();
  ASSERT_EQ(static_cast<Wake>(waiting.wake), Wake::After);
  // Each frame since the load was asked for has used 16 ms of its 1500, and the bound leaves a
  // little slack: with frames at 4, the wait must be over 1500 - 96 = 1404 ms.
  EXPECT_GT(waiting.waitMs, 1500.0 - 16.0 * (frames + 2));
  EXPECT_LE(waiting.waitMs, 1500.0);

  // Frame adds another 16 ms, so the load is past due when the frame runs.
  page.nowMs += waiting.waitMs;
  const FrameResult& loaded = Frame();
  EXPECT_GT(loaded.drawListBytes, 0u) << "the banner is drawn";
  // Drawing the banner was the last change, so just the still frames remain.
  EXPECT_EQ(FramesUntilQuiet(), kUnchangedFramesBeforeSleep);
  EXPECT_EQ(static_cast<Wake>(Frame().wake), Wake::OnInput);

  // The finger stays down while the interstitial opens, so that there is a touch for it to end.
  Queue(InputKind::Down, 100.0f, 300.0f);
  Frame();
  asker.interstitial->Show();
  Frame();
  ASSERT_TRUE(platform.Ads().InterstitialShowing());
  Queue(InputKind::Back);
  Frame();
  EXPECT_FALSE(platform.Ads().InterstitialShowing());
  bool escapeSeen = false;
  // Looks through the whole run, so a Back handed on in a later frame would be caught as well.
  for (const InputSnapshot& input : watch->frames) escapeSeen = escapeSeen || input.escapeWentDown;
  EXPECT_FALSE(escapeSeen) << "closing the interstitial took the Back";
  EXPECT_EQ(watch->frames.back().firstTouchPhase, TouchPhase::Cancelled)
      << "the interstitial ended the touch in progress";
}

TEST_F(WebPlatformTest, GoingOfflineFailsTheLoadsAskedForFromThenOnAndOnlineServesThemAgain) {
  AdAsker& asker = platform.GetEngine().CreateObject("Ads").Add<AdAsker>();
  Frame();
  platform.SetOnline(false);
  // Asked for while offline, this load decides the answer, although the one from the first frame
  // was asked for online.
  asker.interstitial->Load({});
  // The clock is moved by hand and no frame runs, so IsLoaded has to answer from the time alone.
  page.nowMs += 2000.0;
  EXPECT_FALSE(asker.interstitial->IsLoaded());
  platform.SetOnline(true);
  asker.interstitial->Load({});
  page.nowMs += 2000.0;
  EXPECT_TRUE(asker.interstitial->IsLoaded());
}

// The setting is given when the platform is built, so each value gets a page and a platform of its
// own.
TEST(WebPlatformStartTest, ThePlayersAskForLessMotionReachesTheGame) {
  for (const bool reduced : {false, true}) {
    FakePage page;
    WebPlatform platform(page, WebOptions{.seed = 1, .reducedMotion = reduced}, Phone());
    EXPECT_EQ(platform.GetEngine().ReducedMotion(), reduced);
  }
}

TEST_F(WebPlatformTest, AnotherTabsLowerBestIsRaisedAgain) {
  Frame();
  ASSERT_TRUE(platform.GetEngine().Prefs().RaiseInt("HighScore4x4", 700));
  // Writing to the map directly plays the other tab; this tab learns of it through StorageChanged.
  page.stored["HighScore4x4"] = "300";
  platform.StorageChanged();
  EXPECT_EQ(page.stored["HighScore4x4"], "700");
  page.stored["HighScore4x4"] = "900";
  platform.StorageChanged();
  // A higher best from another tab is left as it is; just a lower one is written over.
  EXPECT_EQ(page.stored["HighScore4x4"], "900");
}

// A best this tab has only read is a floor too: another tab (or another page of the site) that
// lowers it, removes it or clears the storage never lowers what this tab shows or stores.
TEST_F(WebPlatformTest, AnotherTabNeverLowersABestThisTabOnlyRead) {
  // The lambdas capture nothing, so they convert to plain function pointers and get the page as an
  // argument.
  const struct {
    const char* name;
    void (*change)(FakePage& page);
  } changes[] = {
      {"lowered", [](FakePage& page) { page.stored["HighScore4x4"] = "10"; }},
      {"removed", [](FakePage& page) { page.stored.erase("HighScore4x4"); }},
      {"cleared", [](FakePage& page) { page.stored.clear(); }},
  };
  for (const auto& change : changes) {
    page.stored["HighScore4x4"] = "1000";
    // This read is what makes 1000 a floor; the test never raises the value to it.
    ASSERT_EQ(platform.GetEngine().Prefs().GetInt("HighScore4x4"), 1000);
    change.change(page);
    platform.StorageChanged();
    EXPECT_EQ(page.stored["HighScore4x4"], "1000") << change.name;
    // The same change again, this time with no StorageChanged, as when a read comes before the
    // browser's event.
    change.change(page);
    EXPECT_EQ(platform.GetEngine().Prefs().GetInt("HighScore4x4"), 1000) << change.name << ", read before the event";
    // Raising to 16 succeeds, yet what gets stored is the floor of 1000 and not the smaller
    // number.
    EXPECT_TRUE(platform.GetEngine().Prefs().RaiseInt("HighScore4x4", 16));
    EXPECT_EQ(page.stored["HighScore4x4"], "1000") << change.name << ", then a smaller best";
  }
}

}  // namespace
}  // namespace twofold::testing

namespace twofold::testing {
namespace {

// The page's storage full or turned off: one line on screen that says which, gone once the
// storage takes the held best; a page shown again retries at once.
TEST_F(WebPlatformTest, StorageFullOrTurnedOffIsShownOnScreenUntilTheStorageTakesTheBestAgain) {
  // Finds the notice by its first word among the texts of the frame last shown; rfind from
  // position 0 matches at the start only. An empty string means no notice.
  auto notice = [this]() -> std::string {
    for (const DrawCommand& command : platform.ShownFrame().commands) {
      if (command.kind == DrawKind::Text && command.text.rfind("Bests ", 0) == 0) return command.text;
    }
    return "";
  };
  const struct {
    const char* name;
    StoredWrite refusal;
    const char* line;
  } cases[] = {
      {"full", StoredWrite::Full, "Bests cannot be saved: storage is full"},
      {"turned off", StoredWrite::Refused, "Bests cannot be saved: storage is off"},
  };
  int best = 100;
  for (const auto& c : cases) {
    page.storageWritable = false;
    page.refusal = c.refusal;
    // Reports success although the page refuses the write: the best is held until it can be
    // stored. Each case raises it by one, to 101 and then 102, so there is a new value to write.
    EXPECT_TRUE(platform.GetEngine().Prefs().RaiseInt("HighScore4x4", ++best));
    FramesUntilQuiet();
    EXPECT_EQ(notice(), c.line) << c.name;
    page.storageWritable = true;
    // Stores the held best within the call; the check below runs before any further frame.
    platform.Shown();
    EXPECT_EQ(page.stored["HighScore4x4"], std::to_string(best)) << c.name << ": the page shown again retries at once";
    FramesUntilQuiet();
    EXPECT_EQ(notice(), "") << c.name;
  }
  page.storageReadable = false;
  // This key has not been read or raised before in the test, so there is no earlier value to
  // answer with.
  EXPECT_EQ(platform.GetEngine().Prefs().GetInt("HighScore3x3"), std::nullopt);
  FramesUntilQuiet();
  EXPECT_EQ(notice(), "Bests cannot be read: storage is off");
}

}  // namespace
}  // namespace twofold::testing
