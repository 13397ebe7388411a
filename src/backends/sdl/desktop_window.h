#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/draw/canvas_mapping.h"

namespace twofold {

struct WindowOptions {
  int width = 540;
  int height = 960;
  // A size the player chose is kept; the default shrinks to fit a smaller screen.
  bool sizeChosen = false;
};

// SDL's video with the hints the game needs, one resizable HiDPI-aware window with the game's
// icon and a minimum size, and its renderer. Owns SDL's lifetime: SDL quits when it goes.
class DesktopWindow {
 public:
  // Empty with `problem` (one sentence for the player) when there is no display or no renderer.
  static std::unique_ptr<DesktopWindow> Open(const WindowOptions& options, std::string* problem);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  SDL_Window* Window() const { return window_; }
  SDL_Renderer* Renderer() const { return renderer_; }
  // The drawable in pixels, larger than the window's size on a HiDPI screen, and how many of its
  // pixels make one of the window's points. A window has no insets.
  Screen OutputScreen() const;
  // The renderer was given vsync: a hardware renderer on a display of about 60 Hz.
  bool VsyncRequested() const { return vsync_; }
  void StopVsync();

 private:
  DesktopWindow(SDL_Window* window, SDL_Renderer* renderer, bool vsync)
      : window_(window), renderer_(renderer), vsync_(vsync) {}

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  bool vsync_;
};

// Hints to set before SDL starts: finger events only (the mouse drives them too), batching, the
// screen saver left alone, the compositor left on, the window's class.
void SetDesktopHints();

}  // namespace twofold
