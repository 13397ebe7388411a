#include "engine/draw/frame_pacer.h"

#include <algorithm>

namespace twofold {

double FramePacer::BeginFrame(double now) {
  double seconds = kInterval;
  if (started_ && !resumed_) seconds = std::clamp(now - frameBegin_, 0.0, kLongestFrame);
  if (!started_ || resumed_) deadline_ = now + kInterval;
  started_ = true;
  resumed_ = false;
  frameBegin_ = now;
  return seconds;
}

double FramePacer::EndFrame(double now, bool presented) {
  if (presented && vsyncTrusted_) {
    if (havePresent_) {
      earlyPresents_ = now - lastPresent_ < kEarlyPresent ? earlyPresents_ + 1 : 0;
      if (earlyPresents_ >= kEarlyPresentsToDistrust) vsyncTrusted_ = false;
    }
    havePresent_ = true;
    lastPresent_ = now;
    if (vsyncTrusted_) {
      // The present waited for the display; the next frame begins now, the one after a frame later.
      deadline_ = now + kInterval;
      return 0.0;
    }
  }
  havePresent_ = presented && havePresent_;
  // Fallen behind by more than a frame: start the schedule again from now instead of hurrying.
  if (now - deadline_ > kInterval) deadline_ = now;
  const double wait = std::max(0.0, deadline_ - now);
  deadline_ += kInterval;
  return wait;
}

void FramePacer::Paused() {
  resumed_ = true;
  havePresent_ = false;
  earlyPresents_ = 0;
}

}  // namespace twofold
