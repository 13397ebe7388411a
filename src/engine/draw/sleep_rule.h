#pragma once

#include <optional>

namespace twofold {

// What the frame loop knows after a frame, for deciding whether the next frame could differ.
struct LoopQuiet {
  // --frames and --script run every frame; only a player's loop may sleep.
  bool sleepAllowed = true;
  // A frame task waits for the next frame.
  bool taskWaiting = false;
  // Input not yet given to a frame: a touch phase or a press in the queue, Escape, or a touch held.
  bool inputPending = false;
  bool sceneLoadPending = false;
  // The window asked to be drawn again (shown, exposed, resized).
  bool redrawRequested = false;
  // Frames in a row whose drawing equalled the frame before them.
  int unchangedFrames = 0;
  // A store write that another program kept out waits for its retry, which a frame makes.
  bool storeWriteHeld = false;
  // Seconds since the writes began to be held, or since the last write or the page was shown.
  double secondsHeld = 0.0;
  // Seconds until something changes the picture by itself (a banner load finishing); may be
  // zero or negative when it is already due. Empty when nothing is due.
  std::optional<double> secondsUntilDue;
};

struct SleepDecision {
  bool sleep = false;
  // How long at most to wait for an event; negative: until one comes.
  int timeoutMs = -1;
};

// A state machine may settle one frame after its last visible change (a finished slide leads to a
// game-over check in the next frame), so the loop waits for two unchanged frames, not one.
inline constexpr int kUnchangedFramesBeforeSleep = 2;

// How often an idle loop wakes to retry a held store write: cheap, and soon enough that quitting
// rarely finds a write still held. A store still refusing after kHeldWriteQuickSeconds (full
// storage, not another program) is tried only every kHeldWriteSlowRetrySeconds, so it does not
// keep a phone awake.
inline constexpr double kHeldWriteRetrySeconds = 0.25;
inline constexpr double kHeldWriteQuickSeconds = 10.0;
inline constexpr double kHeldWriteSlowRetrySeconds = 10.0;

// The wait before the next retry of writes held for `secondsHeld`.
double HeldWriteRetrySeconds(double secondsHeld);

// The loop may block only when no frame could differ from the last one until an event or the
// next due time comes; it then wakes at that due time at the latest.
SleepDecision DecideSleep(const LoopQuiet& quiet);

}  // namespace twofold
