#include "backends/web/web_platform.h"

#include <chrono>
#include <map>
#include <string>
#include <utility>

#include "engine/check.h"

namespace twofold {

namespace {

AdClock::time_point AtMs(double ms) {
  return AdClock::time_point(
      std::chrono::duration_cast<AdClock::duration>(std::chrono::duration<double, std::milli>(ms)));
}

// The draw list is in the backing store's pixels (CSS pixels times the density); the game is told
// of touches in CSS pixels, so a swipe's least length means the same on every phone.
Screen OutputOf(const CssScreen& css) { return Screen::FromCssPixels(css.width, css.height, css.density, css.insets); }

}  // namespace

WebPlatform::WebPlatform(Page& page, const WebOptions& options, const CssScreen& screen)
    : options_(options),
      screen_(screen),
      store_(new BrowserStore(page, [&page](std::string_view message) { page.Log(Page::LogLevel::Warning, message); })),
      prefs_(std::unique_ptr<KeyValueStore>(store_),
             [&page](std::string_view message) { page.Log(Page::LogLevel::Warning, message); }),
      audio_(page),
      random_(options.seed),
      log_(page),
      app_(page),
      ads_(StandinAdOptions{.offline = options.offline}, [&page] { return AtMs(page.NowMs()); }) {
  engine_ = std::make_unique<Engine>(Services{&prefs_, &audio_, &random_, &log_, &app_, &ads_});
  engine_->SetReducedMotion(options.reducedMotion);
  // The page writes the snapshot itself once it has drawn the frame: the frame only says so.
  engine_->SetSettledPointListener([this] { result_.settled = 1; });
  FrameBackend& backend = *this;
  driver_ = std::make_unique<FrameDriver>(*engine_, ads_, router_, backend);
}

// The engine goes first: its components still call the audio output and the ad network as they go.
WebPlatform::~WebPlatform() {
  driver_.reset();
  engine_.reset();
}

void WebPlatform::Resize(const CssScreen& screen) {
  screen_ = screen;
  driver_->RequestRedraw();
}

Vec2 WebPlatform::OutputFromCss(Vec2 css) const { return css * OutputOf(screen_).density; }

Vec2 WebPlatform::CssFromOutput(Vec2 pixel) const { return pixel * (1.0f / OutputOf(screen_).density); }

void WebPlatform::Input(const InputRecord* records, int count) {
  TWOFOLD_CHECK(count >= 0 && (count == 0 || records != nullptr), "input records: a count below zero, or none given");
  for (int i = 0; i < count; ++i) Route(records[i]);
}

void WebPlatform::Route(const InputRecord& record) {
  const FingerId finger{0, record.pointer};
  const Vec2 pixel = OutputFromCss({record.x, record.y});
  switch (static_cast<InputKind>(record.kind)) {
    case InputKind::Down:
      router_.Down(finger, pixel, ShownFrame(), ads_);
      return;
    case InputKind::Move:
      router_.Move(finger, pixel, ShownFrame(), ads_);
      return;
    case InputKind::Up:
      router_.Up(finger, pixel, ShownFrame(), ads_);
      return;
    case InputKind::Cancel:
      router_.Cancel();
      return;
    case InputKind::Escape:
    case InputKind::Back:
      // Alike: an interstitial on screen takes it and closes; otherwise the game gets Escape.
      router_.Back(ads_);
      return;
  }
  TWOFOLD_CHECK(false, "an input record of a kind the page does not write");
}

const FrameResult& WebPlatform::Frame(double nowMs) {
  nowMs_ = nowMs;
  result_ = {};
  driver_->Frame();
  result_.quit = std::exchange(app_.quitRequested, false) ? 1 : 0;
  return result_;
}

AdClock::time_point WebPlatform::AdNow() { return AtMs(nowMs_); }

Screen WebPlatform::OutputScreen() { return OutputOf(screen_); }

void WebPlatform::Present(const DrawFrame& next, const Damage& change) {
  if (drawList_.Write(next, change) == PictureChange::None) return;
  result_.drawList = drawList_.Words().data();
  result_.drawListBytes = static_cast<uint32_t>(drawList_.Words().size_bytes());
}

// The page waits: it runs the next frame as the result says.
void WebPlatform::Wait(const FrameEnd& end) {
  if (!end.wake.sleep) {
    result_.wake = static_cast<uint32_t>(Wake::NextFrame);
    return;
  }
  pacer_.Paused();
  result_.wake = static_cast<uint32_t>(end.wake.timeoutMs < 0 ? Wake::OnInput : Wake::After);
  if (end.wake.timeoutMs >= 0) result_.waitMs = end.wake.timeoutMs;
}

void WebPlatform::Hidden() {
  router_.Cancel();
  prefs_.RetryHeldWrites();
}

void WebPlatform::Shown() {
  driver_->RetryHeldWritesSoon();
  prefs_.RetryHeldWrites();
}

void WebPlatform::StorageChanged() {
  store_->Forget();
  prefs_.RaiseToFloors();
}

}  // namespace twofold
