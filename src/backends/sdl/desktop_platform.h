#pragma once

// The engine on the desktop: a window, its renderer, the audio device, the stand-in ad network, and the
// frame loop that paces, draws and sleeps.
//   DesktopOptions    - window, ads, seed, and whether a script drives the run
//   DesktopPlatform   - owns the pieces and the engine; runs frames

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backends/sdl/desktop_audio.h"
#include "backends/sdl/desktop_services.h"
#include "backends/sdl/desktop_window.h"
#include "backends/sdl/event_router.h"
#include "backends/sdl/frame_renderer.h"
#include "backends/sdl/text_cache.h"
#include "backends/standin_ads/standin_ad_network.h"
#include "engine/draw/draw_frame.h"
#include "engine/draw/frame_driver.h"
#include "engine/draw/frame_pacer.h"
#include "engine/engine.h"
#include "engine/shared_random.h"

namespace twofold {

struct DesktopOptions {
  WindowOptions window;
  StandinAdOptions ads;
  std::optional<uint64_t> seed;  // the program always passes one; without, the same draws every run
  // A script drives the run: every frame lasts exactly one interval of game time and of the ad
  // network's clock, and the loop never waits, so runs repeat exactly.
  bool scripted = false;
};

class DesktopPlatform final : private FrameBackend {
 public:
  // Empty with `problem` (one sentence for the player) when there is no display or no font.
  static std::unique_ptr<DesktopPlatform> Open(Preferences& preferences, const DesktopOptions& options,
                                               std::string* problem);
  ~DesktopPlatform() override;
  DesktopPlatform(const DesktopPlatform&) = delete;
  DesktopPlatform& operator=(const DesktopPlatform&) = delete;

  Engine& GetEngine() { return *engine_; }
  StandinAdNetwork& Ads() { return ads_; }
  SDL_Window* Window() const { return window_->Window(); }
  StdoutLog& Log() { return log_; }
  // Scripted runs: the game time and ad-clock time each following frame lasts.
  void SetScriptFrameTime(float seconds) { scriptFrameSeconds_ = seconds; }

  // The player's loop, until the game or the window asks to quit. Asleep while nothing can change.
  void Run();
  // Exactly `count` frames at the normal pace, never asleep; with a path, a PNG of the last frame.
  bool RunFrames(int count, const std::string& screenshotPath, std::string* problem);
  // One frame: events, input, the engine's frame, drawing and presenting; paced unless scripted.
  void Frame();
  bool QuitRequested() const { return app_.QuitRequested() || events_.QuitRequested(); }

  // A PNG of the frame last drawn, read back before any present.
  bool SaveScreenshot(const std::string& path, std::string* problem);
  const DrawFrame& ShownFrame() const { return driver_->Shown(); }
  // Output pixels (y down) where a tap reaches the shown button bound to `operation`: the middle
  // of its area, or, when something lies over the middle, another point of it that is free.
  std::optional<Vec2> TapPoint(std::string_view operation) const;

 private:
  DesktopPlatform(Preferences& preferences, const DesktopOptions& options, std::unique_ptr<DesktopWindow> window,
                  std::unique_ptr<TextCache> text);
  // A PNG asked of a frame: the frame is drawn whatever changed, then written to `path`.
  struct Shot {
    std::string path;
    bool saved = false;
    std::string problem;  // why it was not saved
  };
  // Runs one frame through the frame driver; true when it presented a picture.
  bool StepFrame(bool sleepAllowed, bool keepPace, Shot* shot = nullptr);
  void KeepPace(bool presented);
  double Now() const;

  // What the frame driver asks of the desktop.
  double BeginFrame() override;
  AdClock::time_point AdNow() override { return AdClock::now(); }
  Screen OutputScreen() override { return window_->OutputScreen(); }
  PixelRect Reach(const DrawCommand& command) override { return renderer_.Reach(command); }
  void Present(const DrawFrame& next, const Damage& change) override;
  // The audio device is closed once quiet for a while: the loop wakes for that too.
  std::optional<double> SecondsUntilOwnDue() override { return audio_.SecondsUntilDue(); }
  void Wait(const FrameEnd& end) override;

  DesktopOptions options_;
  std::unique_ptr<DesktopWindow> window_;
  std::unique_ptr<TextCache> text_;
  FrameRenderer renderer_;
  DesktopAudio audio_;
  SharedRandom random_;
  StdoutLog log_;
  DesktopApp app_;
  AdClock::time_point scriptClock_;
  float scriptFrameSeconds_ = static_cast<float>(FramePacer::kInterval);
  StandinAdNetwork ads_;
  std::unique_ptr<Engine> engine_;

  std::unique_ptr<FrameDriver> driver_;
  EventRouter events_;
  FramePacer pacer_;
  // How the frame now running ends: paced, and with a screenshot to take.
  bool keepPace_ = false;
  Shot* shot_ = nullptr;
  uint64_t performanceFrequency_;
};

}  // namespace twofold
