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
#include "backends/web/page_log.h"
#include "engine/draw/canvas_mapping.h"
#include "engine/draw/draw_frame.h"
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
enum class InputKind : uint32_t { Down = 0, Move = 1, Up = 2, Cancel = 3, Escape = 4, Back = 5 };
struct InputRecord {
  uint32_t kind;
  int32_t pointer;  // the pointer's id, for Down, Move and Up
  float x;
  float y;
};

// When the page runs the next frame: at its next display frame, after `waitMs`, or only once
// input or a resize comes.
enum class Wake : uint32_t { NextFrame = 0, After = 1, OnInput = 2 };

// Laid out for the page, which reads it at these offsets (web/host/reactor.js).
struct FrameResult {
  uint32_t wake = 0;
  uint32_t quit = 0;  // 1: the game asked to quit (Escape or Back in the menu)
  double waitMs = 0.0;
  const uint32_t* drawList = nullptr;  // the draw list (draw_list.h), when there is something to draw
  uint32_t drawListBytes = 0;
};

class WebPlatform {
 public:
  WebPlatform(Page& page, const WebOptions& options, const CssScreen& screen);
  ~WebPlatform();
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
  // Another page of the site changed the storage.
  void StorageChanged();
  void SetOnline(bool online) { ads_.SetOffline(!online); }
  // The page lost its pixels: the next frame draws everything.
  void Redraw() { redraw_ = true; }

  const DrawFrame& ShownFrame() const { return shown_; }
  // Output pixels of the draw list into the page's CSS pixels.
  Vec2 CssFromOutput(Vec2 pixel) const;

 private:
  class App final : public AppControl {
   public:
    void Quit() override { quitRequested = true; }
    // A page is never in full screen of its own accord.
    void FullScreenOff() override {}
    bool quitRequested = false;
  };

  Vec2 OutputFromCss(Vec2 css) const;
  void Route(const InputRecord& record);
  Wake NextWake(double nowMs, double* waitMs);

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
  FramePacer pacer_{false};
  DrawFrame shown_;
  DrawListWriter drawList_;
  FrameResult result_;
  int unchangedFrames_ = 0;
  bool redraw_ = true;
  bool interstitialWasUp_ = false;
};

}  // namespace twofold
