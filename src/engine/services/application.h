#pragma once

namespace twofold {

// Quitting, the display mode and the device's buzz.
class AppControl {
 public:
  virtual ~AppControl() = default;
  virtual void Quit() = 0;
  virtual void FullScreenOff() = 0;
  // A short vibration of the device, `milliseconds` long, where it has one; a device without
  // one ignores it.
  virtual void Buzz(int milliseconds) { static_cast<void>(milliseconds); }
};

}  // namespace twofold
