#pragma once

namespace twofold {

// Frame timing of the desktop loop, on a clock the caller reads (seconds).
//
// Frames begin on a deadline that advances by one interval per frame, so the rate holds at 60 per
// second whatever a frame costs, and a late frame never makes the next ones hurry to catch up.
// When the renderer was given vsync, the present call paces and the loop adds no wait; if presents
// turn out to return early again and again (a driver that claims vsync without pacing), the pacer
// stops trusting it and the deadline takes over.
class FramePacer {
 public:
  static constexpr double kInterval = 1.0 / 60.0;
  // A stall (a dragged window, a debugger) never makes one frame longer than this.
  static constexpr double kLongestFrame = 0.25;

  explicit FramePacer(bool vsyncRequested) : vsyncTrusted_(vsyncRequested) {}

  // Real seconds the frame beginning at `now` accounts for: the time since the previous frame
  // began, at most kLongestFrame, and one interval for the first frame and after a pause.
  double BeginFrame(double now);
  // Seconds to wait before the next frame may begin. `presented`: the frame was shown with a
  // present call (a frame drawn exactly as the last one is not).
  double EndFrame(double now, bool presented);
  // The loop slept waiting for events; the next frame starts a fresh schedule.
  void Paused();

  bool VsyncTrusted() const { return vsyncTrusted_; }

 private:
  // Presents this much shorter than an interval do not come from a 60 Hz vsync.
  static constexpr double kEarlyPresent = 0.75 * kInterval;
  static constexpr int kEarlyPresentsToDistrust = 3;

  bool vsyncTrusted_;
  bool started_ = false;
  bool resumed_ = true;
  double frameBegin_ = 0.0;
  double deadline_ = 0.0;
  bool havePresent_ = false;
  double lastPresent_ = 0.0;
  int earlyPresents_ = 0;
};

}  // namespace twofold
