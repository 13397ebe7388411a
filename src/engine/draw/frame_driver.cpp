#include "engine/draw/frame_driver.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/engine.h"

namespace twofold {

FrameEnd FrameDriver::Frame(Mode mode) {
  const double seconds = backend_.BeginFrame();
  GiveNextFrame(router_.Touches(), engine_);
  engine_.RunFrame(static_cast<float>(seconds));

  // A touch in progress ends without reaching the game when an interstitial comes up.
  const bool interstitialUp = overlay_.InterstitialShowing();
  if (interstitialUp && !interstitialWasUp_) router_.Cancel();
  interstitialWasUp_ = interstitialUp;

  DrawFrame next = BuildDrawFrame(engine_, backend_.OutputScreen(), &overlay_, router_.Touches().HeldButton());
  // The one comparison with the picture on screen: the presenter draws only what it names.
  const bool redraw = std::exchange(redraw_, false);
  const Damage change =
      redraw ? Damage{}
             : FindDamage(shown_, next, [this](const DrawCommand& command) { return backend_.Reach(command); });
  const bool unchanged = !redraw && change.kind == Damage::Kind::None;
  unchangedFrames_ = unchanged ? unchangedFrames_ + 1 : 0;

  FrameEnd end;
  end.presented = !unchanged || mode.drawAlways;
  if (end.presented) backend_.Present(next, change);
  shown_ = std::move(next);
  // The frame is on screen: keeping the run (a settled point's snapshot) delays no picture.
  engine_.AfterFrame();
  end.wake = DecideWake(mode.sleepAllowed);
  backend_.Wait(end);
  return end;
}

SleepDecision FrameDriver::DecideWake(bool sleepAllowed) {
  LoopQuiet quiet;
  quiet.sleepAllowed = sleepAllowed;
  quiet.taskWaiting = engine_.Scheduler().HasWaitingTasks();
  quiet.inputPending = router_.Touches().Pending();
  quiet.sceneLoadPending = engine_.SceneLoadPending();
  // Asked for after this frame's picture was drawn (the presenter lost its pixels, say).
  quiet.redrawRequested = redraw_;
  quiet.unchangedFrames = unchangedFrames_;
  // The ad clock is the loop's wall clock: it runs on while the loop sleeps.
  const AdClock::time_point now = backend_.AdNow();
  const Preferences& prefs = engine_.Prefs();
  quiet.storeWriteHeld = prefs.HasHeldWrites();
  // A new write (a new best while the storage is full) makes the retries quick again.
  const uint64_t writes = prefs.WritesAsked();
  if (!quiet.storeWriteHeld) {
    heldSince_.reset();
  } else if (!heldSince_ || writes != writesSeen_) {
    heldSince_ = now;
  }
  writesSeen_ = writes;
  if (heldSince_) quiet.secondsHeld = std::chrono::duration<double>(now - *heldSince_).count();
  if (const std::optional<AdClock::time_point> due = overlay_.NextDue()) {
    quiet.secondsUntilDue = std::chrono::duration<double>(*due - now).count();
  }
  if (const std::optional<double> own = backend_.SecondsUntilOwnDue()) {
    quiet.secondsUntilDue = std::min(quiet.secondsUntilDue.value_or(*own), *own);
  }
  return DecideSleep(quiet);
}

}  // namespace twofold
