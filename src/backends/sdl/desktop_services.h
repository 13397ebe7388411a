#pragma once

#include <functional>

#include "engine/services/application.h"
#include "engine/services/log.h"

struct SDL_Window;

namespace twofold {

// Developer log lines on stdout, one per line, or to a listener when one is set.
class StdoutLog final : public DevLog {
 public:
  void Line(std::string_view line) override;
  void SetListener(std::function<void(std::string_view)> listener) { listener_ = std::move(listener); }

 private:
  std::function<void(std::string_view)> listener_;
};

// Quitting ends the loop after the current frame; full-screen off goes to the window.
class DesktopApp final : public AppControl {
 public:
  explicit DesktopApp(SDL_Window* window) : window_(window) {}
  void Quit() override { quitRequested_ = true; }
  void FullScreenOff() override;
  bool QuitRequested() const { return quitRequested_; }

 private:
  SDL_Window* window_;
  bool quitRequested_ = false;
};

}  // namespace twofold
