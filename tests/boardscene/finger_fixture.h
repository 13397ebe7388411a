#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "boardscene/navigation_fixture.h"
#include "engine/draw/ad_overlay.h"
#include "engine/draw/draw_frame.h"
#include "engine/draw/hit_test.h"
#include "engine/draw/touch_router.h"

namespace twofold::testing {

// No ads on screen: the game's taps are the only ones.
class NoAdsOnScreen final : public AdOverlay {
 public:
  bool BannerVisible() override { return false; }
  int BannerHeightPixels(const CanvasLayout&) const override { return 0; }
  bool InterstitialShowing() const override { return false; }
  void CloseInterstitial() override {}
  std::optional<AdClock::time_point> NextDue() const override { return std::nullopt; }
};

// A player's finger on the real scenes: events go through the touch router against the frame on
// screen, every frame gets its input and tap as the desktop loop hands them over, and the frame
// is drawn again after it ran. Points are output pixels of a 540 x 960 window, y down, as a mouse
// reports them.
class FingerTest : public NavigationTest {
 public:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  void Frames(int count = 1) {
    for (int i = 0; i < count; ++i) {
      GiveNextFrame(router.Touches(), engine());
      engine().RunFrame(platform().FrameSeconds());
      Redraw();
    }
  }
  void Redraw() { shown = BuildDrawFrame(engine(), kWidth, kHeight, &ads, router.Touches().HeldButton()); }
  BoardController& LoadWith(std::string_view scene, std::string_view rows) {
    BoardController& board = harness.LoadWith(scene, rows);
    Redraw();
    return board;
  }

  void Down(Vec2 pixel) { router.Down(kFinger, pixel, shown, ads); }
  void Move(Vec2 pixel) { router.Move(kFinger, pixel, shown, ads); }
  void Up(Vec2 pixel) { router.Up(kFinger, pixel, shown, ads); }
  // A finger that goes down, wanders along `path` and comes up at its last point, one frame a
  // step, then frames until nothing of it is left to hand on.
  void Gesture(const std::vector<Vec2>& path) {
    Down(path.front());
    Frames();
    for (size_t i = 1; i < path.size(); ++i) {
      Move(path[i]);
      Frames();
    }
    Up(path.back());
    Frames(2);
  }
  // A swipe across the middle of the board.
  void SwipeOnBoard(Vec2 delta) {
    const Vec2 start{270.0f, 560.0f};
    Gesture({start, start + delta * 0.5f, start + delta});
  }
  // Escape through the router, in the next frame; the ad chance, if any, draws `adDraw`.
  void EscapeKey(int adDraw = 3) {
    if (AdmobManager::instance) harness.Random().QueueInt(adDraw);
    router.Back(ads);
    Frames();
  }
  void SettleBoard() {
    for (int i = 0; i < 10000 && !harness.Controller().Settled(); ++i) Frames();
    ASSERT_TRUE(harness.Controller().Settled());
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const DrawCommand& command : shown.commands) {
      if (command.kind == DrawKind::Text) texts.push_back(command.text);
    }
    return texts;
  }
  const DrawCommand* TextCommand(std::string_view text) const {
    for (const DrawCommand& command : shown.commands) {
      if (command.kind == DrawKind::Text && command.text == text) return &command;
    }
    return nullptr;
  }
  std::string OperationAt(Vec2 pixel) const {
    const Ref<Button> button = ButtonAt(shown, pixel);
    return button ? button->Operation() : "none";
  }

  static constexpr FingerId kFinger{1, 0};
  NoAdsOnScreen ads;
  DrawFrame shown;
  TouchRouter router;
};

// Where things are in the 540 x 960 window (y down).
namespace window {
inline constexpr Vec2 kHome{72.0f, 204.0f};
inline constexpr Vec2 kRestart{204.0f, 204.0f};
inline constexpr Vec2 kUndo{336.0f, 204.0f};
// The left and right buttons of the home and reset panels' card.
inline constexpr Vec2 kCardLeft{170.0f, 520.0f};
inline constexpr Vec2 kCardRight{370.0f, 520.0f};
// The game-over card's four buttons (the point on Play again lies over the top bar's Restart too).
inline constexpr Vec2 kPlayAgain{150.0f, 206.0f};
inline constexpr Vec2 kHomeOnCard{229.0f, 206.0f};
inline constexpr Vec2 kUndoLast{347.0f, 206.0f};
inline constexpr Vec2 kSoundOnCard{465.0f, 206.0f};
}  // namespace window

}  // namespace twofold::testing
