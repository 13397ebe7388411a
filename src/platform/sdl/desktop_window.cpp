#include "platform/sdl/desktop_window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace twofold {

void SetDesktopHints() {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, "Twofold");
}

namespace {

// The default portrait window, shrunk to 90% of the usable screen height when it does not fit.
void FitToScreen(int* width, int* height) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0 || usable.w <= 0) return;
  const float limit = std::min(static_cast<float>(usable.h) * 0.9f / static_cast<float>(*height),
                               static_cast<float>(usable.w) * 0.9f / static_cast<float>(*width));
  if (limit >= 1.0f) return;
  *width = std::max(1, static_cast<int>(std::lround(static_cast<float>(*width) * limit)));
  *height = std::max(1, static_cast<int>(std::lround(static_cast<float>(*height) * limit)));
}

bool DisplayNearSixtyHertz(SDL_Window* window) {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return false;
  return mode.refresh_rate >= 59 && mode.refresh_rate <= 61;
}

// A GL driver that rasterises on the CPU (Mesa's llvmpipe, softpipe or swrast, as on a machine
// without a GPU or under Xvfb) costs several times the CPU of SDL's own software renderer for
// this picture of flat rectangles and text.
bool RasterisesOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (name == nullptr) return false;
  const std::string text(reinterpret_cast<const char*>(name));
  return text.find("llvmpipe") != std::string::npos || text.find("softpipe") != std::string::npos ||
         text.find("swrast") != std::string::npos;
}

SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window) {
  // Presented straight through the window system: no GL texture upload behind the window surface.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

SDL_Renderer* CreateRenderer(SDL_Window* window, bool* vsync) {
  // A software renderer claims vsync without waiting, so only a hardware one is asked for it.
  *vsync = DisplayNearSixtyHertz(window);
  Uint32 accelerated = SDL_RENDERER_ACCELERATED;
  if (*vsync) accelerated |= SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, accelerated);
  // A renderer the player chose through SDL_RENDER_DRIVER stays.
  if (renderer != nullptr && SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr && RasterisesOnTheCpu(renderer)) {
    SDL_DestroyRenderer(renderer);
    *vsync = false;
    return CreateSoftwareRenderer(window);
  }
  if (renderer != nullptr) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
      const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
      *vsync = *vsync && !software && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
      if (software) SDL_RenderSetVSync(renderer, 0);
    }
    return renderer;
  }
  *vsync = false;
  return CreateSoftwareRenderer(window);
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const WindowOptions& options, std::string* problem) {
  SetDesktopHints();
  // Video brings events with it. No joystick or sensor: with them, waiting for events would poll.
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    *problem = std::string("twofold: no display to open a window on (") + SDL_GetError() +
               "); run it in a desktop session, or use --headless --script FILE";
    return nullptr;
  }
  // Without a display SDL falls back to its offscreen driver and would run the game unseen; the
  // dummy and offscreen drivers count only when asked for by name (as the tests do).
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool headlessDriver =
      driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (headlessDriver && SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
    *problem =
        "twofold: no display to open a window on (no X11 or Wayland session was found); run it in a "
        "desktop session, or use --headless --script FILE";
    SDL_Quit();
    return nullptr;
  }
  int width = options.width;
  int height = options.height;
  if (!options.sizeChosen) FitToScreen(&width, &height);
  SDL_Window* window = SDL_CreateWindow("Twofold", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    *problem = std::string("twofold: the window could not be opened (") + SDL_GetError() + ")";
    SDL_Quit();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, 180, 240);
  bool vsync = false;
  SDL_Renderer* renderer = CreateRenderer(window, &vsync);
  if (renderer == nullptr) {
    *problem = std::string("twofold: no renderer could draw into the window (") + SDL_GetError() + ")";
    SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
  SDL_ShowWindow(window);
  return std::unique_ptr<DesktopWindow>(new DesktopWindow(window, renderer, vsync));
}

DesktopWindow::~DesktopWindow() {
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

Screen DesktopWindow::OutputScreen() const {
  int windowWidth = 0;
  int windowHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  Screen screen;
  if (SDL_GetRendererOutputSize(renderer_, &screen.width, &screen.height) != 0) {
    screen.width = windowWidth;
    screen.height = windowHeight;
  }
  if (windowWidth > 0 && screen.width > 0) {
    screen.density = static_cast<float>(screen.width) / static_cast<float>(windowWidth);
  }
  return screen;
}

void DesktopWindow::StopVsync() {
  SDL_RenderSetVSync(renderer_, 0);
  vsync_ = false;
}

}  // namespace twofold
