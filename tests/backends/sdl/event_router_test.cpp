/*
 * Feeds hand-made SDL events to the router and checks what comes out: button presses, touches and
 * escape for the game, closes for the overlay, redraw and quit requests. The router judges each
 * event against the frame last shown, so a test that changes the overlay or the screen must
 * rebuild that frame before sending more events. Touches wait in the router's tracker until frames
 * are taken from it, either directly to inspect the input or through the engine so that buttons
 * can act.
 */
#include "backends/sdl/event_router.h"

#include <gtest/gtest.h>

#include "engine/draw/scene_fixture.h"

namespace twofold {
namespace {

using testing::FakeOverlay;
using testing::SceneTest;

// Events are built by hand: the router only reads them, SDL need not run.
class EventRouterTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneObject& canvas = Canvas();
    AddButton(canvas, "_SetHome", {100.0f, 900.0f}, {80.0f, 60.0f});
    AddButton(canvas, "_SetReset", {440.0f, 900.0f}, {80.0f, 60.0f});
    Refresh();
  }
  // Hit areas come from this frame, so a change to the scene or overlay counts for the router only
  // after a call here.
  void Refresh() { shown = BuildDrawFrame(engine, 540, 960, &overlay); }

  // A finger event at a canvas point (reference output, so canvas units are pixels).
  void Finger(Uint32 type, Vec2 canvas, SDL_FingerID finger = 0) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = canvas.x / 540.0f;
    // SDL gives finger positions as fractions of the window with y down, while the canvas has y
    // up: a canvas y of 900 becomes 1 - 900/960 = 0.0625.
    event.tfinger.y = 1.0f - canvas.y / 960.0f;
    router.Handle(event, shown, overlay);
  }
  void Key(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    router.Handle(event, shown, overlay);
  }
  void WindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    router.Handle(event, shown, overlay);
  }
  // Delivers frames the way the loop does and runs them; returns the phases seen.
  std::vector<TouchPhase> RunFrames(int count) {
    std::vector<TouchPhase> phases;
    for (int i = 0; i < count; ++i) {
      GiveNextFrame(router.Touches(), engine);
      // Read after the frame's input is delivered and before the engine runs. Frames without a
      // touch add nothing, so an empty result means the game saw none.
      if (engine.Input().touchCount > 0) phases.push_back(engine.Input().firstTouchPhase);
      engine.RunFrame(1.0f / 60.0f);
    }
    return phases;
  }

  FakeOverlay overlay;
  DrawFrame shown;
  EventRouter router;
};

TEST_F(EventRouterTest, AClickOnAButtonPressesItAndNeverReachesTheGameAsATouch) {
  Finger(SDL_FINGERDOWN, {100.0f, 900.0f});
  Finger(SDL_FINGERUP, {102.0f, 898.0f});
  EXPECT_TRUE(RunFrames(3).empty()) << "the button owns the touch";
  EXPECT_EQ(presses["_SetHome"], 1);
}

TEST_F(EventRouterTest, FingerPositionsReachTheGameInPixelsWithYUp) {
  Finger(SDL_FINGERDOWN, {54.0f, 96.0f});
  // Takes the frame from the tracker directly, because the position is wanted and the engine need
  // not run.
  const TouchTracker::Frame frame = router.Touches().NextFrame();
  EXPECT_NEAR(frame.input.firstTouchPosition.x, 54.0f, 1e-3f);
  EXPECT_NEAR(frame.input.firstTouchPosition.y, 96.0f, 1e-3f);
}

TEST_F(EventRouterTest, OnAHiDpiWindowTheGameGetsWindowPointsAndTheButtonsDrawnThereTakeTheTaps) {
  // Twice the pixels of its 540x960 points: a finger a tenth of the way across is at 54 points.
  shown = BuildDrawFrame(engine, Screen{1080, 1920, 2.0f, {}}, &overlay);
  // The finger lands at 0.1 of the width, which is pixel 108 of 1080 and, at scale 2, point 54.
  Finger(SDL_FINGERDOWN, {54.0f, 96.0f});
  const TouchTracker::Frame frame = router.Touches().NextFrame();
  EXPECT_NEAR(frame.input.firstTouchPosition.x, 54.0f, 1e-3f);
  EXPECT_NEAR(frame.input.firstTouchPosition.y, 96.0f, 1e-3f);
  Finger(SDL_FINGERUP, {54.0f, 96.0f});

  // A taller window: the home button keeps to its place in the reference canvas's middle, here 120
  // points lower than on the reference (the canvas grew by 240).
  shown = BuildDrawFrame(engine, Screen{540, 1200, 1.0f, {}}, &overlay);
  // Built by hand because the helper divides by 960, and this window is 1200 points tall. The
  // button was 960 - 900 = 60 points from the top and is now at 180, so y is 0.15.
  SDL_Event event{};
  event.type = SDL_FINGERDOWN;
  event.tfinger.touchId = 1;
  event.tfinger.x = 100.0f / 540.0f;
  event.tfinger.y = (60.0f + 120.0f) / 1200.0f;
  router.Handle(event, shown, overlay);
  // The same event is reused, so the release falls exactly where the press did.
  event.type = SDL_FINGERUP;
  router.Handle(event, shown, overlay);
  RunFrames(3);
  EXPECT_EQ(presses["_SetHome"], 1);
}

