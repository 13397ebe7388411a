/*
 * Passes a scene test's taps, swipes and keys to the touch router and runs frames through the
 * frame driver. Each frame calls back into BeginFrame, which advances the clock the ads read.
 * Input is judged against the last frame run, while Shown builds a picture from the engine's
 * present state.
 */
#include "assets/screen_session.h"

#include "assets/game_assets.h"
#include "fixtures/board_fixtures.h"

namespace twofold {

namespace {
constexpr FingerId kFinger{1, 1};
constexpr double kFrameSeconds = 1.0 / 60.0;
}  // namespace

ScreenSession::ScreenSession(const Screen& screen, uint64_t seed, std::chrono::milliseconds adsLoadIn)
    : screen_(screen), random_(seed), ads_({adsLoadIn, false}, [this] { return now_; }) {
  RegisterGameAssets(engine_);
}

double ScreenSession::BeginFrame() {
  // Sixty frames give the game one second but this clock only 960 ms.
  now_ += std::chrono::milliseconds(16);
  return kFrameSeconds;
}

void ScreenSession::RunFrames(int count) {
  for (int i = 0; i < count; ++i) driver_.Frame({.drawAlways = false, .sleepAllowed = false});
}

DrawFrame ScreenSession::Shown() { return BuildDrawFrame(engine_, screen_, &ads_); }

void ScreenSession::Tap(Vec2 pixel) {
  router_.Down(kFinger, pixel, OnScreen(), ads_);
  router_.Up(kFinger, pixel, OnScreen(), ads_);
  RunFrames(2);
}

void ScreenSession::Swipe(Vec2 from, Vec2 to) {
  router_.Down(kFinger, from, OnScreen(), ads_);
  RunFrames(1);
  router_.Move(kFinger, to, OnScreen(), ads_);
  RunFrames(1);
  router_.Up(kFinger, to, OnScreen(), ads_);
  RunFrames(1);
}

void ScreenSession::Key(GameKey key) { router_.Key(key, OnScreen(), ads_); }

void ScreenSession::Back() { router_.Back(ads_); }

void ScreenSession::Settle() {
  // Returning does not prove the board is at rest: the 600 frames may run out first.
  for (int i = 0; i < 600; ++i) {
    const BoardController* board = FindBoard(engine_);
    if (board == nullptr || board->Settled()) return;
    RunFrames(1);
  }
}

}  // namespace twofold
