#pragma once

#include <functional>
#include <string_view>

#include "backends/sdl/desktop_platform.h"
#include "scenario/script_host.h"

namespace twofold {

// Runs scenario scripts against the real window: a script's touches, keys and presses become SDL
// events in the queue, so they travel the player's path (finger events, hit tests, the touch
// tracker), and every frame is run, drawn and presented.
class SdlScriptHost final : public ScriptHost {
 public:
  explicit SdlScriptHost(DesktopPlatform& platform) : platform_(&platform) {}

  Engine& GetEngine() override { return platform_->GetEngine(); }
  void SetFrameTime(float seconds) override { platform_->SetScriptFrameTime(seconds); }
  // Began, moved and ended become finger events where the window draws `point` of the reference
  // canvas (CanvasLayout, the part kept to the middle); cancelled becomes a loss of focus; stationary needs no
  // event, a finger that is down and still reads as stationary.
  void Touch(TouchPhase phase, Vec2 point) override;
  void Escape() override;
  // A tap (finger down and up) on a point of the button that nothing covers, as a player would
  // make it; false when no shown button bound to `operation` can be tapped.
  bool Press(std::string_view operation) override;
  // No more frames once the game or the window asked to quit.
  void RunFrame() override {
    if (!QuitRequested()) platform_->Frame();
  }
  void SetLogListener(std::function<void(std::string_view)> listener) override;
  bool QuitRequested() override { return platform_->QuitRequested(); }

  // Taps the close button of the interstitial on screen; false when none is shown.
  bool CloseInterstitial();
  // A PNG of the frame just drawn.
  bool Screenshot(const std::string& path, std::string* problem) { return platform_->SaveScreenshot(path, problem); }
  DesktopPlatform& Platform() { return *platform_; }

 private:
  void PushFinger(Uint32 type, Vec2 windowFraction);

  DesktopPlatform* platform_;
};

}  // namespace twofold
