#include "assets/screen_session.h"

#include "assets/game_assets.h"
#include "engine/draw/touch_tracker.h"
#include "fixtures/board_fixtures.h"

namespace twofold {

namespace {
constexpr FingerId kFinger{1, 1};
}  // namespace

ScreenSession::ScreenSession(const Screen& screen) : screen_(screen) { RegisterGameAssets(engine_); }

void ScreenSession::RunFrames(int count) {
  for (int i = 0; i < count; ++i) {
    now_ += std::chrono::milliseconds(16);
    GiveNextFrame(router_.Touches(), engine_);
    engine_.RunFrame(1.0f / 60.0f);
  }
}

DrawFrame ScreenSession::Shown() { return BuildDrawFrame(engine_, screen_, &ads_); }

void ScreenSession::Tap(Vec2 pixel) {
  const DrawFrame shown = Shown();
  router_.Down(kFinger, pixel, shown, ads_);
  router_.Up(kFinger, pixel, shown, ads_);
  RunFrames(2);
}

void ScreenSession::Swipe(Vec2 from, Vec2 to) {
  router_.Down(kFinger, from, Shown(), ads_);
  RunFrames(1);
  router_.Move(kFinger, to, Shown(), ads_);
  RunFrames(1);
  router_.Up(kFinger, to, Shown(), ads_);
  RunFrames(1);
}

void ScreenSession::Settle() {
  for (int i = 0; i < 600; ++i) {
    const BoardController* board = FindBoard(engine_);
    if (board == nullptr || board->Settled()) return;
    RunFrames(1);
  }
}

}  // namespace twofold
