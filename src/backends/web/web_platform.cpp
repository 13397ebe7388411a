#include "backends/web/web_platform.h"

#include <chrono>
#include <map>
#include <string>
#include <utility>

#include "engine/check.h"
#include "engine/draw/sleep_rule.h"

namespace twofold {

namespace {

AdClock::time_point AtMs(double ms) {
  return AdClock::time_point(
      std::chrono::duration_cast<AdClock::duration>(std::chrono::duration<double, std::milli>(ms)));
}

// The draw list is in the backing store's pixels (CSS pixels times the density); the game is told
// of touches in CSS pixels, so a swipe's least length means the same on every phone.
Screen OutputScreen(const CssScreen& css) {
  return Screen::FromCssPixels(css.width, css.height, css.density, css.insets);
}

}  // namespace

WebPlatform::WebPlatform(Page& page, const WebOptions& options, const CssScreen& screen)
    : options_(options),
      screen_(screen),
      store_(new BrowserStore(page)),
      prefs_(std::unique_ptr<KeyValueStore>(store_),
             [&page](std::string_view message) { page.Log(Page::LogLevel::Warning, message); }),
      audio_(page),
      random_(options.seed),
      log_(page),
      ads_(StandinAdOptions{.offline = options.offline}, [&page] { return AtMs(page.NowMs()); }) {
  engine_ = std::make_unique<Engine>(Services{&prefs_, &audio_, &random_, &log_, &app_, &ads_});
  engine_->SetReducedMotion(options.reducedMotion);
}

// The engine goes first: its components still call the audio output and the ad network as they go.
WebPlatform::~WebPlatform() { engine_.reset(); }

void WebPlatform::Resize(const CssScreen& screen) {
  screen_ = screen;
  redraw_ = true;
}

Vec2 WebPlatform::OutputFromCss(Vec2 css) const { return css * OutputScreen(screen_).density; }

Vec2 WebPlatform::CssFromOutput(Vec2 pixel) const { return pixel * (1.0f / OutputScreen(screen_).density); }

void WebPlatform::Input(const InputRecord* records, int count) {
  TWOFOLD_CHECK(count >= 0 && (count == 0 || records != nullptr), "input records: a count below zero, or none given");
  for (int i = 0; i < count; ++i) Route(records[i]);
}

void WebPlatform::Route(const InputRecord& record) {
  const FingerId finger{0, record.pointer};
  const Vec2 pixel = OutputFromCss({record.x, record.y});
  switch (static_cast<InputKind>(record.kind)) {
    case InputKind::Down:
      router_.Down(finger, pixel, shown_, ads_);
      return;
    case InputKind::Move:
      router_.Move(finger, pixel, shown_, ads_);
      return;
    case InputKind::Up:
      router_.Up(finger, pixel, shown_, ads_);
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
  const double seconds = pacer_.BeginFrame(nowMs / 1000.0);
  const TouchTracker::Frame input = router_.Touches().NextFrame();
  if (input.press) engine_->QueuePress(input.press);
  engine_->SetInput(input.input);
  engine_->RunFrame(static_cast<float>(seconds));

  // A touch in progress ends without reaching the game when an interstitial comes up.
  const bool interstitialUp = ads_.InterstitialShowing();
  if (interstitialUp && !interstitialWasUp_) router_.Cancel();
  interstitialWasUp_ = interstitialUp;

  DrawFrame next = BuildDrawFrame(*engine_, OutputScreen(screen_), &ads_);
  const bool same = next.SamePicture(shown_);
  unchangedFrames_ = same ? unchangedFrames_ + 1 : 0;
  result_ = {};
  if ((!same || redraw_) && drawList_.Write(next, redraw_ ? nullptr : &shown_) != PictureChange::None) {
    result_.drawList = drawList_.Words().data();
    result_.drawListBytes = static_cast<uint32_t>(drawList_.Words().size_bytes());
  }
  redraw_ = false;
  shown_ = std::move(next);
  result_.quit = std::exchange(app_.quitRequested, false) ? 1 : 0;
  result_.wake = static_cast<uint32_t>(NextWake(nowMs, &result_.waitMs));
  return result_;
}

Wake WebPlatform::NextWake(double nowMs, double* waitMs) {
  LoopQuiet quiet;
  quiet.taskWaiting = engine_->Scheduler().HasWaitingTasks();
  quiet.inputPending = router_.Touches().Pending();
  quiet.sceneLoadPending = engine_->SceneLoadPending();
  quiet.redrawRequested = redraw_;
  quiet.unchangedFrames = unchangedFrames_;
  quiet.storeWriteHeld = prefs_.HasHeldWrites();
  if (const std::optional<AdClock::time_point> due = ads_.NextDue()) {
    quiet.secondsUntilDue = std::chrono::duration<double>(*due - AtMs(nowMs)).count();
  }
  const SleepDecision decision = DecideSleep(quiet);
  if (!decision.sleep) return Wake::NextFrame;
  pacer_.Paused();
  if (decision.timeoutMs < 0) return Wake::OnInput;
  *waitMs = decision.timeoutMs;
  return Wake::After;
}

void WebPlatform::Hidden() {
  router_.Cancel();
  prefs_.RetryHeldWrites();
}

void WebPlatform::StorageChanged() {
  const std::map<std::string, int32_t, std::less<>> raised = store_->Raised();
  for (const auto& [key, value] : raised) prefs_.RaiseInt(key, value);
}

}  // namespace twofold