TEST_F(EventRouterTest, ReleasingOverAnotherButtonPressesNeither) {
  Finger(SDL_FINGERDOWN, {100.0f, 900.0f});
  // The motion passes over the gap between the buttons, so the press leaves the first one before
  // it ends on the second.
  Finger(SDL_FINGERMOTION, {300.0f, 900.0f});
  Finger(SDL_FINGERUP, {440.0f, 900.0f});
  RunFrames(4);
  EXPECT_EQ(presses["_SetHome"], 0);
  EXPECT_EQ(presses["_SetReset"], 0);
}

TEST_F(EventRouterTest, ASecondFingerIsCountedButNeverFollowed) {
  Finger(SDL_FINGERDOWN, {270.0f, 480.0f}, 0);
  // The second finger taps right on the home button; a router that followed it would press the
  // button.
  Finger(SDL_FINGERDOWN, {100.0f, 900.0f}, 1);
  Finger(SDL_FINGERUP, {100.0f, 900.0f}, 1);
  const TouchTracker::Frame frame = router.Touches().NextFrame();
  EXPECT_EQ(frame.input.firstTouchPhase, TouchPhase::Began);
  EXPECT_NEAR(frame.input.firstTouchPosition.x, 270.0f, 1e-3f);
  RunFrames(2);
  EXPECT_EQ(presses["_SetHome"], 0);
}

TEST_F(EventRouterTest, LosingFocusCancelsTheTouchInProgress) {
  const SDL_WindowEventID losses[] = {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN};
  for (SDL_WindowEventID loss : losses) {
    Finger(SDL_FINGERDOWN, {270.0f, 480.0f});
    WindowEvent(loss);
    // This release arrives after the cancel and must not add an Ended phase. All three events come
    // before the first frame, yet the game still gets Began and Cancelled in separate frames.
    Finger(SDL_FINGERUP, {270.0f, 480.0f});
    EXPECT_EQ(RunFrames(3), (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Cancelled})) << int(loss);

    // A touch its button owns ends without a press.
    Finger(SDL_FINGERDOWN, {100.0f, 900.0f});
    WindowEvent(loss);
    Finger(SDL_FINGERUP, {100.0f, 900.0f});
    EXPECT_TRUE(RunFrames(3).empty()) << int(loss);
  }
  EXPECT_EQ(presses["_SetHome"], 0);
}

TEST_F(EventRouterTest, EscapeGoesDownOnceAndNotOnKeyRepeat) {
  Key(SDLK_ESCAPE);
  // SDL marks the key events it repeats while a key is held; only the first may count.
  Key(SDLK_ESCAPE, /*repeat=*/1);
  EXPECT_TRUE(router.Touches().NextFrame().input.escapeWentDown);
  // Taking a frame uses up the escape, so the next frame does not see it again.
  EXPECT_FALSE(router.Touches().NextFrame().input.escapeWentDown);
}

TEST_F(EventRouterTest, WhileAnInterstitialIsUpOnlyItsCloseButtonAndEscapeAct) {
  overlay.interstitial = true;
  Refresh();
  Finger(SDL_FINGERDOWN, {100.0f, 900.0f});
  Finger(SDL_FINGERUP, {100.0f, 900.0f});
  EXPECT_TRUE(RunFrames(2).empty()) << "the game sees no touch";
  EXPECT_EQ(presses["_SetHome"], 0);
  EXPECT_EQ(overlay.closes, 0);

  Key(SDLK_ESCAPE);
  EXPECT_EQ(overlay.closes, 1);
  // The overlay used this escape, so the game must not act on it as well.
  EXPECT_FALSE(router.Touches().NextFrame().input.escapeWentDown);

  // Set again and redrawn, so that the close button's rectangle is in the shown frame for the
  // second half.
  overlay.interstitial = true;
  Refresh();
  const PixelRect close = shown.interstitialClose;
  // The rectangle is in pixels with y down; subtracting its middle from 960 gives the canvas y
  // that the helper expects.
  const Vec2 middle{close.x + close.w * 0.5f, 960.0f - (close.y + close.h * 0.5f)};
  Finger(SDL_FINGERDOWN, middle);
  Finger(SDL_FINGERUP, middle);
  EXPECT_EQ(overlay.closes, 2);
}

TEST_F(EventRouterTest, WindowChangesAskForARedrawAndClosingQuits) {
  EXPECT_TRUE(router.TakeRedraw()) << "the first frame is always drawn";
  // Taking the request clears it, so a second call with no event in between finds none.
  EXPECT_FALSE(router.TakeRedraw());
  WindowEvent(SDL_WINDOWEVENT_EXPOSED);
  EXPECT_TRUE(router.TakeRedraw());
  EXPECT_FALSE(router.QuitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  router.Handle(quit, shown, overlay);
  EXPECT_TRUE(router.QuitRequested());
}

}  // namespace
}  // namespace twofold
