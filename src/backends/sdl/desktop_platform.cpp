#include "backends/sdl/desktop_platform.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "backends/sdl/font_finder.h"
#include "backends/sdl/screenshot.h"
#include "engine/draw/hit_test.h"
#include "engine/draw/sleep_rule.h"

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
      ads_(options.ads,
           options.scripted ? StandinAdNetwork::Clock([this] { return scriptClock_; }) : StandinAdNetwork::Clock()),
      pacer_(window_->VsyncRequested()),
      performanceFrequency_(SDL_GetPerformanceFrequency()) {
  engine_ = std::make_unique<Engine>(Services{&preferences, &audio_, &random_, &log_, &app_, &ads_});
}

// The engine goes first: its components still call the audio output and the ad network as they go.
DesktopPlatform::~DesktopPlatform() { engine_.reset(); }

double DesktopPlatform::Now() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(performanceFrequency_);
}

void DesktopPlatform::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_AUDIODEVICEADDED || event.type == SDL_AUDIODEVICEREMOVED) {
      audio_.HandleDeviceEvent(event.adevice);
    } else {
      events_.Handle(event, shown_, ads_);
    }
  }
}

bool DesktopPlatform::StepFrame(Shot* shot) {
  PumpEvents();
  double seconds = scriptFrameSeconds_;
  if (options_.scripted) {
    scriptClock_ = Later(scriptClock_, std::chrono::duration<double>(seconds));
  } else {
    seconds = pacer_.BeginFrame(Now());
  }

  GiveNextFrame(events_.Touches(), *engine_);
  engine_->RunFrame(static_cast<float>(seconds));

  const bool interstitialUp = ads_.InterstitialShowing();
  if (interstitialUp && !interstitialWasUp_) events_.InterstitialOpened();
  interstitialWasUp_ = interstitialUp;

  DrawFrame next = BuildDrawFrame(*engine_, window_->OutputScreen(), &ads_, events_.Touches().HeldButton());
  const bool same = next.SamePicture(shown_);
  unchangedFrames_ = same ? unchangedFrames_ + 1 : 0;
  const bool redraw = events_.TakeRedraw();
  const bool draw = !same || redraw || options_.scripted || shot != nullptr;
  if (draw) {
    // After a redraw request (a new window surface, say) the pixels on screen are not known.
    renderer_.Draw(next, redraw ? nullptr : &shown_);
    if (shot != nullptr) shot->saved = SaveScreenshotPng(window_->Renderer(), shot->path, &shot->problem);
    SDL_RenderPresent(window_->Renderer());
  }
  shown_ = std::move(next);
  renderer_.EndFrame();
  // Opening the audio device waits for the sound system; the first picture comes first.
  if (draw) audio_.Start();
  audio_.Tick();
  // The frame is on screen: keeping the run (a settled point's snapshot) delays no picture.
  engine_->AfterFrame();
  return draw;
}

void DesktopPlatform::KeepPace(bool presented) {
  const double wait = pacer_.EndFrame(Now(), presented);
  if (window_->VsyncRequested() && !pacer_.VsyncTrusted()) window_->StopVsync();
  if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

void DesktopPlatform::SleepIfQuiet(bool sleepAllowed) {
  LoopQuiet quiet;
  quiet.sleepAllowed = sleepAllowed;
  quiet.taskWaiting = engine_->Scheduler().HasWaitingTasks();
  quiet.inputPending = events_.Touches().Pending();
  quiet.sceneLoadPending = engine_->SceneLoadPending();
  quiet.redrawRequested = events_.RedrawPending();
  quiet.unchangedFrames = unchangedFrames_;
  quiet.storeWriteHeld = engine_->Prefs().HasHeldWrites();
  if (std::optional<AdClock::time_point> due = ads_.NextDue()) {
    quiet.secondsUntilDue = std::chrono::duration<double>(*due - AdClock::now()).count();
  }
  // The audio device is closed once quiet for a while: the loop wakes for that too.
  if (std::optional<double> audioDue = audio_.SecondsUntilDue()) {
    quiet.secondsUntilDue = std::min(quiet.secondsUntilDue.value_or(*audioDue), *audioDue);
  }
  const SleepDecision decision = DecideSleep(quiet);
  if (!decision.sleep) return;
  // A null event leaves whatever wakes the loop in the queue for the next frame.
  if (decision.timeoutMs < 0) {
    SDL_WaitEvent(nullptr);
  } else {
    SDL_WaitEventTimeout(nullptr, decision.timeoutMs);
  }
  pacer_.Paused();
}

void DesktopPlatform::Run() {
  while (!QuitRequested()) {
    const bool presented = StepFrame();
    if (QuitRequested()) break;
    KeepPace(presented);
    SleepIfQuiet(/*sleepAllowed=*/true);
  }
}

void DesktopPlatform::Frame() {
  const bool presented = StepFrame();
  if (!options_.scripted) KeepPace(presented);
}

bool DesktopPlatform::RunFrames(int count, const std::string& screenshotPath, std::string* problem) {
  for (int i = 0; i < count && !QuitRequested(); ++i) {
    const bool last = i + 1 == count;
    if (last && !screenshotPath.empty()) {
      Shot shot;
      shot.path = screenshotPath;
      StepFrame(&shot);
      if (!shot.saved && problem != nullptr) *problem = shot.problem;
      return shot.saved;
    }
    const bool presented = StepFrame();
    if (!last && !options_.scripted) KeepPace(presented);
  }
  return true;
}

bool DesktopPlatform::SaveScreenshot(const std::string& path, std::string* problem) {
  // A renderer that keeps its pixels still holds the frame as it was drawn, piece by piece; read
  // that. Any other has an undefined back buffer after presenting and draws the frame again.
  if (!renderer_.KeepsPixels()) renderer_.Draw(shown_);
  return SaveScreenshotPng(window_->Renderer(), path, problem);
}

std::optional<Vec2> DesktopPlatform::TapPoint(std::string_view operation) const {
  return twofold::TapPoint(shown_, operation);
}

}  // namespace twofold
