#pragma once

// The frame every backend runs, in one place.
//   FrameBackend  - what a backend supplies: its clock, screen, presenter, wait and own due times
//   FrameEnd      - what a frame ended with, for the backend's wait
//   FrameDriver   - runs one frame in order, from the input hand-over to the wake decision

#include <cstdint>
#include <optional>

#include "engine/draw/ad_clock.h"
#include "engine/draw/ad_overlay.h"
#include "engine/draw/damage.h"
#include "engine/draw/draw_frame.h"
#include "engine/draw/sleep_rule.h"
#include "engine/draw/touch_router.h"

namespace twofold {

class Engine;

struct FrameEnd {
  // The picture was drawn and shown this frame.
  bool presented = false;
  // Whether the loop may sleep before the next frame, and for how long at most.
  SleepDecision wake;
};

class FrameBackend {
 public:
  virtual ~FrameBackend() = default;

  // The clock: the seconds of game time the frame beginning now accounts for.
  virtual double BeginFrame() = 0;
  // Now on the ad network's clock, to tell how far off the overlay's next change is.
  virtual AdClock::time_point AdNow() = 0;
  virtual Screen OutputScreen() = 0;
  // Where a command can put pixels on this backend's output.
  virtual PixelRect Reach(const DrawCommand& command) = 0;
  // Draws `next` and shows it. `change` says where it differs from the picture on screen:
  // Everything when the pixels there are not known, None when a frame is shown unchanged.
  virtual void Present(const DrawFrame& next, const Damage& change) = 0;
  // The backend's own due times (a device to close once quiet): seconds until the next, or empty.
  virtual std::optional<double> SecondsUntilOwnDue() { return std::nullopt; }
  // After every frame: waits, or arranges to be woken, as `end` says.
  virtual void Wait(const FrameEnd& end) = 0;
};

// One frame, in this order: the touch tracker's next frame handed to the engine; the engine's
// frame; a touch in progress cancelled when an interstitial has just come up; the draw frame
// built with the held button pressed; one comparison with the picture on screen; the picture
// presented when it changed (or always, when asked); then the sleep rule decides, and the
// backend waits.
class FrameDriver {
 public:
  struct Mode {
    // Present every frame, changed or not (a scripted run, a screenshot).
    bool drawAlways = false;
    // Only a player's loop may sleep; a scripted run and counted frames never do.
    bool sleepAllowed = true;
  };

  // `router` is the backend's, which hands it the input as it comes, judged against Shown().
  FrameDriver(Engine& engine, AdOverlay& overlay, TouchRouter& router, FrameBackend& backend)
      : engine_(engine), overlay_(overlay), router_(router), backend_(backend) {}

  FrameEnd Frame(Mode mode);
  FrameEnd Frame() { return Frame(Mode{}); }

  const DrawFrame& Shown() const { return shown_; }
  // The pixels on screen are no longer known (a resize, a lost surface): the next frame draws
  // everything, and the loop stays awake for it.
  void RequestRedraw() { redraw_ = true; }
  // The player is back (the page is shown again): held store writes are tried quickly again.
  void RetryHeldWritesSoon() { heldSince_.reset(); }

 private:
  SleepDecision DecideWake(bool sleepAllowed);

  Engine& engine_;
  AdOverlay& overlay_;
  TouchRouter& router_;
  FrameBackend& backend_;
  DrawFrame shown_;
  int unchangedFrames_ = 0;
  bool redraw_ = true;  // nothing is known of the screen before the first frame
  bool interstitialWasUp_ = false;
  // When the held store writes began to wait, or were last asked for again; empty while none is held.
  std::optional<AdClock::time_point> heldSince_;
  uint64_t writesSeen_ = 0;
};

}  // namespace twofold
