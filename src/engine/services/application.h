#pragma once

namespace twofold {

// Quitting and the display mode.
class AppControl {
 public:
  virtual ~AppControl() = default;
  virtual void Quit() = 0;
  virtual void FullScreenOff() = 0;
};

}  // namespace twofold
