// The page's module: the game on the browser backend, and the C interface the page calls
// (web/host/reactor.js). The page calls _initialize, checks interface_version, then calls start
// once, then frame for every frame it runs; the rest as their events come. The values both sides
// share are in backends/web/page_interface.h.

#include "page_module.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "assets/game_assets.h"
#include "backends/web/imported_page.h"
#include "backends/web/page_interface.h"
#include "backends/web/web_platform.h"
#include "boardscene/saved_run.h"
#include "engine/check.h"
#include "engine/run_snapshot.h"

#define TWOFOLD_PAGE_EXPORT(name) __attribute__((export_name(#name)))

namespace twofold {
namespace {

// The page reads and writes these at the offsets of page_interface.h.
namespace record = page::input_record;
static_assert(sizeof(InputRecord) == record::kBytes && offsetof(InputRecord, kind) == record::kKindOffset &&
              offsetof(InputRecord, pointer) == record::kPointerOffset &&
              offsetof(InputRecord, x) == record::kXOffset && offsetof(InputRecord, y) == record::kYOffset);
namespace result = page::frame_result;
static_assert(sizeof(FrameResult) == result::kBytes && offsetof(FrameResult, wake) == result::kWakeOffset &&
              offsetof(FrameResult, quit) == result::kQuitOffset &&
              offsetof(FrameResult, waitMs) == result::kWaitMsOffset &&
              offsetof(FrameResult, drawList) == result::kDrawListOffset &&
              offsetof(FrameResult, drawListBytes) == result::kDrawListBytesOffset &&
              offsetof(FrameResult, settled) == result::kSettledOffset);
// A longer text than the buffer holds arrives at its full capacity, which the reader refuses.
static_assert(page::run_text::kCapacity == kLargestRunSnapshot + 1);

// Events the page queues between two frames; more are handed over early with `input`.
constexpr int32_t kInputCapacity = record::kCapacity;

struct PageModule {
  ImportedPage page;
  std::unique_ptr<WebPlatform> platform;
  InputRecord input[kInputCapacity] = {};
  char runText[page::run_text::kCapacity] = {};
};

PageModule& Module() {
  static PageModule module;
  return module;
}

CssScreen ScreenOf(float width, float height, float density, float insetTop, float insetRight, float insetBottom,
                   float insetLeft) {
  CssScreen screen;
  screen.width = width;
  screen.height = height;
  screen.density = density;
  screen.insets = {.left = insetLeft, .top = insetTop, .right = insetRight, .bottom = insetBottom};
  return screen;
}

}  // namespace

WebPlatform& PagePlatform() {
  TWOFOLD_CHECK(Module().platform != nullptr, "the page called the game before start");
  return *Module().platform;
}

// C linkage: the page finds these by their export names.
extern "C" {

// The interface this module speaks (page_interface.h); the page refuses to start another.
TWOFOLD_PAGE_EXPORT(interface_version) int32_t twofold_interface_version() { return page::interface::kVersion; }

// The game begins in the menu, on the page's screen, or goes on with the run the page kept: then
// `runLength` bytes of run_text hold its snapshot (page_interface.h, run_text::kNone: there is
// none). `flags` are page_interface.h's start_flag bits: offline (the ad network fails every
// load), the player asked for less motion. The seed is seedHigh * 2^32 + seedLow. Returns a
// run_start answer; a snapshot that cannot be used is told of once, as a warning.
TWOFOLD_PAGE_EXPORT(start)
int32_t twofold_start(uint32_t seedHigh, uint32_t seedLow, uint32_t flags, float cssWidth, float cssHeight,
                      float density, float insetTop, float insetRight, float insetBottom, float insetLeft,
                      int32_t runLength) {
  PageModule& module = Module();
  TWOFOLD_CHECK(module.platform == nullptr, "the page started the game twice");
  TWOFOLD_CHECK(runLength == page::run_text::kNone || (runLength >= 0 && runLength <= page::run_text::kCapacity),
                "a kept run longer than the buffer that holds it");
  WebOptions options;
  options.seed = static_cast<uint64_t>(seedHigh) << 32 | seedLow;
  options.offline = (flags & page::start_flag::kOffline) != 0;
  options.reducedMotion = (flags & page::start_flag::kReducedMotion) != 0;
  module.platform = std::make_unique<WebPlatform>(
      module.page, options, ScreenOf(cssWidth, cssHeight, density, insetTop, insetRight, insetBottom, insetLeft));
  Engine& engine = module.platform->GetEngine();
  RegisterGameAssets(engine);
  if (runLength == page::run_text::kNone) {
    engine.LoadScene(kFirstScene);
    return page::run_start::kAtMenu;
  }
  Page& page = module.page;
  const bool restored = ResumeRunOrStartAtMenu(
      engine, std::string_view(module.runText, static_cast<size_t>(runLength)), [&page](std::string_view why) {
        page.Log(Page::LogLevel::Warning,
                 "the run kept in this tab cannot be used (" + std::string(why) + "); the game starts at the menu");
      });
  return restored ? page::run_start::kRestored : page::run_start::kRefused;
}

// The buffer of page_interface.h's run_text: a kept run for start, the run's snapshot after
// run_snapshot.
TWOFOLD_PAGE_EXPORT(run_text) char* twofold_run_text() { return Module().runText; }

// Between frames: writes the run's snapshot into run_text and returns its length, or 0 while there
// is no run to keep (before the first scene, or while one is being left).
TWOFOLD_PAGE_EXPORT(run_snapshot) int32_t twofold_run_snapshot() {
  std::string why;
  const std::optional<std::string> text = WriteRunSnapshot(PagePlatform().GetEngine(), &why);
  if (!text) return 0;
  TWOFOLD_CHECK(text->size() <= kLargestRunSnapshot, "the run's snapshot came out longer than any snapshot is");
  text->copy(Module().runText, text->size());
  return static_cast<int32_t>(text->size());
}

// Where the page writes the events of the next frame (InputRecord), and how many fit.
TWOFOLD_PAGE_EXPORT(input_buffer) InputRecord* twofold_input_buffer() { return Module().input; }
TWOFOLD_PAGE_EXPORT(input_capacity) int32_t twofold_input_capacity() { return kInputCapacity; }

// The first `count` records of the buffer, handed over before the frame (the buffer is full).
TWOFOLD_PAGE_EXPORT(input) void twofold_input(int32_t count) {
  TWOFOLD_CHECK(count >= 0 && count <= kInputCapacity, "more input records than the buffer holds");
  PagePlatform().Input(Module().input, count);
}

// One frame at `nowMs` (performance.now()) after the first `inputCount` records of the buffer.
TWOFOLD_PAGE_EXPORT(frame) const FrameResult* twofold_frame(double nowMs, int32_t inputCount) {
  twofold_input(inputCount);
  return &PagePlatform().Frame(nowMs);
}

TWOFOLD_PAGE_EXPORT(resize)
void twofold_resize(float cssWidth, float cssHeight, float density, float insetTop, float insetRight, float insetBottom,
                    float insetLeft) {
  PagePlatform().Resize(ScreenOf(cssWidth, cssHeight, density, insetTop, insetRight, insetBottom, insetLeft));
}

// The page went out of sight after the first `inputCount` records of the buffer.
TWOFOLD_PAGE_EXPORT(hidden) void twofold_hidden(int32_t inputCount) {
  twofold_input(inputCount);
  PagePlatform().Hidden();
}
TWOFOLD_PAGE_EXPORT(shown) void twofold_shown() { PagePlatform().Shown(); }
TWOFOLD_PAGE_EXPORT(storage_changed) void twofold_storage_changed() { PagePlatform().StorageChanged(); }
TWOFOLD_PAGE_EXPORT(set_online) void twofold_set_online(int32_t online) { PagePlatform().SetOnline(online != 0); }
TWOFOLD_PAGE_EXPORT(redraw) void twofold_redraw() { PagePlatform().Redraw(); }
}  // extern "C"

}  // namespace twofold
