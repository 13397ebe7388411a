#include "backends/sdl/desktop_platform.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "backends/sdl/font_finder.h"
#include "backends/sdl/screenshot.h"
#include "engine/draw/hit_test.h"

namespace twofold {

std::unique_ptr<DesktopPlatform> DesktopPlatform::Open(Preferences& preferences, const DesktopOptions& options,
                                                       std::string* problem) {
  // The font first: without one there is no point in opening a window.
  std::optional<std::string> font = FindBoldSansFont();
  if (!font) {
    *problem = MissingFontMessage();
    return nullptr;
  }
  std::unique_ptr<DesktopWindow> window = DesktopWindow::Open(options.window, problem);
  if (!window) return nullptr;
  std::unique_ptr<TextCache> text = TextCache::Open(window->Renderer(), *font, problem);
  if (!text) return nullptr;
  return std::unique_ptr<DesktopPlatform>(
      new DesktopPlatform(preferences, options, std::move(window), std::move(text)));
}

DesktopPlatform::DesktopPlatform(Preferences& preferences, const DesktopOptions& options,
                                 std::unique_ptr<DesktopWindow> window, std::unique_ptr<TextCache> text)
    : options_(options),
      window_(std::move(window)),
      text_(std::move(text)),
      renderer_(window_->Renderer(), *text_),
      audio_([this] { return Now(); }, TellOnStderr),
      random_(options.seed.value_or(0)),
      app_(window_->Window()),
      scriptClock_(AdClock::now()),
      ads_(options.ads, options.scripted ? StandinAdNetwork::Clock([this] { return scriptClock_; })
                                         : StandinAdNetwork::SteadyClock()),
      pacer_(window_->VsyncRequested()),
      performanceFrequency_(SDL_GetPerformanceFrequency()) {
  engine_ = std::make_unique<Engine>(Services{&preferences, &audio_, &random_, &log_, &app_, &ads_});
  FrameBackend& backend = *this;
  driver_ = std::make_unique<FrameDriver>(*engine_, ads_, events_.Router(), backend);
}

// The engine goes first: its components still call the audio output and the ad network as they go.
DesktopPlatform::~DesktopPlatform() {
  driver_.reset();
  engine_.reset();
}

double DesktopPlatform::Now() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(performanceFrequency_);
}

double DesktopPlatform::BeginFrame() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_AUDIODEVICEADDED || event.type == SDL_AUDIODEVICEREMOVED) {
      audio_.HandleDeviceEvent(event.adevice);
    } else {
      events_.Handle(event, driver_->Shown(), ads_);
    }
  }
  // After a redraw request (a new window surface, say) the pixels on screen are not known.
  if (events_.TakeRedraw()) driver_->RequestRedraw();
  if (!options_.scripted) return pacer_.BeginFrame(Now());
  scriptClock_ = Later(scriptClock_, std::chrono::duration<double>(scriptFrameSeconds_));
  return scriptFrameSeconds_;
}

void DesktopPlatform::Present(const DrawFrame& next, const Damage& change) {
  renderer_.Draw(next, change);
  if (shot_ != nullptr) shot_->saved = SaveScreenshotPng(window_->Renderer(), shot_->path, &shot_->problem);
  SDL_RenderPresent(window_->Renderer());
}

void DesktopPlatform::Wait(const FrameEnd& end) {
  renderer_.EndFrame();
  // Opening the audio device waits for the sound system; the first picture comes first.
  if (end.presented) audio_.Start();
  audio_.Tick();
  if (QuitRequested()) return;
  if (keepPace_) KeepPace(end.presented);
  if (!end.wake.sleep) return;
  // A null event leaves whatever wakes the loop in the queue for the next frame.
  if (end.wake.timeoutMs < 0) {
    SDL_WaitEvent(nullptr);
  } else {
    SDL_WaitEventTimeout(nullptr, end.wake.timeoutMs);
  }
  pacer_.Paused();
}

bool DesktopPlatform::StepFrame(bool sleepAllowed, bool keepPace, Shot* shot) {
  keepPace_ = keepPace && !options_.scripted;
  shot_ = shot;
  const FrameEnd end = driver_->Frame(
      {.drawAlways = options_.scripted || shot != nullptr, .sleepAllowed = sleepAllowed && !options_.scripted});
  shot_ = nullptr;
  return end.presented;
}

void DesktopPlatform::KeepPace(bool presented) {
  const double wait = pacer_.EndFrame(Now(), presented);
  if (window_->VsyncRequested() && !pacer_.VsyncTrusted()) window_->StopVsync();
  if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

void DesktopPlatform::Run() {
  while (!QuitRequested()) StepFrame(/*sleepAllowed=*/true, /*keepPace=*/true);
}

void DesktopPlatform::Frame() { StepFrame(/*sleepAllowed=*/false, /*keepPace=*/true); }

bool DesktopPlatform::RunFrames(int count, const std::string& screenshotPath, std::string* problem) {
  for (int i = 0; i < count && !QuitRequested(); ++i) {
    const bool last = i + 1 == count;
    if (last && !screenshotPath.empty()) {
      Shot shot;
      shot.path = screenshotPath;
      StepFrame(/*sleepAllowed=*/false, /*keepPace=*/false, &shot);
      if (!shot.saved && problem != nullptr) *problem = shot.problem;
      return shot.saved;
    }
    StepFrame(/*sleepAllowed=*/false, /*keepPace=*/!last);
  }
  return true;
}

bool DesktopPlatform::SaveScreenshot(const std::string& path, std::string* problem) {
  // A renderer that keeps its pixels still holds the frame as it was drawn, piece by piece; read
  // that. Any other has an undefined back buffer after presenting and draws the frame again.
  if (!renderer_.KeepsPixels()) renderer_.Draw(driver_->Shown());
  return SaveScreenshotPng(window_->Renderer(), path, problem);
}

std::optional<Vec2> DesktopPlatform::TapPoint(std::string_view operation) const {
  return twofold::TapPoint(driver_->Shown(), operation);
}

}  // namespace twofold
