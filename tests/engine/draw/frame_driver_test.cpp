// The one frame every backend runs: input in, the engine's frame, the interstitial rule, the
// picture with the held button, one comparison, and the wake decision.

#include "engine/draw/frame_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/draw/scene_fixture.h"

namespace twofold {
namespace {

using testing::FakeOverlay;
using testing::SceneTest;

// Has to match the face colour that the scene fixture gives its buttons, because the tests compare
// it with what was presented.
constexpr Color kFace{143, 122, 102};

// Keeps the touch phases the game saw, frame by frame (none when no touch).
class TouchWatcher final : public Component {
 public:
  explicit TouchWatcher(std::vector<std::optional<TouchPhase>>* seen) : seen_(seen) {}

 protected:
  // Adds exactly one entry for each engine frame, so the index in the list is the frame number. An
  // empty entry separates a frame without touch from one with any phase.
  void EveryFrame() override {
    const InputSnapshot& input = GetEngine().Input();
    seen_->push_back(input.touchCount > 0 ? std::optional<TouchPhase>(input.firstTouchPhase) : std::nullopt);
  }

 private:
  std::vector<std::optional<TouchPhase>>* seen_;
};

// A backend that records what the driver asked of it.
class FakeBackend final : public FrameBackend {
 public:
  // Reports a fixed step of a sixtieth of a second, so results do not depend on the speed of the
  // machine.
  double BeginFrame() override {
    calls.push_back("begin");
    return 1.0 / 60.0;
  }
  AdClock::time_point AdNow() override { return now; }
  Screen OutputScreen() override {
    Screen screen;
    screen.width = 540;
    screen.height = 960;
    return screen;
  }
  // Says that a command changes no pixels outside its own rectangle.
  PixelRect Reach(const DrawCommand& command) override { return command.rect; }
  void Present(const DrawFrame& next, const Damage& change) override {
    calls.push_back("present");
    presented.push_back(next);
    changes.push_back(change.kind);
    // Runs while the driver is still inside its frame, which lets a test ask for something after
    // the picture was made but before the wake decision.
    if (onPresent) onPresent();
  }
  std::optional<double> SecondsUntilOwnDue() override { return ownDue; }
  void Wait(const FrameEnd& end) override {
    calls.push_back("wait");
    waits.push_back(end);
  }

  AdClock::time_point now{};
  std::optional<double> ownDue;
  std::function<void()> onPresent;
  std::vector<std::string> calls;
  std::vector<DrawFrame> presented;
  std::vector<Damage::Kind> changes;
  std::vector<FrameEnd> waits;
};

// Sets up a scene with one button and one small movable square, and drives it frame by frame. The
// square also carries the touch watcher, so moving it changes the picture without disturbing the
// button.
class FrameDriverTest : public SceneTest {
 protected:
  FrameDriverTest() {
    SceneObject& canvas = Canvas();
    button = &AddButton(canvas, "_SetHome", {270.0f, 480.0f}, {200.0f, 80.0f});
    mover = &canvas.CreateChild("Mover");
    mover->SetLocalPosition({100.0f, 100.0f, 0.0f});
    mover->Add<RoundedRect>(Vec2{20.0f, 20.0f}, Color{10, 20, 30});
    mover->Add<TouchWatcher>(&seen);
  }

  static Vec2 Pixel(Vec2 canvas) { return {canvas.x, 960.0f - canvas.y}; }
  // Touches are judged against the picture last shown, not the current scene, so a frame has to
  // run before a button can be found under the finger.
  void Down(Vec2 at) { router.Down(kFinger, Pixel(at), driver.Shown(), overlay); }
  void Move(Vec2 at) { router.Move(kFinger, Pixel(at), driver.Shown(), overlay); }
  void Up(Vec2 at) { router.Up(kFinger, Pixel(at), driver.Shown(), overlay); }
  // The colour of the button's face in the last picture presented.
  Color FacePresented() const {
    for (const DrawCommand& command : backend.presented.back().commands) {
      if (command.kind == DrawKind::Rect && command.rect.w == 200.0f) return command.color;
    }
    ADD_FAILURE() << "no button face in the picture";
    return {};
  }
  // Frames until the driver says the loop may sleep, at most `limit`; the frames run.
  int FramesUntilSleep(int limit = 10) {
    for (int i = 1; i <= limit; ++i) {
      if (driver.Frame().wake.sleep) return i;
    }
    return -1;
  }

