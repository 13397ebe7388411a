#pragma once

// Headless services that record what the game asked for, so tests can look at it.

#include <functional>
#include <string>
#include <vector>

#include "platform/services.h"

namespace twofold {

class RecordingLog final : public DevLog {
 public:
  void Line(std::string_view line) override;
  std::vector<std::string> lines;
  std::function<void(std::string_view)> onLine;
};

class RecordingAudio final : public AudioOutput {
 public:
  struct Play {
    std::string clip;
    bool muted = false;  // the player's mute flag when the play began
  };
  void Play(const AudioClip& clip, bool muted) override;
  void SetMuted(bool muted) override { this->muted = muted; }

  std::vector<struct Play> plays;
  bool muted = false;
  std::function<void(const struct Play&)> onPlay;
};

class HeadlessApp final : public AppControl {
 public:
  void Quit() override { quitRequested = true; }
  void FullScreenOff() override {
    fullScreen = false;
    ++fullScreenOffCalls;
  }
  bool quitRequested = false;
  bool fullScreen = true;
  int fullScreenOffCalls = 0;
};

}  // namespace twofold
