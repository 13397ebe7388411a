/*
 * Lets script actions drive a HeadlessPlatform through the ScriptHost interface. Calls pass
 * straight to the platform, except that running a frame first checks for a requested quit. After a
 * quit that call silently does nothing, so callers that loop need a limit of their own.
 */
#pragma once

#include "backends/headless/headless_platform.h"
#include "scenario/script_host.h"

namespace twofold {

class HeadlessHost final : public ScriptHost {
 public:
  explicit HeadlessHost(HeadlessPlatform& platform) : platform_(&platform) {}

  Engine& GetEngine() override { return platform_->GetEngine(); }
  void SetFrameTime(float seconds) override { platform_->SetFrameTime(seconds); }
  void Touch(TouchPhase phase, Vec2 pixel) override { platform_->Touch(phase, pixel); }
  void Escape() override { platform_->Escape(); }
  bool Press(std::string_view operation) override { return platform_->Press(operation); }
  // An application that has quit runs no more frames.
  void RunFrame() override {
    if (!QuitRequested()) platform_->RunFrames(1);
  }
  void SetLogListener(std::function<void(std::string_view)> listener) override;
  bool QuitRequested() override { return platform_->App().quitRequested; }

  HeadlessPlatform& Platform() { return *platform_; }

 private:
  // Not owned: the platform must outlive this host.
  HeadlessPlatform* platform_;
};

}  // namespace twofold