  static constexpr FingerId kFinger{1, 0};
  std::vector<std::optional<TouchPhase>> seen;
  SceneObject* button = nullptr;
  SceneObject* mover = nullptr;
  FakeOverlay overlay;
  TouchRouter router;
  FakeBackend backend;
  // Declared last because it works on the members above: they have to exist before it is built and
  // outlive it.
  FrameDriver driver{engine, overlay, router, backend};
};

TEST_F(FrameDriverTest, AFrameAsksTheClockThenPresentsThenWaitsAndTheGameSeesTheInputOfThatFrame) {
  driver.Frame();
  Down({100.0f, 300.0f});
  driver.Frame();
  EXPECT_EQ(seen, (std::vector<std::optional<TouchPhase>>{std::nullopt, TouchPhase::Began}))
      << "the touch went down before the second frame, so that frame has it";
  // The second frame has no "present" because a touch on empty space changes nothing in the
  // picture, yet the wait still happens.
  EXPECT_EQ(backend.calls, (std::vector<std::string>{"begin", "present", "wait", "begin", "wait"}));
}

TEST_F(FrameDriverTest, AHeldButtonIsPresentedPressedAndAtRestOnceTheFingerSlidesOff) {
  driver.Frame();
  EXPECT_EQ(FacePresented(), kFace);
  Down({270.0f, 480.0f});
  driver.Frame();
  // Each channel is four fifths of the resting face, rounded: 143 gives 114.4, 122 gives 97.6 and
  // 102 gives 81.6.
  EXPECT_EQ(FacePresented(), (Color{114, 98, 82})) << "the face drawn darker while held";
  // The button spans y = 440 to 520, so 200 is well off it while the finger stays down.
  Move({270.0f, 200.0f});
  driver.Frame();
  EXPECT_EQ(FacePresented(), kFace);
  Up({270.0f, 200.0f});
  driver.Frame();
  EXPECT_TRUE(presses.empty()) << "a release off the button presses nothing";
}

// The interstitial is looked at after the engine's frame, so the second frame still sees the touch
// as Stationary and the cancel arrives in the third. The release comes between those two and must
// not replace it.
TEST_F(FrameDriverTest, AnInterstitialComingUpMidTouchCancelsItAndTheReleaseReachesNothing) {
  Down({100.0f, 300.0f});
  driver.Frame();
  overlay.interstitial = true;
  driver.Frame();
  Up({100.0f, 200.0f});
  driver.Frame();
  driver.Frame();
  EXPECT_EQ(seen, (std::vector<std::optional<TouchPhase>>{TouchPhase::Began, TouchPhase::Stationary,
                                                          TouchPhase::Cancelled, std::nullopt}))
      << "the release after the cancel never reaches the game";
}

TEST_F(FrameDriverTest, OnlyAChangedPictureIsPresentedWithWhereItChangedAndTheLoopSleepsAfterTwoUnchangedFrames) {
  EXPECT_EQ(FramesUntilSleep(), 3) << "the first frame draws; two unchanged frames follow before sleeping";
  EXPECT_EQ(backend.changes, (std::vector<Damage::Kind>{Damage::Kind::Everything}));
  EXPECT_EQ(backend.waits.back().wake.timeoutMs, -1) << "nothing due: asleep until input";
  EXPECT_FALSE(backend.waits.back().presented);

  // The move changes only part of the picture, so the damage is an area. The count of unchanged
  // frames starts again, and two more are needed before sleep.
  mover->SetLocalPosition({300.0f, 100.0f, 0.0f});
  const FrameEnd moved = driver.Frame();
  EXPECT_TRUE(moved.presented);
  EXPECT_FALSE(moved.wake.sleep) << "a changed frame may settle in the next";
  EXPECT_EQ(backend.changes.back(), Damage::Kind::Area);
  EXPECT_EQ(FramesUntilSleep(), 2);
}

TEST_F(FrameDriverTest, ARedrawDrawsEverythingAndOneAskedForAfterThePictureKeepsTheLoopAwakeForIt) {
  EXPECT_EQ(FramesUntilSleep(), 3);
  // Nothing in the scene has changed, so without this request the next frame would present
  // nothing.
  driver.RequestRedraw();
  driver.Frame();
  EXPECT_EQ(backend.changes.back(), Damage::Kind::Everything);

  // The presenter lost its pixels while showing the picture.
  backend.onPresent = [this] {
    backend.onPresent = nullptr;
    driver.RequestRedraw();
  };
  driver.RequestRedraw();
  // The request made during this frame's present has to survive the end of the frame. It keeps the
  // loop awake, and the following frame draws everything although the scene is the same.
  EXPECT_FALSE(driver.Frame().wake.sleep);
  EXPECT_TRUE(driver.Frame().presented);
  EXPECT_EQ(backend.changes.back(), Damage::Kind::Everything);
}

// One pair of due times in seconds and the sleep expected from them in milliseconds. An empty
// value means that side has nothing due.
struct DueCase {
  std::string name;
  std::optional<double> adSeconds;
  std::optional<double> ownSeconds;
  int timeoutMs;
};

class FrameDriverDueTest : public FrameDriverTest, public ::testing::WithParamInterface<DueCase> {};

TEST_P(FrameDriverDueTest, TheLoopSleepsUntilTheSoonerOfTheAdsAndTheBackendsDueTimes) {
  const DueCase& c = GetParam();
  // The ad's due time is a point on the clock while the backend's is a number of seconds from now.
  // The fake clock stands still, so the wait stays the full 1.5 seconds, 1500 ms, even after three
  // frames.
  backend.now = AdClock::time_point(std::chrono::seconds(100));
  if (c.adSeconds) {
    overlay.due =
        backend.now + std::chrono::duration_cast<AdClock::duration>(std::chrono::duration<double>(*c.adSeconds));
  }
  backend.ownDue = c.ownSeconds;
  EXPECT_EQ(FramesUntilSleep(), 3);
  EXPECT_EQ(backend.waits.back().wake.timeoutMs, c.timeoutMs);
}

// Covers each side alone and each side as the sooner one. The case names become part of the test
// names, so they must be unique and made of plain letters.
INSTANTIATE_TEST_SUITE_P(Cases, FrameDriverDueTest,
                         ::testing::Values(DueCase{"AdOnly", 1.5, std::nullopt, 1500},
                                           DueCase{"OwnOnly", std::nullopt, 2.0, 2000},
                                           DueCase{"OwnSooner", 3.0, 0.25, 250}, DueCase{"AdSooner", 0.5, 2.0, 500}),
                         [](const auto& info) { return info.param.name; });

// By the third frame an ordinary run would sleep and would have stopped presenting. Here unchanged
// frames are still handed over, with a damage of None, so a backend has to accept a present in
// which nothing changed.
TEST_F(FrameDriverTest, AScriptedRunPresentsEveryFrameAndNeverSleeps) {
  for (int i = 0; i < 5; ++i) {
    const FrameEnd end = driver.Frame({.drawAlways = true, .sleepAllowed = false});
    EXPECT_TRUE(end.presented);
    EXPECT_FALSE(end.wake.sleep);
  }
  EXPECT_EQ(backend.changes, (std::vector<Damage::Kind>{Damage::Kind::Everything, Damage::Kind::None,
                                                        Damage::Kind::None, Damage::Kind::None, Damage::Kind::None}));
}

}  // namespace
}  // namespace twofold
