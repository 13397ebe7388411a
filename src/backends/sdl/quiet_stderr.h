#pragma once

namespace twofold {

// Sends the process's stderr to /dev/null while it lives. Sound libraries (ALSA, PulseAudio) print
// their own lines while SDL probes for a device; the game says once, itself, what failed.
class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace twofold
