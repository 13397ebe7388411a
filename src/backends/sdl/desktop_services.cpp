/*
 * Sends a log line to the listener or, without one, to stdout, flushed at once; takes the window
 * out of full screen.
 */
#include "backends/sdl/desktop_services.h"

#include <SDL.h>

#include <cstdio>

namespace twofold {

void StdoutLog::Line(std::string_view line) {
  if (listener_) {
    listener_(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void DesktopApp::FullScreenOff() { SDL_SetWindowFullscreen(window_, 0); }

}  // namespace twofold
