// The page's module: the game on the browser backend, and the C interface the page calls
// (web/host/reactor.js). The page calls _initialize, checks interface_version, then calls start
// once, then frame for every frame it runs; the rest as their events come. The values both sides
// share are in backends/web/page_interface.h.

#include "page_module.h"

#include <cstddef>
#include <cstdint>
#include <memory>

#include "assets/game_assets.h"
#include "backends/web/imported_page.h"
#include "backends/web/page_interface.h"
#include "backends/web/web_platform.h"
#include "engine/check.h"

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
              offsetof(FrameResult, drawListBytes) == result::kDrawListBytesOffset);

// Events the page queues between two frames; more are handed over early with `input`.
constexpr int32_t kInputCapacity = record::kCapacity;

struct PageModule {
  ImportedPage page;
  std::unique_ptr<WebPlatform> platform;
  InputRecord input[kInputCapacity] = {};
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

// The game begins in the menu, on the page's screen. `flags` are page_interface.h's start_flag
// bits: offline (the ad network fails every load), the player asked for less motion. The seed is
// seedHigh * 2^32 + seedLow.
TWOFOLD_PAGE_EXPORT(start)
void twofold_start(uint32_t seedHigh, uint32_t seedLow, uint32_t flags, float cssWidth, float cssHeight, float density,
                   float insetTop, float insetRight, float insetBottom, float insetLeft) {
  PageModule& module = Module();
  TWOFOLD_CHECK(module.platform == nullptr, "the page started the game twice");
  WebOptions options;
  options.seed = static_cast<uint64_t>(seedHigh) << 32 | seedLow;
  options.offline = (flags & page::start_flag::kOffline) != 0;
  options.reducedMotion = (flags & page::start_flag::kReducedMotion) != 0;
  module.platform = std::make_unique<WebPlatform>(
      module.page, options, ScreenOf(cssWidth, cssHeight, density, insetTop, insetRight, insetBottom, insetLeft));
  RegisterGameAssets(module.platform->GetEngine());
  module.platform->GetEngine().LoadScene(kFirstScene);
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
TWOFOLD_PAGE_EXPORT(storage_changed) void twofold_storage_changed() { PagePlatform().StorageChanged(); }
TWOFOLD_PAGE_EXPORT(set_online) void twofold_set_online(int32_t online) { PagePlatform().SetOnline(online != 0); }
TWOFOLD_PAGE_EXPORT(redraw) void twofold_redraw() { PagePlatform().Redraw(); }
}  // extern "C"

}  // namespace twofold
