#pragma once

// The engine in a browser page: the page hands it time, input and its screen, and draws the draw
// list that each frame leaves behind.
//   WebOptions, CssScreen     - how the page started the game, and its screen in CSS pixels
//   InputRecord               - one queued pointer or key event, as the page writes it
//   FrameResult               - what a frame tells the page: the draw list and when to come back
//   WebPlatform               - owns the services and the engine; runs frames

#include <cstdint>
#include <memory>

#include "backends/standin_ads/standin_ad_network.h"
#include "backends/web/browser_store.h"
#include "backends/web/draw_list.h"
#include "backends/web/page.h"
#include "backends/web/page_audio.h"
#include "backends/web/page_interface.h"
#include "backends/web/page_log.h"
#include "engine/draw/canvas_mapping.h"
#include "engine/draw/draw_frame.h"
#include "engine/draw/frame_driver.h"
#include "engine/draw/frame_pacer.h"
#include "engine/draw/touch_router.h"
#include "engine/engine.h"
#include "engine/held_write_preferences.h"
#include "engine/shared_random.h"

namespace twofold {

struct WebOptions {
  uint64_t seed = 0;
  bool offline = false;
  // The player asked the phone for less motion.
  bool reducedMotion = false;
};

// The page's screen as it measures it, in CSS pixels.
struct CssScreen {
  float width = 0.0f;
  float height = 0.0f;
  // Device pixels per CSS pixel.
  float density = 1.0f;
  // The safe-area insets (a notch, the home indicator).
  ScreenInsets insets;
};

// Positions in the page's CSS pixels from the top-left corner of the canvas.
enum class InputKind : uint32_t {
  Down = page::input_kind::kDown,
  Move = page::input_kind::kMove,
  Up = page::input_kind::kUp,
  Cancel = page::input_kind::kCancel,
  Escape = page::input_kind::kEscape,
  Back = page::input_kind::kBack,
};
struct InputRecord {
  uint32_t kind;
  int32_t pointer;  // the pointer's id, for Down, Move and Up
  float x;
  float y;
};

// When the page runs the next frame: at its next display frame, after `waitMs`, or only once
// input or a resize comes.
enum class Wake : uint32_t {
  NextFrame = page::wake::kNextFrame,
  After = page::wake::kAfter,
  OnInput = page::wake::kOnInput,
};

// Laid out for the page as page_interface.h says (frame_result), checked in the page module.
struct FrameResult {
  uint32_t wake = 0;
  uint32_t quit = 0;  // 1: the game asked to quit (Escape or Back in the menu)
  double waitMs = 0.0;
  const uint32_t* drawList = nullptr;  // the draw list (draw_list.h), when there is something to draw
  uint32_t drawListBytes = 0;
  uint32_t settled = 0;  // 1: a settled point came (Engine::AfterFrame); the page keeps the run now
};

class WebPlatform final : private FrameBackend {
 public:
  WebPlatform(Page& page, const WebOptions& options, const CssScreen& screen);
  ~WebPlatform() override;
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  Engine& GetEngine() { return *engine_; }
  StandinAdNetwork& Ads() { return ads_; }
  const WebOptions& Options() const { return options_; }

  // The page's screen changed; it has cleared its pixels, so the next frame draws everything.
  void Resize(const CssScreen& screen);
  // Pointer and key events in the order they came, judged against the picture on the page.
  void Input(const InputRecord* records, int count);
  // One frame at `nowMs` on the page's clock.
  const FrameResult& Frame(double nowMs);
  // The page went out of sight (hidden, or the window lost focus): the touch ends without
  // reaching the game, and a held store write gets one more try.
  void Hidden();
  // The page is in sight again: held store writes are tried now and quickly again.
  void Shown();
  // Another page of the site changed the storage.
  void StorageChanged();
  void SetOnline(bool online) { ads_.SetOffline(!online); }
  // The page lost its pixels: the next frame draws everything.
  void Redraw() { driver_->RequestRedraw(); }

  const DrawFrame& ShownFrame() const { return driver_->Shown(); }
  // Output pixels of the draw list into the page's CSS pixels.
  Vec2 CssFromOutput(Vec2 pixel) const;

 private:
  class App final : public AppControl {
   public:
    explicit App(Page& page) : page_(&page) {}
    void Quit() override { quitRequested = true; }
    // A page is never in full screen of its own accord.
    void FullScreenOff() override {}
    void Buzz(int milliseconds) override { page_->Buzz(milliseconds); }
    bool quitRequested = false;

   private:
    Page* page_;
  };

  Vec2 OutputFromCss(Vec2 css) const;
  void Route(const InputRecord& record);

  // What the frame driver asks of the page.
  double BeginFrame() override { return pacer_.BeginFrame(nowMs_ / 1000.0); }
  AdClock::time_point AdNow() override;
  Screen OutputScreen() override;
  PixelRect Reach(const DrawCommand& command) override { return CommandReach(command); }
  void Present(const DrawFrame& next, const Damage& change) override;
  void Wait(const FrameEnd& end) override;

  WebOptions options_;
  CssScreen screen_;
  BrowserStore* store_;  // owned by prefs_
  HeldWritePreferences prefs_;
  PageAudio audio_;
  SharedRandom random_;
  PageLog log_;
  App app_;
  StandinAdNetwork ads_;
  std::unique_ptr<Engine> engine_;

  TouchRouter router_;
  std::unique_ptr<FrameDriver> driver_;
  FramePacer pacer_{false};
  DrawListWriter drawList_;
  double nowMs_ = 0.0;  // the frame now running began then
  FrameResult result_;
};

}  // namespace twofold
