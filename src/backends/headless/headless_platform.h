#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "backends/headless/recording_services.h"
#include "backends/headless/scripted_ad_sdk.h"
#include "engine/engine.h"
#include "engine/shared_random.h"

namespace twofold {

// The engine under scripted time and input, with recorded output. The same engine core as on the
// desktop; only time, input and output are scripted.
class HeadlessPlatform {
 public:
  // Without a seed the shared generator draws the same sequence every run.
  explicit HeadlessPlatform(Preferences& preferences, std::optional<uint64_t> seed = std::nullopt);

  Engine& GetEngine() { return engine_; }
  RecordingAudio& Audio() { return audio_; }
  RecordingLog& Log() { return log_; }
  HeadlessApp& App() { return app_; }
  ScriptedAdSdk& Ads() { return ads_; }
  ScriptedRandom& Random() { return random_; }
  // Keeps every sound played, log line, ad call and ad made from now on, for a test to look at;
  // without it they only reach the listeners.
  void RecordOutput() { audio_.recording = log_.recording = ads_.recording = true; }

  // Real seconds each following frame lasts (1/60 unless set).
  void SetFrameTime(float seconds) { frameSeconds_ = seconds; }
  float FrameSeconds() const { return frameSeconds_; }
  // Input of the next frame only.
  void Touch(TouchPhase phase, Vec2 position);
  void Escape() { next_.escapeWentDown = true; }
  // Presses, in the next frame, the shown button bound to `operation`; false when there is none.
  bool Press(std::string_view operation);

  void RunFrames(int count = 1);

 private:
  RecordingAudio audio_;
  RecordingLog log_;
  HeadlessApp app_;
  ScriptedAdSdk ads_;
  ScriptedRandom random_;
  Engine engine_;
  InputSnapshot next_;
  float frameSeconds_ = 1.0f / 60.0f;
};

}  // namespace twofold
