#pragma once

// The whole game on one screen, driven as a backend drives it: the touch router takes fingers and
// keys against the frame on screen, and each frame runs through the frame driver every backend
// runs. The stand-in ad network runs on the session's own clock, which each frame moves on by 16 ms.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

#include "backends/headless/recording_services.h"
#include "backends/standin_ads/standin_ad_network.h"
#include "engine/draw/canvas_mapping.h"
#include "engine/draw/draw_frame.h"
#include "engine/draw/frame_driver.h"
#include "engine/draw/game_keys.h"
#include "engine/draw/touch_router.h"
#include "engine/engine.h"
#include "engine/memory_store.h"
#include "engine/shared_random.h"

namespace twofold {

// A screen the scene tests run on, listed and printed by its name.
struct ScreenCase {
  const char* name;
  Screen screen;
  friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
};

// Names each instantiated test after its case's `name`.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return std::string(info.param.name);
  }
};

class ScreenSession : private FrameBackend {
 public:
  // The game's assets registered; no scene is loaded yet. The game's random numbers come from
  // `seed` unless queued; the stand-in network's ads load `adsLoadIn` after they are asked for.
  explicit ScreenSession(const Screen& screen, uint64_t seed = 5,
                         std::chrono::milliseconds adsLoadIn = std::chrono::milliseconds(1500));

  const Screen& TheScreen() const { return screen_; }
  Engine& GetEngine() { return engine_; }
  void RunFrames(int count);
  // What the screen would show if it were drawn now.
  DrawFrame Shown();
  // What the last frame put on screen, with the focus ring: what a backend judges fingers and keys
  // against.
  const DrawFrame& OnScreen() const { return driver_.Shown(); }
  // A finger down and up at `pixel` on the frame on screen, then the two frames that follow it.
  void Tap(Vec2 pixel);
  // A finger put down at `from`, drawn to `to` in the next frame and lifted in the one after.
  void Swipe(Vec2 from, Vec2 to);
  // A key as the desktop hands it over between frames; no frame runs.
  void Key(GameKey key);
  // Escape or Back, likewise.
  void Back();
  // Frames until the board on screen is at rest (at most ten seconds of them).
  void Settle();

 protected:
  Screen screen_;
  MemoryPreferences prefs_;
  RecordingAudio audio_;
  ScriptedRandom random_;
  RecordingLog log_;
  HeadlessApp app_;
  AdClock::time_point now_{};
  // Declared before the engine: the game's ads live in the engine and need the network.
  StandinAdNetwork ads_;
  Engine engine_{Services{&prefs_, &audio_, &random_, &log_, &app_, &ads_}};
  TouchRouter router_;

 private:
  double BeginFrame() override;
  AdClock::time_point AdNow() override { return now_; }
  Screen OutputScreen() override { return screen_; }
  PixelRect Reach(const DrawCommand& command) override { return command.rect; }
  void Present(const DrawFrame&, const Damage&) override {}
  void Wait(const FrameEnd&) override {}

  FrameDriver driver_{engine_, ads_, router_, *this};
};

}  // namespace twofold
