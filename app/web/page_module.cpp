// The page's module: the game on the browser backend, and the C interface the page calls
// (web/host/reactor.js). The page calls _initialize, then start once, then frame for every frame
// it runs; the rest as their events come.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "assets/game_assets.h"
#include "backends/web/imported_page.h"
#include "backends/web/web_platform.h"
#include "board_report.h"
#include "engine/check.h"

#define TWOFOLD_PAGE_EXPORT(name) __attribute__((export_name(#name)))

namespace twofold {
namespace {

// The page reads and writes these at fixed offsets (web/host/reactor.js).
static_assert(sizeof(InputRecord) == 16 && offsetof(InputRecord, x) == 8 && offsetof(InputRecord, y) == 12);
static_assert(offsetof(FrameResult, quit) == 4 && offsetof(FrameResult, waitMs) == 8 &&
              offsetof(FrameResult, drawList) == 16 && offsetof(FrameResult, drawListBytes) == 20);

// Events the page queues between two frames; more are handed over early with `input`.
constexpr int32_t kInputCapacity = 64;

enum StartFlag : uint32_t { kOffline = 1, kReducedMotion = 2, kTestQueries = 4 };

struct PageModule {
  ImportedPage page;
  std::unique_ptr<WebPlatform> platform;
  bool testQueries = false;
  InputRecord input[kInputCapacity] = {};
  std::string report;
};

PageModule& Module() {
  static PageModule module;
  return module;
}

WebPlatform& Platform() {
  TWOFOLD_CHECK(Module().platform != nullptr, "the page called the game before start");
  return *Module().platform;
}

CssScreen ScreenOf(float width, float height, float density) {
  CssScreen screen;
  screen.width = width;
  screen.height = height;
  screen.density = density;
  return screen;
}

}  // namespace

// C linkage: the page finds these by their export names.
extern "C" {

// The game begins in the menu. `flags`: 1 offline (the ad network fails every load), 2 the player
// asked for less motion, 4 the test queries answer. The seed is seedHigh * 2^32 + seedLow.
TWOFOLD_PAGE_EXPORT(start)
void twofold_start(uint32_t seedHigh, uint32_t seedLow, uint32_t flags, float cssWidth, float cssHeight,
                   float density) {
  PageModule& module = Module();
  TWOFOLD_CHECK(module.platform == nullptr, "the page started the game twice");
  WebOptions options;
  options.seed = static_cast<uint64_t>(seedHigh) << 32 | seedLow;
  options.offline = (flags & kOffline) != 0;
  options.reducedMotion = (flags & kReducedMotion) != 0;
  module.testQueries = (flags & kTestQueries) != 0;
  module.platform = std::make_unique<WebPlatform>(module.page, options, ScreenOf(cssWidth, cssHeight, density));
  RegisterGameAssets(module.platform->GetEngine());
  module.platform->GetEngine().LoadScene(kFirstScene);
}

// Where the page writes the events of the next frame (InputRecord), and how many fit.
TWOFOLD_PAGE_EXPORT(input_buffer) InputRecord* twofold_input_buffer() { return Module().input; }
TWOFOLD_PAGE_EXPORT(input_capacity) int32_t twofold_input_capacity() { return kInputCapacity; }

// The first `count` records of the buffer, handed over before the frame (the buffer is full).
TWOFOLD_PAGE_EXPORT(input) void twofold_input(int32_t count) {
  TWOFOLD_CHECK(count >= 0 && count <= kInputCapacity, "more input records than the buffer holds");
  Platform().Input(Module().input, count);
}

// One frame at `nowMs` (performance.now()) after the first `inputCount` records of the buffer.
TWOFOLD_PAGE_EXPORT(frame) const FrameResult* twofold_frame(double nowMs, int32_t inputCount) {
  twofold_input(inputCount);
  return &Platform().Frame(nowMs);
}

TWOFOLD_PAGE_EXPORT(resize)
void twofold_resize(float cssWidth, float cssHeight, float density, float insetTop, float insetRight, float insetBottom,
                    float insetLeft) {
  CssScreen screen = ScreenOf(cssWidth, cssHeight, density);
  screen.insets = {.left = insetLeft, .top = insetTop, .right = insetRight, .bottom = insetBottom};
  Platform().Resize(screen);
}

// The page went out of sight after the first `inputCount` records of the buffer.
TWOFOLD_PAGE_EXPORT(hidden) void twofold_hidden(int32_t inputCount) {
  twofold_input(inputCount);
  Platform().Hidden();
}
TWOFOLD_PAGE_EXPORT(storage_changed) void twofold_storage_changed() { Platform().StorageChanged(); }
TWOFOLD_PAGE_EXPORT(set_online) void twofold_set_online(int32_t online) { Platform().SetOnline(online != 0); }
TWOFOLD_PAGE_EXPORT(redraw) void twofold_redraw() { Platform().Redraw(); }

// The board report (board_report.h) as NUL-terminated UTF-8; empty unless started for tests.
TWOFOLD_PAGE_EXPORT(board_report) const char* twofold_board_report() {
  PageModule& module = Module();
  module.report = module.testQueries ? BoardReport(Platform()) : std::string();
  return module.report.c_str();
}
}  // extern "C"

}  // namespace twofold
