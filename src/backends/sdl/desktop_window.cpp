#include "backends/sdl/desktop_window.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "backends/sdl/cpu_gl.h"
#include "backends/sdl/window_icon.h"

namespace twofold {

void SetDesktopHints() {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, "Twofold");
  // The window's class and app id pair it with the installed desktop entry (its StartupWMClass
  // and its name) whatever the program file is called. SDL reads these from the environment
  // only; a value the player set stays.
  setenv("SDL_VIDEO_X11_WMCLASS", TWOFOLD_WINDOW_CLASS, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", TWOFOLD_APP_ID, 0);
}

namespace {

// Half the reference canvas (540 x 960): narrow enough to sit beside other windows, large enough
// for the board's text to stay legible.
constexpr int kMinimumWidth = 270;
constexpr int kMinimumHeight = 480;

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

SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window) {
  // Presented straight through the window system: no GL texture upload behind the window surface.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// Hardware first, with vsync on a display of about 60 Hz. Null when none could be made, when the
// display can only offer GL on the CPU, or when the renderer made rasterises on the CPU (then
// `cpuGl` is set and nothing is left of it but the threads its driver started, see Open).
SDL_Renderer* CreateAcceleratedRenderer(SDL_Window* window, bool* vsync, bool* cpuGl) {
  *vsync = false;
  *cpuGl = false;
  // A renderer the player chose through SDL_RENDER_DRIVER stays.
  const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  if (!chosen && DisplayOffersOnlyCpuGl(window)) return nullptr;
  // A software renderer claims vsync without waiting, so only a hardware one is asked for it.
  *vsync = DisplayNearSixtyHertz(window);
  Uint32 accelerated = SDL_RENDERER_ACCELERATED;
  if (*vsync) accelerated |= SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, accelerated);
  if (renderer == nullptr) {
    *vsync = false;
    return nullptr;
  }
  if (!chosen && RasterisesOnTheCpu(renderer)) {
    SDL_DestroyRenderer(renderer);
    *vsync = false;
    *cpuGl = true;
    return nullptr;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0) {
    const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    *vsync = *vsync && !software && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    if (software) SDL_RenderSetVSync(renderer, 0);
  }
  return renderer;
}

SDL_Window* CreateGameWindow(int width, int height) {
  SDL_Window* window = SDL_CreateWindow("Twofold", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (window == nullptr) return nullptr;
  // Told to the window manager; a smaller window the player asked for (or a small screen) lowers it.
  SDL_SetWindowMinimumSize(window, std::min(width, kMinimumWidth), std::min(height, kMinimumHeight));
  SetWindowIcon(window);
  return window;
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
  SDL_Window* window = CreateGameWindow(width, height);
  if (window == nullptr) {
    *problem = std::string("twofold: the window could not be opened (") + SDL_GetError() + ")";
    SDL_Quit();
    return nullptr;
  }
  bool vsync = false;
  bool cpuGl = false;
  SDL_Renderer* renderer = CreateAcceleratedRenderer(window, &vsync, &cpuGl);
  if (cpuGl) {
    // Mesa's CPU rasteriser keeps a thread per core and a shader-cache thread for as long as the
    // display connection lives, not only the GL context: the video starts over without GL.
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    window = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 ? CreateGameWindow(width, height) : nullptr;
    if (window == nullptr) {
      *problem = std::string("twofold: the window could not be opened again without OpenGL (") + SDL_GetError() + ")";
      SDL_Quit();
      return nullptr;
    }
  }
  if (renderer == nullptr) renderer = CreateSoftwareRenderer(window);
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
