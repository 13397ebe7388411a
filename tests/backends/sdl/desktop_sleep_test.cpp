// The desktop loop's sleep decision with the game's own kind of motion: a frame task that moves an
// object by the frame time, as a slide does, in a window on SDL's dummy drivers.
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "backends/sdl/desktop_platform.h"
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

// Slides its object to the right by the frame time, without end.
class TimedSlide final : public Component {
 protected:
  void OnFirstFrame() override { Tasks().Start(Slide()); }

 private:
  FrameTask Slide() {
    for (;;) {
      const Vec3 at = Object().LocalPosition();
      Object().SetLocalPosition({at.x + GetEngine().FrameTime() * 60.0f, at.y, at.z});
      co_await NextFrame();
    }
  }
};

class DesktopSleepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_RENDER_DRIVER", "software", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    DesktopOptions options;
    options.window = WindowOptions{270, 480, true};
    options.ads.offline = true;
    std::string problem;
    platform = DesktopPlatform::Open(store, options, &problem);
    ASSERT_NE(platform, nullptr) << problem;
    SceneObject& canvas = platform->GetEngine().CreateObject("Canvas");
    canvas.Add<CanvasSpace>();
    SceneObject& tile = canvas.CreateChild("Tile");
    tile.SetLocalPosition({60.0f, 200.0f, 0.0f});
    tile.Add<RoundedRect>(Vec2{50.0f, 50.0f}, Color{238, 228, 218}, 6.0f);
    tile.Add<TimedSlide>();
  }

  // Frames until the loop would block, at most `limit`; -1 when it never would.
  int FramesUntilAsleep(int limit = 10) {
    for (int i = 1; i <= limit; ++i) {
      platform->Frame();
      if (platform->NextSleep().sleep) return i;
    }
    return -1;
  }

  NoStore store;
  std::unique_ptr<DesktopPlatform> platform;
};

TEST_F(DesktopSleepTest, AFrozenSlideUnderAPausedTimeScaleLetsTheLoopSleepAfterTwoStillFrames) {
  EXPECT_EQ(FramesUntilAsleep(), -1) << "a slide that moves keeps frames coming";
  platform->GetEngine().SetTimeScale(0.0f);
  EXPECT_EQ(FramesUntilAsleep(), kUnchangedFramesBeforeSleep);
  EXPECT_GT(platform->GetEngine().Scheduler().LiveCount(), 0) << "the slide is frozen, not ended";
  const float frozenAt = platform->GetEngine().Find("Tile")->LocalPosition().x;

  platform->GetEngine().SetTimeScale(1.0f);
  EXPECT_FALSE(platform->NextSleep().sleep) << "the slide moves again at once";
  EXPECT_EQ(FramesUntilAsleep(3), -1);
  EXPECT_GT(platform->GetEngine().Find("Tile")->LocalPosition().x, frozenAt);
}

}  // namespace
}  // namespace twofold
