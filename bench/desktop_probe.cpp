// Drives the real desktop backend for the figures that the command line cannot reach.
//   slide FRAMES   - a 4x4 board kept moving by swipes made of SDL finger events, on the frame
//                    clock of a script run; prints the process CPU time per frame of the frames
//                    in which tiles slid or grew.
//   idle-board     - the player's loop on a 4x4 board, entered by a tap on its menu button;
//                    prints "ready" once the board waits for input, then sleeps as the game does
//                    until it is told to quit (SIGTERM).

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "assets/game_assets.h"
#include "backends/sdl/desktop_platform.h"
#include "backends/sqlite_store/open_preferences.h"
#include "board/board.h"
#include "fixtures/board_fixtures.h"

namespace twofold {
namespace {

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void PushFinger(DesktopPlatform& platform, Uint32 type, Vec2 pixel) {
  const DrawFrame& shown = platform.ShownFrame();
  SDL_Event event{};
  event.type = type;
  event.tfinger.touchId = 7;
  event.tfinger.fingerId = 1;
  event.tfinger.x = pixel.x / static_cast<float>(shown.outputWidth);
  event.tfinger.y = pixel.y / static_cast<float>(shown.outputHeight);
  event.tfinger.windowID = SDL_GetWindowID(platform.Window());
  SDL_PushEvent(&event);
}

bool Tap(DesktopPlatform& platform, const char* operation) {
  const std::optional<Vec2> point = platform.TapPoint(operation);
  if (!point) return false;
  PushFinger(platform, SDL_FINGERDOWN, *point);
  PushFinger(platform, SDL_FINGERUP, *point);
  return true;
}

bool Settled(Engine& engine) {
  Board* board = FindBoard(engine);
  return board != nullptr && board->numberOfCoroutinesRuning == 0 && board->state == Board::State::WaitingForInput;
}

// Opens the board from the menu the way a player does, and waits until it takes input.
bool EnterBoard(DesktopPlatform& platform, int frameLimit) {
  for (int i = 0; i < frameLimit; ++i) {
    platform.Frame();
    if (i == 2 && !Tap(platform, "GamePlayer4x4")) return false;
    if (Settled(platform.GetEngine())) return true;
  }
  return false;
}

// A window on the menu, then on a 4x4 board that takes input; empty after a message on failure.
std::unique_ptr<DesktopPlatform> OpenOnBoard(Preferences& prefs, DesktopOptions options) {
  options.window = WindowOptions{540, 960, true};
  std::string problem;
  std::unique_ptr<DesktopPlatform> platform = DesktopPlatform::Open(prefs, options, &problem);
  if (!platform) {
    std::fprintf(stderr, "desktop_probe: %s\n", problem.c_str());
    return nullptr;
  }
  RegisterGameAssets(platform->GetEngine(), AdSettings::Defaults());
  platform->GetEngine().LoadScene(kFirstScene);
  if (!EnterBoard(*platform, 600)) {
    std::fprintf(stderr, "desktop_probe: the 4x4 board did not open\n");
    return nullptr;
  }
  return platform;
}

int Slide(int frames) {
  std::unique_ptr<Preferences> prefs = OpenPreferences("");
  DesktopOptions options;
  options.seed = 11;
  options.scripted = true;
  std::unique_ptr<DesktopPlatform> platform = OpenOnBoard(*prefs, options);
  if (!platform) return 1;
  const Vec2 directions[] = {{-90, 0}, {0, 90}, {90, 0}, {0, 90}};
  int swipes = 0;
  int animated = 0;
  int inputFrames = 0;  // a swipe's began and ended frames are still to come
  double cpu = 0.0;
  for (int i = 0; i < frames * 4 && animated < frames; ++i) {
    Engine& engine = platform->GetEngine();
    Board* board = FindBoard(engine);
    if (inputFrames > 0) {
      --inputFrames;
    } else if (board != nullptr && board->state == Board::State::GameOver) {
      Tap(*platform, "_PlayAgain");
      inputFrames = 3;
    } else if (Settled(engine) && !engine.Scheduler().HasWaitingTasks()) {
      inputFrames = 2;
      const Vec2 start{270.0f, 480.0f};
      PushFinger(*platform, SDL_FINGERDOWN, start);
      PushFinger(*platform, SDL_FINGERUP, start + directions[swipes++ % 4]);
    }
    const bool moving = engine.Scheduler().HasWaitingTasks();
    const double before = ProcessCpuSeconds();
    platform->Frame();
    if (moving) {
      cpu += ProcessCpuSeconds() - before;
      ++animated;
    }
  }
  std::printf("slide: %d swipes, %d animated frames, %.3f ms CPU per animated frame\n", swipes, animated,
              animated > 0 ? cpu * 1000.0 / animated : 0.0);
  return animated > 0 ? 0 : 1;
}

int IdleBoard() {
  std::unique_ptr<Preferences> prefs = OpenPreferences("");
  std::unique_ptr<DesktopPlatform> platform = OpenOnBoard(*prefs, DesktopOptions{});
  if (!platform) return 1;
  std::printf("ready\n");
  std::fflush(stdout);
  platform->Run();
  return 0;
}

}  // namespace
}  // namespace twofold

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "slide" && argc == 3) return twofold::Slide(std::atoi(argv[2]));
  if (mode == "idle-board" && argc == 2) return twofold::IdleBoard();
  std::fprintf(stderr, "usage: desktop_probe slide FRAMES | desktop_probe idle-board\n");
  return 2;
}
