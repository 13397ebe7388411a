// The desktop loop's sleep decision with the game's own kind of motion: a frame task that moves an
// object by the frame time, as a slide does, in a window on SDL's dummy drivers.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backends/sdl/desktop_platform.h"
#include "engine/draw/sleep_rule.h"
#include "engine/drawables.h"
#include "engine/layout.h"

namespace twofold {
namespace {

class NoStore final : public Preferences {
 public:
  bool HasKey(std::string_view) override { return false; }
  std::optional<int32_t> GetInt(std::string_view) override { return std::nullopt; }
  bool SetInt(std::string_view, int32_t) override { return true; }
  bool RaiseInt(std::string_view, int32_t) override { return true; }
};

// Slides its object to the right by the frame time, without end, and freezes time itself after
// `framesBeforePause` frames; counts the frames that run after that.
class TimedSlide final : public Component {
 public:
  int framesBeforePause = 5;
  int framesPaused = 0;

 protected:
  void OnFirstFrame() override { Tasks().Start(Slide()); }
  void EveryFrame() override {
    if (framesBeforePause > 0 && --framesBeforePause == 0) {
      GetEngine().SetTimeScale(0.0f);
    } else if (framesBeforePause == 0) {
      ++framesPaused;
    }
  }

 private:
  FrameTask Slide() {
    for (;;) {
      const Vec3 at = Object().LocalPosition();
      Object().SetLocalPosition({at.x + GetEngine().FrameTime() * 600.0f, at.y, at.z});
      co_await NextFrame();
    }
  }
};

Uint32 PushQuit(Uint32 /*interval*/, void* /*unused*/) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  return 0;
}

TEST(DesktopSleepTest, APlayersLoopSleepsUnderAFrozenSlideAfterTwoStillFrames) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_setenv("SDL_RENDER_DRIVER", "software", 1);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  NoStore store;
  DesktopOptions options;
  options.window = WindowOptions{270, 480, true};
  options.ads.offline = true;
  std::string problem;
  std::unique_ptr<DesktopPlatform> platform = DesktopPlatform::Open(store, options, &problem);
  ASSERT_NE(platform, nullptr) << problem;
  SceneObject& canvas = platform->GetEngine().CreateObject("Canvas");
  canvas.Add<CanvasSpace>();
  SceneObject& tile = canvas.CreateChild("Tile");
  tile.SetLocalPosition({60.0f, 200.0f, 0.0f});
  tile.Add<RoundedRect>(Vec2{50.0f, 50.0f}, Color{238, 228, 218}, 6.0f);
  TimedSlide& slide = tile.Add<TimedSlide>();

  // The quit ends the run; a loop that kept running frames under the frozen slide would have run
  // dozens by then (before the audio device's quiet time wakes it).
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0) << SDL_GetError();
  const SDL_TimerID timer = SDL_AddTimer(1000, PushQuit, nullptr);
  ASSERT_NE(timer, 0) << SDL_GetError();
  platform->Run();
  SDL_RemoveTimer(timer);

  EXPECT_EQ(slide.framesBeforePause, 0);
  EXPECT_GT(platform->GetEngine().Scheduler().LiveCount(), 0) << "the slide is frozen, not ended";
  // The still frames the rule waits for, then the frame that takes the quit.
  EXPECT_EQ(slide.framesPaused, kUnchangedFramesBeforeSleep + 1);
}

}  // namespace
}  // namespace twofold
